// The labeled edit and its label, and the scroll box.
#include <vcl/ExtCtrls.h>
#include <vcl/StdPeers.h>
#include <vcl/WidgetSet.h>

#include <algorithm>

namespace vcl {

// clang-format off
// The label goes where its edit puts it: its own position is not stored.
VCL_PUBLISHED(TBoundLabel,
    Publish("Left").Stored(false), Publish("Top").Stored(false),
    Publish("Caption"), Publish("Color"), Publish("DragCursor"), Publish("DragMode"), Publish("Font"),
    Publish("Layout"), Publish("ParentColor"), Publish("ParentFont"), Publish("ParentShowHint"),
    Publish("PopupMenu"), Publish("ShowAccelChar"), Publish("ShowHint"), Publish("Transparent"),
    Publish("WordWrap"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))

VCL_PUBLISHED(TCustomLabeledEdit,
    Property("EditLabel",     &TCustomLabeledEdit::GetEditLabel).Public(),
    Property("LabelPosition", &TCustomLabeledEdit::GetLabelPosition, &TCustomLabeledEdit::SetLabelPosition)
                                                                     .Default(lpAbove).Public(),
    Property("LabelSpacing",  &TCustomLabeledEdit::GetLabelSpacing,  &TCustomLabeledEdit::SetLabelSpacing)
                                                                     .Default(3).Public())

VCL_PUBLISHED(TLabeledEdit,
    Publish("AutoSelect"), Publish("AutoSize"), Publish("BorderStyle"), Publish("CharCase"), Publish("Color"),
    Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("EditLabel"), Publish("Enabled"),
    Publish("Font"), Publish("HideSelection"), Publish("ImeMode"), Publish("ImeName"), Publish("LabelPosition"),
    Publish("LabelSpacing"), Publish("MaxLength"), Publish("OEMConvert"), Publish("ParentColor"),
    Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"), Publish("PasswordChar"),
    Publish("PopupMenu"), Publish("ReadOnly"), Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"),
    Publish("Text"), Publish("Visible"),
    Publish("OnChange"), Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"),
    Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"),
    Publish("OnKeyUp"), Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))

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

VCL_REGISTER_CLASSES(TLabeledEdit, TScrollBox)

// ---------------------------------------------------------------------------------------------------
// TBoundLabel, TCustomLabeledEdit

TBoundLabel::TBoundLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
    // The name can be the same for each label because the edit itself is the owner: two labeled
    // edits on one form each own a separate SubLabel.
    SetName("SubLabel");
}

void TBoundLabel::BoundsChanged() {
    // The base class goes first, so that the size PlaceLabel reads below is the new one.
    TCustomLabel::BoundsChanged();
    // A new size (a longer caption) moves a label left of its edit.
    if (auto* edit = ObjectAs<TCustomLabeledEdit>(GetOwner()); edit != nullptr && !edit->FPlacing)
        edit->PlaceLabel();
}

TCustomLabeledEdit::TCustomLabeledEdit(TComponent* AOwner)
    : TCustomEdit(AOwner), FEditLabel(new TBoundLabel(this)) {
    // Asks to be told when the label is destroyed by someone else, so that Notification can drop
    // the pointer.
    FEditLabel->FreeNotification(this);
    FEditLabel->SetFocusControl(this);
    // Goes through this class's own SetBounds, which also gives the label its first place beside
    // the edit.
    SetBounds(0, 0, 121, 21);
}

TCustomLabeledEdit::~TCustomLabeledEdit() {
    // The label is owned by the edit and goes with it; it leaves the parent first.
    if (FEditLabel != nullptr) FEditLabel->SetParent(nullptr);
}

void TCustomLabeledEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomEdit::Notification(AComponent, Operation);
    // The label can be deleted before its edit. From then on the pointer is null, which is why the
    // methods below test it before each use.
    if (Operation == opRemove && AComponent == FEditLabel) FEditLabel = nullptr;
}

