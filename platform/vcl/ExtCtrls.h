// Extra controls: the timer, the panel, the radio group, the bevel, the shape, the image, the
// splitter, the labeled edit and the scroll box.
#pragma once

#include <memory>

#include <vcl/Classes.h>
#include <vcl/Controls.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/Pictures.h>
#include <vcl/Scheduler.h>
#include <vcl/StdCtrls.h>

namespace vcl {

// Calls OnTimer every Interval milliseconds while Enabled, from the application's message loop. Any
// change of Enabled, Interval or OnTimer starts the period anew: the next tick comes one full interval
// later. A handler that raises goes to Application->HandleException and the timer goes on as the
// handler left it.
class TTimer : public TComponent {
    VCL_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    Cardinal GetInterval() const { return FInterval; }
    void SetInterval(Cardinal value);
    TNotifyEvent GetOnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent value);

    // Armed on the application's schedule (enabled, a non-zero interval and a handler).
    bool Ticking() const { return FTick.Armed(); }

protected:
    virtual void Timer();

private:
    class TTick final : public TScheduledEntry {
    public:
        explicit TTick(TTimer& owner) : FOwner(owner) {}

    protected:
        void Fire() override;

    private:
        TTimer& FOwner;
    };
    void UpdateTimer();

    bool FEnabled = true;
    Cardinal FInterval = 1000;
    TNotifyEvent FOnTimer;
    TTick FTick{*this};
    bool* FAlive = nullptr; // set while a tick runs; cleared if the handler frees the timer
};

// ---------------------------------------------------------------------------------------------------
// Panel

// bvSpace: a bevel's width of plain face, without light or shadow.
VCL_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)
// The integer types "TBevelWidth" (1..MaxInt) and "TBorderWidth" (0..MaxInt).
PTypeInfo TypeInfoBevelWidth();
PTypeInfo TypeInfoBorderWidth();

// A container with a caption and a frame of two bevels (outer, then inner, each BevelWidth wide) around
// a border of BorderWidth pixels. Aligned children are placed inside the frame.
class TCustomPanel : public TWinControl {
    VCL_CLASS(TCustomPanel, TWinControl)
public:
    // 185 x 41, clBtnFace, a raised outer bevel and the caption centred.
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TBevelCut GetBevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut GetBevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    // At least 1.
    Integer GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(Integer value);
    // At least 0.
    Integer GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Integer value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // Kept for form files: how much a toolkit repaints on resizing is its own affair.
    bool GetFullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool value) { FFullRepaint = value; }
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }

    // The width of the frame on each side: border, plus one bevel width per bevel that is not bvNone.
    Integer FrameWidth() const;

    // Fired after the panel's size changed.
    TNotifyEvent GetOnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent value) { FOnResize = value; }

protected:
    virtual void Resize();
    void AlignControls(TRect& rect) override;
    void BoundsChanged() override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

    TNotifyEvent FOnResize;

private:
    void FrameChanged();

    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    Integer FBevelWidth = 1;
    Integer FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    bool FFullRepaint = true;
    bool FLocked = false;
    Integer FLastWidth = 0;
    Integer FLastHeight = 0;
};

class TPanel : public TCustomPanel {
    VCL_CLASS(TPanel, TCustomPanel)
public:
    using TCustomPanel::TCustomPanel;
};

// ---------------------------------------------------------------------------------------------------
// Radio group

class TCustomRadioGroup;

// A group of radio buttons, one per line of Items, at most one of them selected (ItemIndex), laid out
// in Columns columns under the group's Caption.
//
// The selection is a position: changing Items keeps ItemIndex where it is unless the list has become
// shorter than that, when it moves to the last button (-1 for an empty list); such changes report
// nothing. While the group is read from a form file, ItemIndex is kept as given and takes effect in
// Loaded, when the items are there.
class TCustomRadioGroup : public TWinControl {
    VCL_CLASS(TCustomRadioGroup, TWinControl)
public:
    // 185 x 105, one column, no items.
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;

