// The scroll box and its scroll bars.
#include <vcl/ExtCtrls.h>
#include <vcl/StdPeers.h>
#include <vcl/WidgetSet.h>

#include <algorithm>
#include <limits>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TControlScrollBar,
    Property("Increment", &TControlScrollBar::GetIncrement, &TControlScrollBar::SetIncrement).Default(8),
    Property("Margin",    &TControlScrollBar::GetMargin,    &TControlScrollBar::SetMargin).Default(0),
    Property("Position",  &TControlScrollBar::GetPosition,  &TControlScrollBar::SetPosition).Default(0),
    Property("Range",     &TControlScrollBar::GetRange,     &TControlScrollBar::SetRange).Default(0)
                                                            .Stored(&TControlScrollBar::IsRangeStored),
    Property("Smooth",    &TControlScrollBar::GetSmooth,    &TControlScrollBar::SetSmooth).Default(false),
    Property("Size",      &TControlScrollBar::GetSize,      &TControlScrollBar::SetSize).Default(0),
    Property("Tracking",  &TControlScrollBar::GetTracking,  &TControlScrollBar::SetTracking).Default(false),
    Property("Visible",   &TControlScrollBar::GetVisible,   &TControlScrollBar::SetVisible).Default(true))

VCL_PUBLISHED(TScrollBox,
    Publish("Align"),
    Property("AutoScroll",    &TScrollBox::GetAutoScroll,    &TScrollBox::SetAutoScroll).Default(true),
    Property("BorderStyle",   &TScrollBox::GetBorderStyle,   &TScrollBox::SetBorderStyle)
                                                             .Type(TypeInfoBorderStyle()).Default(bsSingle),
    Publish("Color"), Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"),
    Publish("Font"),
    Property("HorzScrollBar", &TScrollBox::GetHorzScrollBar, &TScrollBox::SetHorzScrollBar),
    Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"),
    Publish("PopupMenu"), Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"),
    Property("VertScrollBar", &TScrollBox::GetVertScrollBar, &TScrollBox::SetVertScrollBar),
    Publish("Visible"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnEnter"), Publish("OnExit"), Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"),
    Event("OnResize",         &TScrollBox::FOnResize),
    Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TScrollBox)

// ---------------------------------------------------------------------------------------------------
// TControlScrollBar, TScrollBox

void TControlScrollBar::Assign(TPersistent* source) {
    auto* s = ObjectAs<TControlScrollBar>(source);
    if (s == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FIncrement = s->FIncrement;
    FMargin = s->FMargin;
    FPosition = s->FPosition;
    FRange = s->FRange;
    FSmooth = s->FSmooth;
    FSize = s->FSize;
    FTracking = s->FTracking;
    FVisible = s->FVisible;
    Changed();
}

void TControlScrollBar::SetIncrement(Integer value) {
    if (value == FIncrement) return;
    FIncrement = std::max<Integer>(value, 1);
    Changed();
}

void TControlScrollBar::SetMargin(Integer value) {
    if (value == FMargin) return;
    FMargin = std::max<Integer>(value, 0);
    Changed();
}

void TControlScrollBar::SetPosition(Integer value) {
    // While the box is read its content is not there yet: the position is kept within the limits once
    // the box is loaded.
    if (FControl == nullptr || !FControl->Is(csLoading)) value = std::clamp<Integer>(value, 0, ScrollLimit());
    if (value == FPosition) return;
    FPosition = value;
    Changed();
}

void TControlScrollBar::SetRange(Integer value) {
    // A range of one's own: the children no longer decide it.
    if (FControl != nullptr) FControl->FAutoScroll = false;
    FRange = ClampCoordinate(std::max<Integer>(value, 0));
    Changed();
}

void TControlScrollBar::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    Changed();
}

Integer TControlScrollBar::ScrollLimit() const {
    if (!FShowing || FControl == nullptr) return 0;
    const TRect client = FControl->GetClientRect();
    return std::max<Integer>(0, FRange - (FKind == sbHorizontal ? client.Width() : client.Height()));
}

bool TControlScrollBar::IsRangeStored() const {
    return FControl == nullptr || !FControl->GetAutoScroll();
}