// Moves the label to its side of the edit without changing its size. Both have the same parent
// (see SetParent), so the edit's coordinates serve for the label as they are.
void TCustomLabeledEdit::PlaceLabel() {
    // FPlacing stops recursion: the SetBounds below can bring the label's BoundsChanged back here.
    if (FEditLabel == nullptr || FPlacing) return;
    FPlacing = true;
    const Integer lw = FEditLabel->GetWidth(), lh = FEditLabel->GetHeight();
    Integer x = GetLeft(), y = GetTop();
    switch (FLabelPosition) {
    case lpAbove:
        // An edit at top 40 with a label 13 high and a spacing of 3 puts the label at 40 - 13 - 3
        // = 24. Above and below, the left edges stay in line.
        y = GetTop() - lh - FLabelSpacing;
        break;
    case lpBelow:
        y = GetTop() + GetHeight() + FLabelSpacing;
        break;
    case lpLeft:
        // The label's right edge is what stays fixed, so its left depends on its width and must be
        // worked out again when the caption grows.
        x = GetLeft() - lw - FLabelSpacing;
        // Centred on the edit's height: 21 against a label of 13 gives an offset of 4. A label
        // taller than the edit gets a negative offset and sticks out on both sides.
        y = GetTop() + (GetHeight() - lh) / 2;
        break;
    case lpRight:
        x = GetLeft() + GetWidth() + FLabelSpacing;
        y = GetTop() + (GetHeight() - lh) / 2;
        break;
    }
    FEditLabel->SetBounds(x, y, lw, lh);
    FPlacing = false;
}

void TCustomLabeledEdit::SetLabelPosition(TLabelPosition value) {
    if (value == FLabelPosition) return;
    FLabelPosition = value;
    PlaceLabel();
}

void TCustomLabeledEdit::SetLabelSpacing(Integer value) {
    if (value == FLabelSpacing) return;
    // Not limited: a negative spacing is kept and draws the label over the edit.
    FLabelSpacing = value;
    PlaceLabel();
}

void TCustomLabeledEdit::SetParent(TWinControl* AParent) {
    TCustomEdit::SetParent(AParent);
    if (FEditLabel == nullptr) return;
    // The label is a sibling of the edit, not its child, so it has to follow to each new parent,
    // and out of the old one when AParent is null. As a sibling it does not inherit the edit's
    // visibility either, which is therefore copied.
    FEditLabel->SetParent(AParent);
    FEditLabel->SetVisible(GetVisible());
    PlaceLabel();
}

void TCustomLabeledEdit::SetBounds(Integer left, Integer top, Integer width, Integer height) {
    // The edit's bounds are set first, since PlaceLabel reads them back.
    TCustomEdit::SetBounds(left, top, width, height);
    PlaceLabel();
}

void TCustomLabeledEdit::VisibleChanged() {
    TCustomEdit::VisibleChanged();
    if (FEditLabel != nullptr) FEditLabel->SetVisible(GetVisible());
}

void TCustomLabeledEdit::EnabledChanged() {
    TCustomEdit::EnabledChanged();
    if (FEditLabel != nullptr) FEditLabel->SetEnabled(GetEnabled());
}

// ---------------------------------------------------------------------------------------------------
// TControlScrollBar, TScrollBox

void TControlScrollBar::Assign(TPersistent* source) {
    auto* s = ObjectAs<TControlScrollBar>(source);
    if (s == nullptr) {
        // A source of another class is left to the base class, and nothing here changes.
        TPersistent::Assign(source);
        return;
    }
    // The fields are copied directly, because the setters would interfere: SetRange switches the
    // box's AutoScroll off and SetPosition clamps against the old range. One Changed at the end
    // then brings the box up to date. FControl, FKind and FShowing stay, as they tie the bar to
    // its own box.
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
    // At least 1, so that a wheel notch still moves the box: 0 and -5 are both stored as 1.
    FIncrement = std::max<Integer>(value, 1);
    Changed();
}

void TControlScrollBar::SetMargin(Integer value) {
    if (value == FMargin) return;
    // UpdateScrollBars adds the margin to the range it computes under AutoScroll; a range set by
    // hand does not get it.
    FMargin = std::max<Integer>(value, 0);
    Changed();
}

void TControlScrollBar::SetPosition(Integer value) {
    // While the box is read its content is not there yet: the position is kept within the limits once
    // the box is loaded.
    if (FControl == nullptr || !FControl->Is(csLoading)) value = std::clamp<Integer>(value, 0, ScrollLimit());
    // Compared after the clamp, so asking for 150 when the bar already stands at its limit of 100
    // changes nothing and does not update the box.
    if (value == FPosition) return;
    FPosition = value;
    Changed();
}