    // 1..16; other values are clamped.
    Integer GetColumns() const { return FColumns; }
    void SetColumns(Integer value);
    // The selected button's position, -1 when none.
    Integer GetItemIndex() const { return FItemIndex; }
    // Clamps to -1..Count-1 and selects that button; reports Click() when the selection changed.
    void SetItemIndex(Integer value);
    // One button per line. The group owns the list; SetItems copies the lines.
    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* value);

    void Loaded() override;
    bool WantsKey(Word key, TShiftState shift) const override;

protected:
    friend void input::ClickButton(TCustomRadioGroup& radio, int index);

    // A person's click on the button at index (0..Count-1): selects it, then Click(), unless it was
    // selected already.
    virtual void UserClickButton(int index);

    // The arrow keys move the selection to the next or the previous button, as clicks do.
    void KeyAction(Word key, TShiftState shift) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void ItemsChanged(TObject* sender);
    void Select(Integer index); // stores and shows, reports nothing

    std::unique_ptr<TStringList> FItems;
    Integer FItemIndex = -1;
    Integer FColumns = 1;
};

class TRadioGroup : public TCustomRadioGroup {
    VCL_CLASS(TRadioGroup, TCustomRadioGroup)
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

// ---------------------------------------------------------------------------------------------------
// Bevel, shape, image and splitter: graphic controls that draw themselves.

VCL_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
VCL_ENUM(TBevelStyle, bsLowered, bsRaised)

// A sunken or raised box, frame or line.
class TBevel : public TGraphicControl {
    VCL_CLASS(TBevel, TGraphicControl)
public:
    // 50 x 50, a lowered box.
    explicit TBevel(TComponent* AOwner);

    TBevelShape GetShape() const { return FShape; }
    void SetShape(TBevelShape value);
    TBevelStyle GetStyle() const { return FStyle; }
    void SetStyle(TBevelStyle value);

protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

VCL_ENUM(TShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle)

// A figure drawn with a pen and filled with a brush. Square and circle use the smaller side, centred.
class TShape : public TGraphicControl {
    VCL_CLASS(TShape, TGraphicControl)
public:
    // 65 x 65, a rectangle with a black pen and a white brush.
    explicit TShape(TComponent* AOwner);
    ~TShape() override;

    // The shape owns both; the setters copy.
    TBrush* GetBrush() const { return FBrush.get(); }
    void SetBrush(TBrush* value) { FBrush->Assign(value); }
    TPen* GetPen() const { return FPen.get(); }
    void SetPen(TPen* value) { FPen->Assign(value); }
    TShapeType GetShape() const { return FShape; }
    void SetShape(TShapeType value);

protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void StyleChanged(TObject* sender);

    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TShapeType FShape = stRectangle;
};

// Shows a picture: at its own size from the top left, centred, or stretched to the control (keeping
// its proportions when Proportional). AutoSize makes the control the picture's size.
class TImage : public TGraphicControl {
    VCL_CLASS(TImage, TGraphicControl)
public:
    // 105 x 105, no picture.
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool GetCenter() const { return FCenter; }
    void SetCenter(bool value);
    bool GetIncrementalDisplay() const { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool value) { FIncrementalDisplay = value; }
    // The image owns its picture; SetPicture copies.
    TPicture* GetPicture() const { return FPicture.get(); }
    void SetPicture(TPicture* value) { FPicture->Assign(value); }
    bool GetProportional() const { return FProportional; }
    void SetProportional(bool value);
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);

    // Where the picture lands in the control's coordinates under the placement settings.
    TRect DestRect() const;

    void Loaded() override;

protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void PictureChanged(TObject* sender);
    void PlacementChanged() const;
    void FitToPicture();

    std::unique_ptr<TPicture> FPicture;
    bool FAutoSize = false;
    bool FCenter = false;
    bool FIncrementalDisplay = false;
    bool FProportional = false;
    bool FStretch = false;
    bool FTransparent = false;
};

VCL_ENUM(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern)
// (Sender, NewSize, Accept)
VCL_EVENT_TYPE(TCanResizeEvent, TObject*, Integer&, bool&);

class TSplitter;

namespace input {
// A person drags the splitter by delta pixels (towards the right or the bottom when positive): the
// control it sizes (the aligned sibling before it on its side) grows or shrinks, no smaller than
// MinSize; OnCanResize may change or refuse the new size; OnMoved follows a move.
void DragSplitter(TSplitter& splitter, Integer delta);
} // namespace input

// A bar between aligned controls that a person drags to size the control before it.
class TSplitter : public TGraphicControl {
    VCL_CLASS(TSplitter, TGraphicControl)
public:
    // 3 wide, aligned left, the sizing cursor.
    explicit TSplitter(TComponent* AOwner);

