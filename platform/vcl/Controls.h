// Controls: the visual component models.
//
// A TControl is a model of something on screen: its bounds, visibility, text, colour, font and the
// events a person's actions raise. A TWinControl can hold other controls (its children) and take the
// keyboard focus. Models never talk to a toolkit: each control gets a peer from the active widgetset
// (WidgetSet.h) when it is shown, tells the peer about every change of what it shows, and learns of a
// person's actions only through the functions of vcl::input (Input.h), which tests call the same way.
//
// Properties are declared here but not published (the platform publishes them in the concrete
// classes: TEdit publishes what TCustomEdit declares), so a descendant of a TCustom... base chooses
// what it shows in form files and in which order.
//
// Inheritance of appearance: a control with ParentColor, ParentFont, ParentShowHint or ParentCtl3D takes
// that attribute from its parent, now and whenever the parent's changes; assigning the attribute itself
// switches the Parent... flag off. The stored rules (IsColorStored and the like) store an attribute only
// when it is not taken from the parent.
#pragma once

#include <memory>
#include <vector>

#include <vcl/Classes.h>
#include <vcl/Graphics.h>
#include <vcl/Menus.h>

namespace vcl {

class TControl;
class TWinControl;
class TControlPeer;

namespace input::detail {
struct TAccess;
}

// ---------------------------------------------------------------------------------------------------
// Types of the controls' properties

using TCaption = AnsiString;
// The long-string type "TCaption" (Caption and Text of every control).
PTypeInfo TypeInfoCaption();

VCL_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient)
VCL_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
// The subrange "TLeftRight" = taLeftJustify..taRightJustify of TAlignment.
PTypeInfo TypeInfoLeftRight();

