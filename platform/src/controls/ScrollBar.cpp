// The scroll bar.
#include <vcl/Input.h>
#include <vcl/StdCtrls.h>
#include <vcl/StdPeers.h>

#include <algorithm>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TScrollBar,
    Publish("Align"), Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"),
    Property("Kind",        &TScrollBar::GetKind,        &TScrollBar::SetKind).Default(sbHorizontal),
    Property("LargeChange", &TScrollBar::GetLargeChange, &TScrollBar::SetLargeChange).Default(1),
    Property("Max",         &TScrollBar::GetMax,         &TScrollBar::SetMax).Default(100),
    Property("Min",         &TScrollBar::GetMin,         &TScrollBar::SetMin).Default(0),
    Property("PageSize",    &TScrollBar::GetPageSize,    &TScrollBar::SetPageSize).Default(0),
    Publish("ParentCtl3D"), Publish("ParentShowHint"), Publish("PopupMenu"),
    Property("Position",    &TScrollBar::GetPosition,    &TScrollBar::SetPosition).Default(0),
    Publish("ShowHint"),
    Property("SmallChange", &TScrollBar::GetSmallChange, &TScrollBar::SetSmallChange).Default(1),
    Publish("TabOrder"),
    Property("TabStop",     &TWinControl::GetTabStop,    &TWinControl::SetTabStop).Default(true),
    Publish("Visible"),
    Event("OnChange",       &TScrollBar::FOnChange),
    Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"),
    Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"),
    Event("OnScroll",       &TScrollBar::FOnScroll),
    Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TScrollBar)

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 121, 17);
    // Matches the Default(true) declared for TabStop above.
    SetTabStop(true);
}

void TScrollBar::SetKind(TScrollBarKind value) {
    if (value == FKind) return;
    FKind = value;
    // Turning the bar swaps width and height, so 121 by 17 becomes 17 by 121 with the same top
    // left corner. While loading, the bounds are left alone.
    if (!Is(csLoading)) SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
    TellPeer<TScrollBarPeer>(*this, [&](TScrollBarPeer& p) { p.SetKind(FKind == sbVertical); });
}

Integer TScrollBar::Clamped(Integer position) const {
    // The last position is the one where the page still ends at Max: for 0 to 100 with PageSize 10
    // it is 91, and with PageSize 0 or 1 it is 100. A page larger than the range gives Min, which
    // also keeps the limits in order for std::clamp.
    const Integer last = std::max(FMin, FMax - std::max<Integer>(FPageSize - 1, 0));
    return std::clamp(position, FMin, last);
}

void TScrollBar::SetPageSize(Integer value) {
    // A negative page size is ignored and the old one stays.
    if (value == FPageSize || value < 0) return;
    FPageSize = value;
    // A larger page can push the position back, for example from 100 to 91 with PageSize 10, and
    // SetParams then raises OnChange. Min and Max are unchanged here, so SetParams does not send
    // the range, and the page size needs the call below.
    if (!Is(csLoading)) SetParams(FPosition, FMin, FMax);
    UpdateScrollPeer();
}

void TScrollBar::SetParams(Integer position, Integer min, Integer max) {
    // While reading, Min, Max, PageSize and Position arrive one by one; Loaded puts them in order.
    if (Is(csLoading)) {
        // Values are kept as they come, with no check and no event, because a Min read before its
        // Max may look wrong for a moment.
        FMin = min;
        FMax = max;
        FPosition = position;
        return;
    }
    if (max < min)
        throw EInvalidOperation("Scroll bar " + GetName() + ": Max (" + IntToStr(max) + ") is below Min (" +
                                IntToStr(min) + ")");
    // Compared before the fields are overwritten. The error above is also thrown before any field
    // changes, so a failed call leaves the bar as it was.
    const bool rangeChanged = min != FMin || max != FMax;
    FMin = min;
    FMax = max;
    if (rangeChanged) UpdateScrollPeer();
    // Uses the new limits, so it must follow their assignment. Narrowing the range to 0 to 50
    // moves position 80 to 50 even if the caller passed 80 again.
    const Integer clamped = Clamped(position);
    // A change of range alone raises no OnChange; only a moved position does.
    if (clamped == FPosition) return;
    FPosition = clamped;
    TellPeer<TScrollBarPeer>(*this, [&](TScrollBarPeer& p) { p.SetPosition(FPosition); });
    // Comes last, so a handler sees the new position in both the control and the peer.
    Change();
}