    bool GetAutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool value) { FAutoSnap = value; }
    bool GetBeveled() const { return FBeveled; }
    void SetBeveled(bool value);
    Integer GetMinSize() const { return FMinSize; }
    void SetMinSize(Integer value) { FMinSize = value < 1 ? 1 : value; }
    TResizeStyle GetResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle value) { FResizeStyle = value; }
    TCanResizeEvent GetOnCanResize() const { return FOnCanResize; }
    void SetOnCanResize(TCanResizeEvent value) { FOnCanResize = value; }
    TNotifyEvent GetOnMoved() const { return FOnMoved; }
    void SetOnMoved(TNotifyEvent value) { FOnMoved = value; }

    // The control that dragging sizes: the nearest visible sibling aligned to the same side that lies
    // before the splitter on that side; nil when there is none.
    TControl* SizedControl() const;

protected:
    friend void input::DragSplitter(TSplitter& splitter, Integer delta);
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

    TCanResizeEvent FOnCanResize;
    TNotifyEvent FOnMoved;

private:
    bool FAutoSnap = true;
    bool FBeveled = false;
    Integer FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
};

// ---------------------------------------------------------------------------------------------------
// Labeled edit

VCL_ENUM(TLabelPosition, lpAbove, lpBelow, lpLeft, lpRight)

class TCustomLabeledEdit;

// The label of a labeled edit: owned by the edit, placed beside it in the edit's parent, and stored
// with the edit (EditLabel.Caption = ...). It focuses its edit.
class TBoundLabel : public TCustomLabel {
    VCL_CLASS(TBoundLabel, TCustomLabel)
public:
    explicit TBoundLabel(TComponent* AOwner);

protected:
    void BoundsChanged() override;
};

class TCustomLabeledEdit : public TCustomEdit {
    VCL_CLASS(TCustomLabeledEdit, TCustomEdit)
public:
    explicit TCustomLabeledEdit(TComponent* AOwner);
    ~TCustomLabeledEdit() override;

    TBoundLabel* GetEditLabel() const { return FEditLabel; }
    TLabelPosition GetLabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TLabelPosition value);
    Integer GetLabelSpacing() const { return FLabelSpacing; }
    void SetLabelSpacing(Integer value);

    void SetParent(TWinControl* AParent) override;
    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    friend class TBoundLabel;
    void VisibleChanged() override;
    void EnabledChanged() override;
    // Places the label at its position beside the edit.
    void PlaceLabel();

private:
    TBoundLabel* FEditLabel;
    TLabelPosition FLabelPosition = lpAbove;
    Integer FLabelSpacing = 3;
    bool FPlacing = false;
};

class TLabeledEdit : public TCustomLabeledEdit {
    VCL_CLASS(TLabeledEdit, TCustomLabeledEdit)
public:
    using TCustomLabeledEdit::TCustomLabeledEdit;
};

// ---------------------------------------------------------------------------------------------------
// Scroll box

class TScrollBox;
struct TScrollBarState;

namespace input {
// A person's drag of a scroll box's bar (or a click on its arrows or track) that leaves the bar at
// the position: the position is kept within 0..Range-ClientSize, the children show moved.
void Scroll(TScrollBox& box, TScrollBarKind kind, Integer position);
// A turn of the mouse wheel over the box: wheelDelta in the platform's units (120 a notch, positive
// away from the person) scrolls the vertical bar three Increments a notch, the horizontal one with
// Shift or when no vertical bar shows. Nothing when no bar shows.
void MouseWheel(TScrollBox& box, Integer wheelDelta, TShiftState shift = {});
} // namespace input