VCL_ENUM(TDragMode, dmManual, dmAutomatic)
VCL_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)
VCL_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
VCL_ENUM(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = TSet<TShiftStateItem>;
// The set type "TShiftState".
PTypeInfo TypeInfoShiftState();

VCL_ENUM(TImeMode, imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata,
         imChinese, imSHanguel, imHanguel)
using TImeName = AnsiString;
// The long-string type "TImeName".
PTypeInfo TypeInfoImeName();

// The border styles of forms; controls use the first two (TBorderStyle, the subrange bsNone..bsSingle).
VCL_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TBorderStyle = TFormBorderStyle;
// The subrange "TBorderStyle" = bsNone..bsSingle of TFormBorderStyle, the type of a control's
// BorderStyle property: declare it with .Type(TypeInfoBorderStyle()).
PTypeInfo TypeInfoBorderStyle();

// Mouse cursors: the platform's built-in shapes are the negative numbers.
enum TCursor : Integer {
    crDefault = 0,
    crNone = -1,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSize = -5,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crUpArrow = -10,
    crHourGlass = -11,
    crDrag = -12,
    crNoDrop = -13,
    crHSplit = -14,
    crVSplit = -15,
    crMultiDrag = -16,
    crSQLWait = -17,
    crNo = -18,
    crAppStart = -19,
    crHelp = -20,
    crHandPoint = -21,
    crSizeAll = -22,
};
// The integer type "TCursor" (-32768..32767) with the names above.
PTypeInfo VclTypeInfo(TCursor*);

// The result a modal form ends with; a button with a ModalResult closes its form with it.
using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
// The integer type "TModalResult".
PTypeInfo TypeInfoModalResult();

// The integer type "TTabOrder" (-1..32767).
PTypeInfo TypeInfoTabOrder();
// The integer type "THelpContext".
PTypeInfo TypeInfoHelpContext();

// Virtual key codes of the keys that controls and forms react to. Letters and digits are their
// upper-case ASCII codes ('A' = 0x41, '0' = 0x30).
inline constexpr Word VK_BACK = 0x08;
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_SHIFT = 0x10;
inline constexpr Word VK_CONTROL = 0x11;
inline constexpr Word VK_MENU = 0x12;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
inline constexpr Word VK_PRIOR = 0x21;
inline constexpr Word VK_NEXT = 0x22;
inline constexpr Word VK_END = 0x23;
inline constexpr Word VK_HOME = 0x24;
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
inline constexpr Word VK_INSERT = 0x2D;
inline constexpr Word VK_DELETE = 0x2E;
inline constexpr Word VK_F1 = 0x70;

// What a drag operation carries; controls only pass it on.
class TDragObject : public TObject {
    VCL_CLASS(TDragObject, TObject)
public:
    TDragObject() = default;
};

// ---------------------------------------------------------------------------------------------------
// Event types

VCL_EVENT_TYPE(TKeyEvent, TObject*, Word&, TShiftState);
VCL_EVENT_TYPE(TKeyPressEvent, TObject*, char&);
VCL_EVENT_TYPE(TMouseEvent, TObject*, TMouseButton, TShiftState, Integer, Integer);
VCL_EVENT_TYPE(TMouseMoveEvent, TObject*, TShiftState, Integer, Integer);
// (Sender, Source, X, Y)
VCL_EVENT_TYPE(TDragDropEvent, TObject*, TObject*, Integer, Integer);
// (Sender, Target, X, Y): the same signature as TDragDropEvent, hence the same method type, so one
// handler method fits both.
using TEndDragEvent = TDragDropEvent;
// (Sender, Source, X, Y, State, Accept)
VCL_EVENT_TYPE(TDragOverEvent, TObject*, TObject*, Integer, Integer, TDragState, bool&);
VCL_EVENT_TYPE(TStartDragEvent, TObject*, TDragObject*&);

// ---------------------------------------------------------------------------------------------------
// TControl

class TControl : public TComponent, private TActionClient {
    VCL_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner);
    // Leaves its parent; destroys its peer.
    ~TControl() override;

    // --- the parent/child tree (not ownership: the owner frees controls)
    TWinControl* GetParent() const { return FParent; }
    // Removes the control from its old parent's children and appends it to the new one's; takes the
    // parent's colour, font, hint setting and 3D look where the Parent... flags say so. A parent that
    // already has a peer gets the child's peer made at once. EInvalidOperation when the new parent is
    // the control itself or one of its children.
    virtual void SetParent(TWinControl* AParent);
    // The control at the top of the parent chain (the form), the control itself when it has no parent.
    TControl* GetTopParent() const;

    // --- bounds
    Integer GetLeft() const { return FLeft; }
    void SetLeft(Integer value) { SetBounds(value, FTop, FWidth, FHeight); }
    Integer GetTop() const { return FTop; }
    void SetTop(Integer value) { SetBounds(FLeft, value, FWidth, FHeight); }
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value) { SetBounds(FLeft, FTop, value, FHeight); }
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(Integer left, Integer top, Integer width, Integer height);
    TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // The top left corner where it shows among the children of ancestor (one of its parents): its
    // position, each parent's below ancestor, and the origin each gives its children (a scroll box's
    // border and scroll positions). With nil, up to and with the topmost parent: its place on the
    // screen, as far as the model knows it.
    TPoint PositionIn(const TWinControl* ancestor) const;
    // The client area in the control's own coordinates (the whole control: there is no frame model).
    virtual TRect GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }
    Integer GetClientWidth() const { return GetClientRect().Width(); }
    Integer GetClientHeight() const { return GetClientRect().Height(); }

    // Where the parent places the control: alTop, alBottom, alLeft and alRight stack along the parent's
    // client area in the order of the children, alClient takes what is left (TWinControl::AlignControls).
    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign value);

    // --- visibility and state
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible and so are all its parents.
    bool IsShowing() const;
    // Whether its window shows where its parent's does: when Visible, and also when not while it is
    // designed (a designer shows what the program hides, so that it can be worked on), unless it
    // hides at design time too (a page that is not its page control's active page).
    bool IsDesignVisible() const { return FVisible || (Is(csDesigning) && !FNoDesignVisible); }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Enabled and so are all its parents: a person can reach it.
    bool IsEnabledInTree() const;

    // --- text. Caption and Text are the same storage (the platform's window text). SetText does
    // nothing when the text, as the control would show it, is unchanged; otherwise it stores it and
    // runs TextChanged (an edit or combo box reports Change() there, exactly as typing does).
    const TCaption& GetText() const { return FText; }
    void SetText(const TCaption& value);
    const TCaption& GetCaption() const { return FText; }
    void SetCaption(const TCaption& value) { SetText(value); }

    // --- appearance
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    bool GetParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TFont* GetFont() const { return FFont.get(); }
    // Copies the font's attributes (the control keeps its own font object).
    void SetFont(TFont* value);
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    const AnsiString& GetHint() const { return FHint; }
    void SetHint(const AnsiString& value);
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool GetParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor value);
    TCursor GetDragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor value) { FDragCursor = value; }
    TDragMode GetDragMode() const { return FDragMode; }
    void SetDragMode(TDragMode value) { FDragMode = value; }
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* value);
    // The action (ActnList.h) whose caption, enabled state, hint and visibility the control shows, and
    // which a click runs when the control has no OnClick of its own.
    TBasicAction* GetAction() const { return FActionLink.Action(); }
    void SetAction(TBasicAction* value);

    // Stored rules: an attribute taken from the parent is not stored.
    bool IsColorStored() const { return !FParentColor; }
    bool IsFontStored() const { return !FParentFont; }
    bool IsShowHintStored() const { return !FParentShowHint; }
    // What an action supplies is stored only where the control differs from it.
    bool IsCaptionStored() const;
    bool IsEnabledStored() const;
    bool IsHintStored() const;
    bool IsVisibleStored() const;

    // --- events (the fields are published by the concrete classes)
    TNotifyEvent GetOnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = value; }
    TNotifyEvent GetOnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent value) { FOnDblClick = value; }
    TMouseEvent GetOnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = value; }
    TMouseEvent GetOnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = value; }
    TMouseMoveEvent GetOnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = value; }
    TDragDropEvent GetOnDragDrop() const { return FOnDragDrop; }
    void SetOnDragDrop(TDragDropEvent value) { FOnDragDrop = value; }
    TDragOverEvent GetOnDragOver() const { return FOnDragOver; }
    void SetOnDragOver(TDragOverEvent value) { FOnDragOver = value; }
    TEndDragEvent GetOnEndDrag() const { return FOnEndDrag; }
    void SetOnEndDrag(TEndDragEvent value) { FOnEndDrag = value; }
    TStartDragEvent GetOnStartDrag() const { return FOnStartDrag; }
    void SetOnStartDrag(TStartDragEvent value) { FOnStartDrag = value; }

    // --- form-file structure: a control is written as its parent's child
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    // Sets the parent when the component is a TWinControl (the form reader calls it).
    void SetParentComponent(TComponent* value) override;

    // --- the peer. Made by the active widgetset for the control's kind (CreatePeer) when the control is
    // shown; nil while there is none, and always nil with a widgetset that makes no peers.
    TControlPeer* Peer() const { return FPeer.get(); }
    // The peer's type for this control's kind; nil without a peer.
    template <class P>
    P* PeerAs() const {
        return static_cast<P*>(FPeer.get());
    }
    // True once HandleNeeded has run (even when the widgetset made no peer), until DestroyHandle.
    bool HandleAllocated() const { return FHandleAllocated; }
    // Makes the peer if there is none yet: the parent's first, then this one's, which is then told
    // the control's whole state (InitializePeer); a TWinControl goes on with its children.
    virtual void HandleNeeded();
    // Destroys the peer (a TWinControl its children's first).
    virtual void DestroyHandle();

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Takes the parent's appearance again where the Parent... flags say so.
    void Loaded() override;