void TScrollBar::Loaded() {
    TWinControl::Loaded();
    // Limits read in the wrong order are swapped here instead of raising the error that SetParams
    // gives.
    if (FMax < FMin) std::swap(FMin, FMax);
    // Assigned directly, so settling the position after loading raises no OnChange.
    FPosition = Clamped(FPosition);
    UpdateScrollPeer();
}

void TScrollBar::Change() {
    FOnChange(this);
}

// The position is passed by reference: a handler can change it, and input::Scroll then uses the
// changed value.
void TScrollBar::Scroll(TScrollCode code, Integer& position) {
    FOnScroll(this, code, position);
}

void TScrollBar::KeyAction(Word key, TShiftState) {
    const bool vertical = FKind == sbVertical;
    // Only the arrows along the bar's direction scroll it; a horizontal bar ignores Up and Down.
    // The page keys, Home and End work for both kinds.
    if (key == (vertical ? VK_UP : VK_LEFT))
        input::Scroll(*this, scLineUp);
    else if (key == (vertical ? VK_DOWN : VK_RIGHT))
        input::Scroll(*this, scLineDown);
    else if (key == VK_PRIOR)
        input::Scroll(*this, scPageUp);
    else if (key == VK_NEXT)
        input::Scroll(*this, scPageDown);
    else if (key == VK_HOME)
        input::Scroll(*this, scTop);
    else if (key == VK_END)
        input::Scroll(*this, scBottom);
}

std::unique_ptr<TControlPeer> TScrollBar::CreatePeer() {
    if (TStdPeerFactory* f = StdPeerFactory())
        if (auto peer = f->CreateScrollBarPeer(*this)) return peer;
    return TWinControl::CreatePeer();
}

void TScrollBar::UpdateScrollPeer() const {
    // The range goes first, so the peer has the limits when the position arrives.
    TellPeer<TScrollBarPeer>(*this, [&](TScrollBarPeer& p) {
        p.SetRange(FMin, FMax, FPageSize);
        p.SetPosition(FPosition);
    });
}

void TScrollBar::InitializePeer() {
    TWinControl::InitializePeer();
    TellPeer<TScrollBarPeer>(*this, [&](TScrollBarPeer& p) { p.SetKind(FKind == sbVertical); });
    UpdateScrollPeer();
}

namespace input {

// Works out the proposed position, lets OnScroll see and alter it, then sets it. The position
// argument counts only for scPosition and scTrack.
void Scroll(TScrollBar& bar, TScrollCode code, Integer position) {
    detail::Reach(bar, "scroll");
    Integer to = bar.GetPosition();
    switch (code) {
    case scLineUp:
        to -= bar.GetSmallChange();
        break;
    case scLineDown:
        to += bar.GetSmallChange();
        break;
    case scPageUp:
        to -= bar.GetLargeChange();
        break;
    case scPageDown:
        // The proposal is not limited here: at 98 with LargeChange 10, the handler is shown 108.
        to += bar.GetLargeChange();
        break;
    case scTop:
        to = bar.GetMin();
        break;
    case scBottom:
        to = bar.GetMax();
        break;
    case scPosition:
    case scTrack:
        to = position;
        break;
    // The position stays as it is, but OnScroll is still called, so a handler learns that
    // scrolling has ended.
    case scEndScroll:
        break;
    }
    // Must come before SetPosition, or a change made by the handler would be lost.
    bar.Scroll(code, to);
    bar.SetPosition(to);
}

} // namespace input

} // namespace vcl