void TControlScrollBar::Changed() {
    if (FControl != nullptr) FControl->UpdateScrollBars();
}

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner), FHorzScrollBar(std::make_unique<TControlScrollBar>()),
      FVertScrollBar(std::make_unique<TControlScrollBar>()) {
    FHorzScrollBar->FControl = this;
    FVertScrollBar->FControl = this;
    FVertScrollBar->FKind = sbVertical;
    SetBounds(0, 0, 185, 41);
    SetTabStop(false);
}

TScrollBox::~TScrollBox() = default;

void TScrollBox::SetAutoScroll(bool value) {
    if (value == FAutoScroll) return;
    FAutoScroll = value;
    UpdateScrollBars();
}

void TScrollBox::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    Realign();
    UpdateScrollBars();
}

Integer TScrollBox::BorderWidth() const {
    return FBorderStyle == bsNone ? 0 : GetCtl3D() ? 2 : 1;
}

TRect TScrollBox::GetClientRect() const {
    const Integer b = BorderWidth();
    const Integer w = GetWidth() - 2 * b - (FVertScrollBar->FShowing ? ScrollBarSize : 0);
    const Integer h = GetHeight() - 2 * b - (FHorzScrollBar->FShowing ? ScrollBarSize : 0);
    return Rect(0, 0, std::max<Integer>(w, 0), std::max<Integer>(h, 0));
}

TPoint TScrollBox::ChildOrigin() const {
    const Integer b = BorderWidth();
    return Point(b - FHorzScrollBar->GetPosition(), b - FVertScrollBar->GetPosition());
}

void TScrollBox::ScrollInView(const TControl& control) {
    if (&control == this || !ContainsControl(&control)) return;
    // The control's place in the box's content.
    const TPoint at = control.PositionIn(this);
    const Int64 left = at.X, top = at.Y;
    const TRect client = GetClientRect();
    auto bring = [](TControlScrollBar& bar, Int64 from, Int64 to, Integer size) {
        from -= bar.GetMargin();
        to += bar.GetMargin();
        const Int64 position = bar.GetPosition();
        Int64 wanted = position;
        if (from < position || to - from > size)
            wanted = from;
        else if (to > position + size)
            wanted = to - size;
        // The bar keeps it within its limits.
        bar.SetPosition(
            static_cast<Integer>(std::clamp<Int64>(wanted, 0, std::numeric_limits<Integer>::max())));
    };
    bring(*FHorzScrollBar, left, left + control.GetWidth(), client.Width());
    bring(*FVertScrollBar, top, top + control.GetHeight(), client.Height());
}

void TScrollBox::FocusedBelow(TWinControl* control) {
    TWinControl::FocusedBelow(control);
    if (FAutoScroll && control != nullptr && !Is(csLoading) && !Is(csDesigning)) ScrollInView(*control);
}

void TScrollBox::Loaded() {
    TWinControl::Loaded();
    UpdateScrollBars();
}

std::unique_ptr<TControlPeer> TScrollBox::CreatePeer() {
    if (TStdPeerFactory* f = StdPeerFactory())
        if (auto peer = f->CreateScrollBoxPeer(*this)) return peer;
    return TWinControl::CreatePeer();
}

TScrollBarState TScrollBox::StateOf(const TControlScrollBar& bar) const {
    const TRect client = GetClientRect();
    TScrollBarState state;
    state.Visible = bar.FShowing;
    state.Range = bar.FRange;
    state.Page = bar.FKind == sbHorizontal ? client.Width() : client.Height();
    state.Position = bar.FPosition;
    state.Increment = bar.FIncrement;
    return state;
}

void TScrollBox::InitializePeer() {
    TWinControl::InitializePeer();
    const Integer b = BorderWidth();
    const TRect client = GetClientRect();
    TellPeer<TScrollBoxPeer>(*this, [&](TScrollBoxPeer& p) {
        p.SetScrollState(Bounds(b, b, client.Width(), client.Height()), StateOf(*FHorzScrollBar),
                         StateOf(*FVertScrollBar));
    });
}

void TScrollBox::AlignControls(TRect& rect) {
    TWinControl::AlignControls(rect);
    UpdateScrollBars();
}

void TScrollBox::ChildLayoutChanged(TControl*) {
    UpdateScrollBars();
}

void TScrollBox::BoundsChanged() {
    TWinControl::BoundsChanged();
    UpdateScrollBars();
}