protected:
    friend struct input::detail::TAccess;
    friend class TWinControl;

    // The platform's click notification: fires OnClick, or runs the action when the control has no
    // handler of its own (or the action's). Descendants override it ("dynamic method") and call the
    // inherited one.
    virtual void Click();
    // Takes the action's attributes; checkDefaults (while the control is read from a form file) takes
    // only those that the control left at their defaults. Descendants that show more (a check mark)
    // override it and call the inherited one.
    virtual void ActionChange(TCustomAction& action, bool checkDefaults);
    virtual void DblClick();
    // What a person's click on the control does; Click() for most controls, Toggle for a check box.
    virtual void UserClick() { Click(); }

    // For controls of which their container shows one at a time (pages): when not Visible, they are
    // hidden at design time as well.
    void SetNoDesignVisible(bool value);

    // The text as this control would store it (an edit applies CharCase).
    virtual TCaption AdjustText(const TCaption& value) const { return value; }
    // Runs after FText changed through SetText; tells the peer. Edits and combo boxes report Change().
    virtual void TextChanged();
    // Stores a text without TextChanged's report (the control's own updates); tells the peer.
    void StoreText(const TCaption& value);

    // The peer of this control's kind from the active widgetset; nil (no peer) by default.
    virtual std::unique_ptr<TControlPeer> CreatePeer();
    // Tells a new peer everything it shows. Descendants call the inherited one first.
    virtual void InitializePeer();

    // The parent's appearance changed (or the control got a parent): take what the flags say.
    virtual void ParentColorChanged();
    virtual void ParentFontChanged();
    virtual void ParentShowHintChanged();
    virtual void ColorChanged();
    virtual void FontChanged();
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    virtual void BoundsChanged();

    // A running peer is told of a change; no peer, no call.
    template <class P, class F>
    void UpdatePeer(F&& update) const {
        if (auto* p = PeerAs<P>()) update(*p);
    }

    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    TDragDropEvent FOnDragDrop;
    TDragOverEvent FOnDragOver;
    TEndDragEvent FOnEndDrag;
    TStartDragEvent FOnStartDrag;

