// Extra controls: the timer, the panel and the radio group.
#pragma once

#include <memory>

#include <vcl/Classes.h>
#include <vcl/Controls.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/Scheduler.h>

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

} // namespace vcl