// One scroll bar of a scroll box.
//
// Range is the extent of the box's content along the bar; with the box's AutoScroll it follows the
// children (the farthest right or bottom edge of a visible child that is not aligned to the other
// side, plus the width or height of those that are, plus Margin) and is not stored; setting Range
// turns AutoScroll off. The bar shows when it is Visible and Range is larger than the client area
// along it. Position is the part of the content scrolled out of view, kept within
// 0..Range-ClientSize (0 while the bar does not show). Setting it scrolls: the children keep their
// Left and Top (the model's positions are those at Position 0); the widgetset shows them moved.
class TControlScrollBar : public TPersistent {
    VCL_CLASS(TControlScrollBar, TPersistent)
public:
    TControlScrollBar() = default;
    Integer GetIncrement() const { return FIncrement; }
    void SetIncrement(Integer value);
    Integer GetMargin() const { return FMargin; }
    void SetMargin(Integer value);
    Integer GetPosition() const { return FPosition; }
    void SetPosition(Integer value);
    Integer GetRange() const { return FRange; }
    void SetRange(Integer value);
    bool GetSmooth() const { return FSmooth; }
    void SetSmooth(bool value) { FSmooth = value; }
    Integer GetSize() const { return FSize; }
    void SetSize(Integer value) { FSize = value; }
    bool GetTracking() const { return FTracking; }
    void SetTracking(bool value) { FTracking = value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    void Assign(TPersistent* source) override;

    TScrollBarKind Kind() const { return FKind; }
    // The bar shows now (see above).
    bool IsScrollBarVisible() const { return FShowing; }
    // The largest Position: Range less the client area along the bar, 0 while the bar does not show.
    Integer ScrollLimit() const;
    bool IsRangeStored() const;

private:
    friend class TScrollBox;
    void Changed();

    TScrollBox* FControl = nullptr;
    TScrollBarKind FKind = sbHorizontal;
    bool FShowing = false;
    Integer FIncrement = 8;
    Integer FMargin = 0;
    Integer FPosition = 0;
    Integer FRange = 0;
    bool FSmooth = false;
    Integer FSize = 0;
    bool FTracking = false;
    bool FVisible = true;
};

// A container whose content may be larger than itself: scroll bars appear when it is (see
// TControlScrollBar) and scroll the children. The client area lies inside the border (2 pixels for
// bsSingle, the platform's sunken edge) and beside the bars that show (ScrollBarSize each).
class TScrollBox : public TWinControl {
    VCL_CLASS(TScrollBox, TWinControl)
public:
    // The thickness of a scroll bar, as the platform's standard metrics give it.
    static constexpr Integer ScrollBarSize = 16;

    // 185 x 41, a single border.
    explicit TScrollBox(TComponent* AOwner);
    ~TScrollBox() override;

    bool GetAutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TControlScrollBar* GetHorzScrollBar() const { return FHorzScrollBar.get(); }
    void SetHorzScrollBar(TControlScrollBar* value) { FHorzScrollBar->Assign(value); }
    TControlScrollBar* GetVertScrollBar() const { return FVertScrollBar.get(); }
    void SetVertScrollBar(TControlScrollBar* value) { FVertScrollBar->Assign(value); }
    TNotifyEvent GetOnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent value) { FOnResize = value; }

    TRect GetClientRect() const override;
    TPoint ChildOrigin() const override;
    // Scrolls as little as makes the control (one below this box) show whole, with the bars'
    // margins around it, or, for one larger than the client area, its top left.
    void ScrollInView(const TControl& control);
    void Loaded() override;

protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;
    void AlignControls(TRect& rect) override;
    void ChildLayoutChanged(TControl* control) override;
    void BoundsChanged() override;
    void Ctl3DChanged() override;
    // With AutoScroll, the control that takes the focus is scrolled into view.
    void FocusedBelow(TWinControl* control) override;

    TNotifyEvent FOnResize;

private:
    friend class TControlScrollBar;
    // Recomputes the auto range, which bars show and the positions' limits, and tells the peer.
    void UpdateScrollBars();
    TScrollBarState StateOf(const TControlScrollBar& bar) const;
    Integer BorderWidth() const;

    bool FAutoScroll = true;
    bool FUpdating = false;
    TBorderStyle FBorderStyle = bsSingle;
    std::unique_ptr<TControlScrollBar> FHorzScrollBar;
    std::unique_ptr<TControlScrollBar> FVertScrollBar;
};

} // namespace vcl