private:
    void FontObjectChanged(TObject* sender);
    void ActionChanged(TCustomAction& action) override { ActionChange(action, Is(csLoading)); }

    TWinControl* FParent = nullptr;
    Integer FLeft = 0;
    Integer FTop = 0;
    Integer FWidth = 0;
    Integer FHeight = 0;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FNoDesignVisible = false;
    bool FEnabled = true;
    TCaption FText;
    TColor FColor = clWindow;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FFontFromParent = false; // the font is being copied from the parent: keep ParentFont
    AnsiString FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TCursor FDragCursor = crDrag;
    TDragMode FDragMode = dmManual;
    TPopupMenu* FPopupMenu = nullptr;
    TActionLink FActionLink{*this, *this};
    std::unique_ptr<TControlPeer> FPeer;
    bool FHandleAllocated = false;
};

// A control without a window of its own (a label).
class TGraphicControl : public TControl {
    VCL_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
};

// ---------------------------------------------------------------------------------------------------
// TWinControl

class TWinControl : public TControl {
    VCL_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner);
    // Lets go of its children (they stay alive: their owner frees them) and of the focus.
    ~TWinControl() override;

    // --- children, in the order they were inserted
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // EListError when the index is outside 0..ControlCount-1.
    TControl* Controls(int index) const;
    const std::vector<TControl*>& ControlList() const { return FControls; }
    // Same as control->SetParent(this) / SetParent(nullptr) for a child.
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // True when the control is this one or lies anywhere below it.
    bool ContainsControl(const TControl* control) const;
    // Where the children's (0, 0) lies in this control's own coordinates: its top left, but for a
    // container that frames or scrolls its children (a scroll box: inside its border, moved by the
    // scroll positions).
    virtual TPoint ChildOrigin() const { return Point(0, 0); }
    // A control below this one took the focus: a container that scrolls brings it into view.
    virtual void FocusedBelow(TWinControl* /*control*/) {}

    // Lists the children whose owner is the root, in order (the form writer writes them so).
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

    // --- tab order: the position among the parent's windowed children that Tab walks (-1 without a
    // parent). Assigned while the form is read, the value is kept and the parent orders its children by
    // it in Loaded.
    Integer GetTabOrder() const;
    void SetTabOrder(Integer value);
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    // The windowed children in tab order.
    std::vector<TWinControl*> TabList() const { return FTabList; }
    // The next control after current (or before it when going backwards) among the focusable controls
    // below this one, in tab order, wrapping around; nil when there is none. checkTabStop skips those
    // with TabStop false.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const;
    // Moves the focus to FindNextControl(current, ...).
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool value);
    bool GetParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool value);
    bool IsCtl3DStored() const { return !FParentCtl3D; }
    TImeMode GetImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode value) { FImeMode = value; }
    const TImeName& GetImeName() const { return FImeName; }
    void SetImeName(const TImeName& value) { FImeName = value; }
    Integer GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer value) { FHelpContext = value; }

    // --- focus. The control at the top of the tree records which control below it has the focus.
    // Showing and enabled in the tree.
    virtual bool CanFocus() const;
    bool Focused() const;
    // Gives this control the focus: OnExit of the one that had it, then OnEnter of this one. From code
    // or the keyboard (an edit with AutoSelect then selects all its text). EInvalidOperation when the
    // control cannot take the focus (CanFocus false).
    void SetFocus();
    // The control below this top control that has the focus, nil when none.
    TWinControl* GetFocusedControl() const { return FFocusedControl; }

    // --- keys. A dialog key (Return, Escape, Tab, the arrows) that the focused control did not consume
    // in OnKeyDown and does not want for itself (WantsKey) is offered to the top control's DialogKey
    // before it turns into a character; a true result consumes it. The base takes none; a form
    // overrides it for Return (default button), Escape (cancel button), Tab and arrows (next control).
    virtual bool DialogKey(Word key, TShiftState shift);
    // Keys the control handles itself even when a dialog would take them (arrows in an edit...).
    virtual bool WantsKey(Word key, TShiftState shift) const;

    // A button below asks to end the modal state with its ModalResult. The base passes the request up
    // to its parent; a form overrides it and takes the value as its ModalResult.
    virtual void ChildModalResult(TControl* source, TModalResult value);

    TNotifyEvent GetOnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent value) { FOnEnter = value; }
    TNotifyEvent GetOnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent value) { FOnExit = value; }
    TKeyEvent GetOnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent value) { FOnKeyDown = value; }
    TKeyPressEvent GetOnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(TKeyPressEvent value) { FOnKeyPress = value; }
    TKeyEvent GetOnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent value) { FOnKeyUp = value; }

    void HandleNeeded() override;
    void DestroyHandle() override;
    void Loaded() override;

    // Places the children by their Align within the client area. Runs when a child's Align, bounds or
    // visibility changes and when this control's size changes.
    void Realign();
    // Pauses realignment while many children change; the last EnableAlign realigns once.
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();