void TControlScrollBar::SetRange(Integer value) {
    // A range of one's own: the children no longer decide it.
    if (FControl != nullptr) FControl->FAutoScroll = false;
    // There is no early return for an equal value, since setting even the same range has just
    // ended AutoScroll. Negative ranges become 0.
    FRange = ClampCoordinate(std::max<Integer>(value, 0));
    Changed();
}

void TControlScrollBar::SetVisible(bool value) {
    if (value == FVisible) return;
    // This only permits the bar. Whether it really shows is FShowing, which UpdateScrollBars
    // decides from the range and the room.
    FVisible = value;
    Changed();
}

// The highest position: the part of the range that does not fit the client area. A range of 300 in
// a client width of 181 gives 119. A bar that is not showing has a limit of 0, so its content
// cannot stay scrolled out of reach.
Integer TControlScrollBar::ScrollLimit() const {
    if (!FShowing || FControl == nullptr) return 0;
    const TRect client = FControl->GetClientRect();
    return std::max<Integer>(0, FRange - (FKind == sbHorizontal ? client.Width() : client.Height()));
}

// Under AutoScroll the range is computed from the children and need not be stored. Storing it
// would also do harm, as reading it back through SetRange would switch AutoScroll off.
bool TControlScrollBar::IsRangeStored() const {
    return FControl == nullptr || !FControl->GetAutoScroll();
}

void TControlScrollBar::Changed() {
    // A bar without a box only holds its values.
    if (FControl != nullptr) FControl->UpdateScrollBars();
}

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner), FHorzScrollBar(std::make_unique<TControlScrollBar>()),
      FVertScrollBar(std::make_unique<TControlScrollBar>()) {
    // The bars must know their box and direction before SetBounds, whose bounds change can lead to
    // UpdateScrollBars, which reads both bars.
    FHorzScrollBar->FControl = this;
    FVertScrollBar->FControl = this;
    FVertScrollBar->FKind = sbVertical;
    SetBounds(0, 0, 185, 41);
    SetTabStop(false);
}

TScrollBox::~TScrollBox() = default;

void TScrollBox::SetAutoScroll(bool value) {
    if (value == FAutoScroll) return;
    // When this is switched off, the ranges last computed stay in force; UpdateScrollBars merely
    // stops replacing them.
    FAutoScroll = value;
    UpdateScrollBars();
}

void TScrollBox::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    // The border takes room from the client area, so aligned children are laid out anew before the
    // bars are judged.
    Realign();
    UpdateScrollBars();
}

Integer TScrollBox::BorderWidth() const {
    return FBorderStyle == bsNone ? 0 : GetCtl3D() ? 2 : 1;
}

// The room inside the border and the bars now showing, with its origin at 0, 0. It depends on
// FShowing, which UpdateScrollBars in turn derives from the sizes; that is why the latter works in
// rounds. A box smaller than its border and bars gives 0, never a negative size.
TRect TScrollBox::GetClientRect() const {
    const Integer b = BorderWidth();
    const Integer w = GetWidth() - 2 * b - (FVertScrollBar->FShowing ? ScrollBarSize : 0);
    const Integer h = GetHeight() - 2 * b - (FHorzScrollBar->FShowing ? ScrollBarSize : 0);
    return Rect(0, 0, std::max<Integer>(w, 0), std::max<Integer>(h, 0));
}

void TScrollBox::Loaded() {
    // The base class must come first: it ends the csLoading state, during which UpdateScrollBars
    // does nothing. The call after it then computes the ranges and brings a position read from the
    // form within its limits.
    TWinControl::Loaded();
    UpdateScrollBars();
}

std::unique_ptr<TControlPeer> TScrollBox::CreatePeer() {
    if (TStdPeerFactory* f = StdPeerFactory())
        if (auto peer = f->CreateScrollBoxPeer(*this)) return peer;
    // Reached when there is no factory or it makes no scroll box peer.
    return TWinControl::CreatePeer();
}

TScrollBarState TScrollBox::StateOf(const TControlScrollBar& bar) const {
    const TRect client = GetClientRect();
    TScrollBarState state;
    state.Visible = bar.FShowing;
    state.Range = bar.FRange;
    // The page is the visible extent, so for a bar that shows, Range less Page is the same limit
    // that ScrollLimit gives.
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
        // The client rectangle starts at 0, 0, so it is shifted by the border to lie where it
        // belongs within the box.
        p.SetScrollState(Bounds(b, b, client.Width(), client.Height()), StateOf(*FHorzScrollBar),
                         StateOf(*FVertScrollBar));
    });
}