void TScrollBox::Ctl3DChanged() {
    TWinControl::Ctl3DChanged();
    Realign();
    UpdateScrollBars();
}

namespace {

// The content's extent along one axis: the far edge of the children placed from the near side, plus
// the size of those aligned to the far side (they stay at the far edge whatever is scrolled).
Integer AutoRange(const std::vector<TControl*>& children, TScrollBarKind kind) {
    Int64 extent = 0;
    Int64 farSide = 0;
    for (const TControl* c : children) {
        if (!c->IsDesignVisible()) continue;
        const TAlign a = c->GetAlign();
        if (kind == sbHorizontal) {
            if (a == alNone || a == alLeft)
                extent = std::max<Int64>(extent, Int64{c->GetLeft()} + c->GetWidth());
            if (a == alRight) farSide += c->GetWidth();
        } else {
            if (a == alNone || a == alTop)
                extent = std::max<Int64>(extent, Int64{c->GetTop()} + c->GetHeight());
            if (a == alBottom) farSide += c->GetHeight();
        }
    }
    return ClampCoordinate(extent + farSide);
}

} // namespace

void TScrollBox::UpdateScrollBars() {
    if (FUpdating || Is(csLoading) || Is(csDestroying)) return;
    FUpdating = true;
    TControlScrollBar& h = *FHorzScrollBar;
    TControlScrollBar& v = *FVertScrollBar;
    // The bars take room from the client area, which aligned children fill and which decides whether
    // the other bar shows: settle in a few rounds (a bar that appears can only make the other appear).
    for (int round = 0; round < 3; ++round) {
        if (FAutoScroll) {
            h.FRange = ClampCoordinate(Int64{AutoRange(ControlList(), sbHorizontal)} + h.FMargin);
            v.FRange = ClampCoordinate(Int64{AutoRange(ControlList(), sbVertical)} + v.FMargin);
        }
        const TRect before = GetClientRect();
        const Integer b = BorderWidth();
        const Integer w = GetWidth() - 2 * b;
        const Integer ht = GetHeight() - 2 * b;
        bool showV = v.FVisible && v.FRange > ht;
        const bool showH = h.FVisible && h.FRange > w - (showV ? ScrollBarSize : 0);
        if (showH && !showV) showV = v.FVisible && v.FRange > ht - ScrollBarSize;
        h.FShowing = showH;
        v.FShowing = showV;
        if (GetClientRect() == before) break;
        // Directly: this may run inside the realignment that the children's change started.
        TRect rect = GetClientRect();
        TWinControl::AlignControls(rect);
    }
    h.FPosition = std::clamp<Integer>(h.FPosition, 0, h.ScrollLimit());
    v.FPosition = std::clamp<Integer>(v.FPosition, 0, v.ScrollLimit());
    FUpdating = false;
    const Integer b = BorderWidth();
    const TRect client = GetClientRect();
    TellPeer<TScrollBoxPeer>(*this, [&](TScrollBoxPeer& p) {
        p.SetScrollState(Bounds(b, b, client.Width(), client.Height()), StateOf(h), StateOf(v));
    });
}

namespace input {

namespace {
void CheckScrollable(TScrollBox& box) {
    if (!box.IsShowing() || !box.IsEnabledInTree())
        throw EInvalidOperation("Cannot scroll " +
                                (box.GetName().empty() ? AnsiString(box.ClassName()) : box.GetName()) +
                                ": it is disabled or invisible");
}
} // namespace

void Scroll(TScrollBox& box, TScrollBarKind kind, Integer position) {
    CheckScrollable(box);
    (kind == sbHorizontal ? box.GetHorzScrollBar() : box.GetVertScrollBar())->SetPosition(position);
}

void MouseWheel(TScrollBox& box, Integer wheelDelta, TShiftState shift) {
    CheckScrollable(box);
    TControlScrollBar* v = box.GetVertScrollBar();
    TControlScrollBar* h = box.GetHorzScrollBar();
    TControlScrollBar* bar = shift.Contains(ssShift) || !v->IsScrollBarVisible() ? h : v;
    if (!bar->IsScrollBarVisible()) return;
    const Int64 step = Int64{wheelDelta} * 3 * bar->GetIncrement() / 120;
    bar->SetPosition(ClampCoordinate(Int64{bar->GetPosition()} - step));
}

} // namespace input

} // namespace vcl