protected:
    friend struct input::detail::TAccess;
    friend class TControl;

    virtual void AlignControls(TRect& rect);
    // A child was added or removed, or its bounds or visibility changed (aligned or not): for
    // containers whose own state follows their children's extent (a scroll box's range).
    virtual void ChildLayoutChanged(TControl* /*control*/) {}

    // Focus changes seen from the control itself: fire OnEnter / OnExit.
    virtual void DoEnter();
    virtual void DoExit();
    // The top control moves its focus record from the old control to the new one (exit, then enter).
    // byMouse is true for a person's click (input), false for SetFocus and Tab.
    virtual void ChangeFocus(TWinControl* control, bool byMouse);
    // The focus came to the focused control by a person's click.
    bool FocusedByMouse() const;

    // Key notifications (fire OnKeyDown, OnKeyPress, OnKeyUp); a handler sets the key to 0 to consume it.
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void KeyUp(Word& key, TShiftState shift);
    // What the control does with a key nobody consumed (after KeyDown), and with a typed character
    // (after KeyPress): an edit moves its caret, types, deletes; a list box moves its selection.
    virtual void KeyAction(Word key, TShiftState shift);
    virtual void CharAction(char key);

    void ParentShowHintChanged() override;
    virtual void ParentCtl3DChanged();
    void ColorChanged() override;
    void FontChanged() override;
    virtual void Ctl3DChanged();
    void BoundsChanged() override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
    TKeyEvent FOnKeyDown;
    TKeyPressEvent FOnKeyPress;
    TKeyEvent FOnKeyUp;

private:
    void ChildAdded(TControl* control);
    void ChildRemoved(TControl* control);
    void FixupTabList();
    void ForgetFocus(const TControl* control);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    Integer FTabOrder = -1;           // kept while reading; the parent's list decides otherwise
    mutable std::size_t FTabHint = 0; // its place in the parent's list when last placed or looked up
    bool FTabStop = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    TImeMode FImeMode = imDontCare;
    TImeName FImeName;
    Integer FHelpContext = 0;
    TWinControl* FFocusedControl = nullptr; // on the top control
    bool FFocusByMouse = false;
    int FAlignLevel = 0;
    bool FAligning = false;
};

// Nil when the control is not a TWinControl.
inline TWinControl* AsWinControl(TControl* c) {
    return dynamic_cast<TWinControl*>(c);
}

} // namespace vcl