void TScrollBox::AlignControls(TRect& rect) {
    // Alignment first, as the ranges are taken from where the children end up. UpdateScrollBars
    // calls the base class's version itself and so does not pass through here.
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
    // The border is 2 wide with Ctl3D and 1 without, so the client area may have changed.
    Realign();
    UpdateScrollBars();
}

namespace {

// The content's extent along one axis: the far edge of the children placed from the near side, plus
// the size of those aligned to the far side (they stay at the far edge whatever is scrolled).
Integer AutoRange(const std::vector<TControl*>& children, TScrollBarKind kind) {
    // Summed in 64 bits, as a left edge plus a width can exceed an Integer; the result is clamped
    // at the end.
    Int64 extent = 0;
    Int64 farSide = 0;
    for (const TControl* c : children) {
        if (!c->GetVisible()) continue;
        const TAlign a = c->GetAlign();
        if (kind == sbHorizontal) {
            // Children aligned to the top, the bottom or the client area are left out here,
            // because their width follows the box: counting it would let the box's own size hold
            // the range up.
            if (a == alNone || a == alLeft)
                extent = std::max<Int64>(extent, Int64{c->GetLeft()} + c->GetWidth());
            if (a == alRight) farSide += c->GetWidth();
        } else {
            if (a == alNone || a == alTop)
                extent = std::max<Int64>(extent, Int64{c->GetTop()} + c->GetHeight());
            if (a == alBottom) farSide += c->GetHeight();
        }
    }
    // A child at left 10 and 200 wide reaches 210; with another of 50 aligned to the right the
    // range is 260.
    return ClampCoordinate(extent + farSide);
}

} // namespace

// Brings ranges, showing bars, aligned children and positions into agreement, then passes the
// result to the peer. Changes to the bars, the children, the border or the bounds all end here.
void TScrollBox::UpdateScrollBars() {
    // Aligning the children below reports their changes back to this box; FUpdating makes those
    // nested calls return at once.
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
        // The vertical bar is tried against the full height, then the horizontal one against the
        // width that leaves. If only the horizontal bar shows, the vertical one is tried again
        // with less height. With bars 16 wide and 100 x 100 inside, content of 120 x 90 needs the
        // horizontal bar, which leaves 84 of height, so the vertical one appears too.
        bool showV = v.FVisible && v.FRange > ht;
        const bool showH = h.FVisible && h.FRange > w - (showV ? ScrollBarSize : 0);
        if (showH && !showV) showV = v.FVisible && v.FRange > ht - ScrollBarSize;
        h.FShowing = showH;
        v.FShowing = showV;
        // With the client area unchanged, the aligned children already fit and another round would
        // give the same answer.
        if (GetClientRect() == before) break;
        // Directly: this may run inside the realignment that the children's change started.
        TRect rect = GetClientRect();
        TWinControl::AlignControls(rect);
    }
    // Clamped only now, since ScrollLimit depends on the final bars and client area. A bar that
    // went away returns to 0. The fields are set directly, because SetPosition would call back
    // into this method.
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
// Scrolling through the input functions is refused where a user could not do it either; an unnamed
// box is reported by its class name.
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
    // Shift turns the wheel sideways, and so does the lack of a vertical bar. If the bar chosen is
    // not showing, the wheel does nothing.
    TControlScrollBar* bar = shift.Contains(ssShift) || !v->IsScrollBarVisible() ? h : v;
    if (!bar->IsScrollBarVisible()) return;
    // A wheel notch is 120 and moves three increments: with an increment of 8, 120 * 3 * 8 / 120 =
    // 24. The division comes last so that finer deltas still count: 40 gives 8. What is left below
    // one unit is dropped, not carried over.
    const Int64 step = Int64{wheelDelta} * 3 * bar->GetIncrement() / 120;
    // A positive delta scrolls towards the start, hence the minus: from 50 to 26 in that example.
    // ClampCoordinate makes the sum fit an Integer, and SetPosition then holds it within the bar's
    // limits.
    bar->SetPosition(ClampCoordinate(Int64{bar->GetPosition()} - step));
}

} // namespace input

} // namespace vcl
