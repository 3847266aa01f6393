// The status bar with its panels, the track bar and the progress bar.
#include <vcl/ComCtrls.h>
#include <vcl/ComCtrlsPeers.h>
#include <vcl/Input.h>

#include <algorithm>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TStatusPanel,
    Property("Alignment", &TStatusPanel::GetAlignment, &TStatusPanel::SetAlignment).Default(taLeftJustify),
    Property("Bevel",     &TStatusPanel::GetBevel,     &TStatusPanel::SetBevel).Default(pbLowered),
    Property("Style",     &TStatusPanel::GetStyle,     &TStatusPanel::SetStyle).Default(psText),
    Property("Text",      &TStatusPanel::GetText,      &TStatusPanel::SetText),
    // Stored even at 50, as the platform's form files show.
    Property("Width",     &TStatusPanel::GetWidth,     &TStatusPanel::SetWidth).NoDefault())

VCL_PUBLISHED(TStatusPanels)

// A status bar paints the face of the bar, not its parent's colour.
VCL_PUBLISHED(TStatusBar,
    Publish("Align").Default(alBottom),
    Publish("Color").Default(clBtnFace), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"),
    Publish("Font"),
    Property("Panels",      &TStatusBar::GetPanels,      &TStatusBar::SetPanels),
    Publish("ParentColor").Default(false), Publish("ParentFont"), Publish("ParentShowHint"),
    Publish("PopupMenu"), Publish("ShowHint"),
    // Stored even when off, as the platform's form files show.
    Property("SimplePanel", &TStatusBar::GetSimplePanel, &TStatusBar::SetSimplePanel).NoDefault(),
    Property("SimpleText",  &TStatusBar::GetSimpleText,  &TStatusBar::SetSimpleText),
    Property("SizeGrip",    &TStatusBar::GetSizeGrip,    &TStatusBar::SetSizeGrip).Default(true),
    Publish("Visible"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"),
    Event("OnResize",       &TStatusBar::FOnResize),
    Publish("OnStartDrag"))

VCL_PUBLISHED(TTrackBar,
    Publish("Align"), Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"),
    Property("Frequency",   &TTrackBar::GetFrequency,   &TTrackBar::SetFrequency).Default(1),
    Property("LineSize",    &TTrackBar::GetLineSize,    &TTrackBar::SetLineSize).Default(1),
    Property("Max",         &TTrackBar::GetMax,         &TTrackBar::SetMax).Default(10),
    Property("Min",         &TTrackBar::GetMin,         &TTrackBar::SetMin).Default(0),
    Property("Orientation", &TTrackBar::GetOrientation, &TTrackBar::SetOrientation).Default(trHorizontal),
    Publish("ParentCtl3D"), Publish("ParentShowHint"),
    Property("PageSize",    &TTrackBar::GetPageSize,    &TTrackBar::SetPageSize).Default(2),
    Publish("PopupMenu"),
    Property("Position",    &TTrackBar::GetPosition,    &TTrackBar::SetPosition).Default(0),
    Property("SelEnd",      &TTrackBar::GetSelEnd,      &TTrackBar::SetSelEnd).Default(0),
    Property("SelStart",    &TTrackBar::GetSelStart,    &TTrackBar::SetSelStart).Default(0),
    Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop").Default(true),
    Property("ThumbLength", &TTrackBar::GetThumbLength, &TTrackBar::SetThumbLength).Default(20),
    Property("TickMarks",   &TTrackBar::GetTickMarks,   &TTrackBar::SetTickMarks).Default(tmBottomRight),
    Property("TickStyle",   &TTrackBar::GetTickStyle,   &TTrackBar::SetTickStyle).Default(tsAuto),
    Publish("Visible"),
    Event("OnChange",       &TTrackBar::FOnChange),
    Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"),
    Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"), Publish("OnStartDrag"))

VCL_PUBLISHED(TProgressBar,
    Publish("Align"), Publish("Enabled"),
    Property("Max",         &TProgressBar::GetMax,         &TProgressBar::SetMax).Default(100),
    Property("Min",         &TProgressBar::GetMin,         &TProgressBar::SetMin).Default(0),
    Property("Orientation", &TProgressBar::GetOrientation, &TProgressBar::SetOrientation).Default(pbHorizontal),
    Publish("ParentShowHint"), Publish("PopupMenu"),
    Property("Position",    &TProgressBar::GetPosition,    &TProgressBar::SetPosition).Default(0),
    Property("Smooth",      &TProgressBar::GetSmooth,      &TProgressBar::SetSmooth).Default(false),
    Property("Step",        &TProgressBar::GetStep,        &TProgressBar::SetStep).Default(10),
    Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"), Publish("Visible"),
    Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TStatusBar, TTrackBar, TProgressBar)

// ---------------------------------------------------------------------------------------------------
// Status bar

TStatusPanel::TStatusPanel(TCollection* collection) : TCollectionItem(collection) {}

void TStatusPanel::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    // False says that this panel alone changed; SetWidth and Assign pass true.
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel value) {
    if (value == FBevel) return;
    FBevel = value;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    Changed(false);
}

void TStatusPanel::SetText(const AnsiString& value) {
    if (value == FText) return;
    FText = value;
    Changed(false);
}

void TStatusPanel::SetWidth(Integer value) {
    if (value == FWidth) return;
    FWidth = value;
    // The panels after this one move: the whole bar changes.
    Changed(true);
}

// The fields are copied directly and reported once at the end, where the setters would report up
// to five times. A source that is no status panel, null included, is left to the base class.
void TStatusPanel::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TStatusPanel*>(source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    FAlignment = other->FAlignment;
    FBevel = other->FBevel;
    FStyle = other->FStyle;
    FText = other->FText;
    FWidth = other->FWidth;
    Changed(true);
}

// A panel without text falls back to the collection's name for it.
AnsiString TStatusPanel::GetDisplayName() const {
    return FText.empty() ? TCollectionItem::GetDisplayName() : FText;
}

TStatusPanels::TStatusPanels(TStatusBar* statusBar)
    : TCollection(TStatusPanel::StaticClass(), statusBar), FStatusBar(statusBar) {}

// Whichever panel changed, the bar sends all its fields again, so item is not looked at here.
void TStatusPanels::Update(TCollectionItem* item) {
    TCollection::Update(item);
    if (FStatusBar != nullptr) FStatusBar->PanelsChanged();
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
    SetBounds(0, 0, 0, 19);
    // Noted so that BoundsChanged measures later changes against the height set here.
    FLastHeight = GetHeight();
    SetAlign(alBottom);
    SetColor(clBtnFace);
}

TStatusBar::~TStatusBar() {
    // The panels are freed with the bar; they must not report to it on the way.
    FPanels->BeginUpdate();
}

// Copies the content into the bar's own collection; the pointer is not taken over, so the caller
// keeps value. Null and the bar's own panels change nothing.
void TStatusBar::SetPanels(TStatusPanels* value) {
    if (value != nullptr && value != FPanels.get()) FPanels->Assign(value);
}

void TStatusBar::SetSimplePanel(bool value) {
    if (value == FSimplePanel) return;
    FSimplePanel = value;
    PanelsChanged();
}

void TStatusBar::SetSimpleText(const AnsiString& value) {
    if (value == FSimpleText) return;
    FSimpleText = value;
    // While the panels are showing the text is only kept; SetSimplePanel sends it when the bar
    // switches over.
    if (FSimplePanel) PanelsChanged();
}

void TStatusBar::SetSizeGrip(bool value) {
    if (value == FSizeGrip) return;
    FSizeGrip = value;
    UpdatePeer<TStatusBarPeer>([&](TStatusBarPeer& p) { p.SetSizeGrip(FSizeGrip); });
}

// Rebuilds the full list of fields for the peer. Panels of width 50, 80 and 60 go out as 50, 80
// and -1, where -1 means up to the end of the bar. In simple mode there is one such field without
// a bevel, and the panels stay stored for the way back. A bar with no panels sends an empty list.
void TStatusBar::PanelsChanged() {
    UpdatePeer<TStatusBarPeer>([&](TStatusBarPeer& p) {
        std::vector<TStatusField> fields;
        if (FSimplePanel) {
            fields.push_back({FSimpleText, -1, taLeftJustify, pbNone});
        } else {
            for (int i = 0; i < FPanels->Count(); ++i) {
                const TStatusPanel* panel = FPanels->Items(i);
                // The last panel reaches to the end of the bar, as the platform's does.
                const Integer width = i + 1 == FPanels->Count() ? -1 : panel->GetWidth();
                fields.push_back({panel->GetText(), width, panel->GetAlignment(), panel->GetBevel()});
            }
        }
        p.SetFields(fields);
    });
}

void TStatusBar::BoundsChanged() {
    TWinControl::BoundsChanged();
    // A mere move of the bar ends here; OnResize is for a new width or height.
    if (GetWidth() == FLastWidth && GetHeight() == FLastHeight) return;
    // Stored before the event, so a handler that sets the same size again does not fire it a
    // second time.
    FLastWidth = GetWidth();
    FLastHeight = GetHeight();
    FOnResize(this);
}

std::unique_ptr<TControlPeer> TStatusBar::CreatePeer() {
    return WidgetSet().CreateStatusBarPeer(*this);
}

void TStatusBar::InitializePeer() {
    TWinControl::InitializePeer();
    // The grip and the fields may have been set before the peer existed, so both are sent here.
    UpdatePeer<TStatusBarPeer>([&](TStatusBarPeer& p) { p.SetSizeGrip(FSizeGrip); });
    PanelsChanged();
}

// ---------------------------------------------------------------------------------------------------
// Track bar

namespace input {
// Moves the bar as a program would: the position is clamped to the range and OnChange fires if it
// really moved.
void SlideTo(TTrackBar& bar, Integer position) {
    detail::Reach(bar, "slide");
    bar.SetPosition(position);
}
} // namespace input

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 150, 45);
    SetTabStop(true);
}

// The one way in for Min, Max and Position, so that outside loading Min <= Position <= Max holds
// after each of the three setters. With 0 to 10 and position 8, setting Max to 5 also moves the
// position to 5 and fires OnChange once.
void TTrackBar::SetParams(Integer position, Integer minValue, Integer maxValue) {
    // Checking here would spoil values that arrive early: a Position of 70 read while Max is still
    // 10 would be cut to 10 before the Max of 100 came.
    if (Is(csLoading) || Is(csReading)) {
        // The three come in any order from a form file; Loaded puts them in order.
        FPosition = position;
        FMin = minValue;
        FMax = maxValue;
        return;
    }
    // Tested before any field is written, so a refused range leaves the bar as it was. With Max at
    // 10, setting Min to 20 throws. To move both ends upwards, set Max first.
    if (minValue > maxValue)
        throw EInvalidOperation(GetName() + ": Min " + std::to_string(minValue) + " is above Max " +
                                std::to_string(maxValue));
    position = std::clamp(position, minValue, maxValue);
    // Both comparisons need the old values and must come before the fields are overwritten.
    const bool rangeChanged = minValue != FMin || maxValue != FMax;
    const bool moved = position != FPosition;
    FMin = minValue;
    FMax = maxValue;
    FPosition = position;
    // The range goes first, so the peer gets a position that lies within the range it already
    // knows.
    if (rangeChanged) UpdatePeerRange();
    if (moved) {
        UpdatePeer<TTrackBarPeer>([&](TTrackBarPeer& p) { p.SetPosition(FPosition); });
        // OnChange is for a moved position, not for a new range alone. It comes last, when the
        // fields and the peer agree and a handler may set the bar again.
        Changed();
    }
}

void TTrackBar::SetMax(Integer value) {
    SetParams(FPosition, FMin, value);
}

void TTrackBar::SetMin(Integer value) {
    SetParams(FPosition, value, FMax);
}

void TTrackBar::SetPosition(Integer value) {
    SetParams(value, FMin, FMax);
}

void TTrackBar::Loaded() {
    TWinControl::Loaded();
    // A form file whose Min lies above its Max keeps the Min and raises the Max to it.
    if (FMax < FMin) FMax = FMin;
    // Runs after Max has been put right, since std::clamp needs its lower bound not above its
    // upper one. The fields are written directly, so loading a form fires no OnChange.
    FPosition = std::clamp(FPosition, FMin, FMax);
    UpdatePeerRange();
    UpdatePeer<TTrackBarPeer>([&](TTrackBarPeer& p) { p.SetPosition(FPosition); });
}

void TTrackBar::SetFrequency(Integer value) {
    if (value == FFrequency) return;
    FFrequency = value;
    UpdatePeerRange();
}

// Outside loading a bar of 150 by 45 becomes 45 by 150 with its top left corner in place. The
// early return matters: setting the same orientation again must not swap the sides back.
void TTrackBar::SetOrientation(TTrackBarOrientation value) {
    if (value == FOrientation) return;
    FOrientation = value;
    // Turning the bar turns its bounds, as the platform's does (not while a form file sets both).
    if (!Is(csLoading) && !Is(csReading)) SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
    UpdatePeerRange();
}

void TTrackBar::SetSelEnd(Integer value) {
    FSelEnd = value;
}

void TTrackBar::SetSelStart(Integer value) {
    FSelStart = value;
}

void TTrackBar::SetThumbLength(Integer value) {
    FThumbLength = value;
}

void TTrackBar::SetTickMarks(TTickMark value) {
    if (value == FTickMarks) return;
    FTickMarks = value;
    UpdatePeerRange();
}

void TTrackBar::SetTickStyle(TTickStyle value) {
    if (value == FTickStyle) return;
    FTickStyle = value;
    UpdatePeerRange();
}

void TTrackBar::Changed() {
    FOnChange(this);
}

// Claims all four arrows whatever the orientation, since KeyAction uses both pairs. The other keys
// that KeyAction knows are left to the base class to claim.
bool TTrackBar::WantsKey(Word key, TShiftState shift) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
           TWinControl::WantsKey(key, shift);
}

void TTrackBar::KeyAction(Word key, TShiftState shift) {
    // Widened, so a step near the ends of Integer neither wraps nor overflows.
    Int64 target = FPosition;
    switch (key) {
    // Left and Up both go towards Min, Right and Down towards Max, in either orientation.
    case VK_LEFT:
    case VK_UP:
        target -= FLineSize;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        target += FLineSize;
        break;
    case VK_PRIOR:
        target -= FPageSize;
        break;
    case VK_NEXT:
        target += FPageSize;
        break;
    case VK_HOME:
        target = FMin;
        break;
    case VK_END:
        target = FMax;
        break;
    default:
        // Other keys belong to the base class; the return keeps them from reaching SetPosition.
        TWinControl::KeyAction(key, shift);
        return;
    }
    // Clamped while still wide and narrowed afterwards, so the cast cannot lose anything. At
    // position 8 with a page of 5 and Max 10, page down aims at 13 and lands on 10. A key pressed
    // at the end of the range leaves the position equal, and SetParams then fires no OnChange.
    SetPosition(static_cast<Integer>(std::clamp<Int64>(target, FMin, FMax)));
}

// Range and look are sent together, so the setters for ticks and orientation can share this call
// with the range changes.
void TTrackBar::UpdatePeerRange() const {
    UpdatePeer<TTrackBarPeer>([&](TTrackBarPeer& p) {
        p.SetRange(FMin, FMax);
        p.SetLook(FOrientation, FTickMarks, FTickStyle, FFrequency);
    });
}

std::unique_ptr<TControlPeer> TTrackBar::CreatePeer() {
    return WidgetSet().CreateTrackBarPeer(*this);
}

void TTrackBar::InitializePeer() {
    TWinControl::InitializePeer();
    // A new peer gets the range before the position, in the same order as SetParams.
    UpdatePeerRange();
    UpdatePeer<TTrackBarPeer>([&](TTrackBarPeer& p) { p.SetPosition(FPosition); });
}

// ---------------------------------------------------------------------------------------------------
// Progress bar

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 150, 16);
}

// Stores a position and tells the peer, if it differs. It does not check the range: callers pass a
// value already between FMin and FMax.
void TProgressBar::Store(Integer position) {
    if (position == FPosition) return;
    FPosition = position;
    UpdatePeer<TProgressBarPeer>([&](TProgressBarPeer& p) { p.SetPosition(FPosition); });
}

void TProgressBar::SetMax(Integer value) {
    if (value == FMax) return;
    FMax = value;
    // While a form file is read the value is only kept, since Min and Position may still be to
    // come; Loaded sorts them out.
    if (Is(csLoading) || Is(csReading)) return;
    // Here the other end gives way, where the track bar throws. With 20 to 100 and position 60,
    // setting Max to 10 pulls Min down to 10 and the position follows to 10. SetMin does the
    // reverse and raises Max.
    if (FMin > FMax) FMin = FMax;
    UpdatePeerRange();
    // Comes after the range has been sent and the ends put in order; std::clamp needs FMin <=
    // FMax.
    Store(std::clamp(FPosition, FMin, FMax));
}

void TProgressBar::SetMin(Integer value) {
    if (value == FMin) return;
    FMin = value;
    if (Is(csLoading) || Is(csReading)) return;
    if (FMax < FMin) FMax = FMin;
    UpdatePeerRange();
    Store(std::clamp(FPosition, FMin, FMax));
}

void TProgressBar::SetPosition(Integer value) {
    // Kept unclamped while loading, because the range that applies may not have been read yet.
    if (Is(csLoading) || Is(csReading)) {
        FPosition = value;
        return;
    }
    Store(std::clamp(value, FMin, FMax));
}

void TProgressBar::Loaded() {
    TWinControl::Loaded();
    // In a form file with Min above Max, Min wins and Max is raised to it. This has to be done
    // before the clamp below.
    if (FMax < FMin) FMax = FMin;
    UpdatePeerRange();
    Store(std::clamp(FPosition, FMin, FMax));
}

void TProgressBar::SetOrientation(TProgressBarOrientation value) {
    if (value == FOrientation) return;
    FOrientation = value;
    UpdatePeerRange();
}

void TProgressBar::SetSmooth(bool value) {
    if (value == FSmooth) return;
    FSmooth = value;
    UpdatePeerRange();
}

// Steps on and wraps round at the ends. With 0 to 100 and a step of 10, 90 goes to 100, the next
// step goes to 0, and 95 also goes to 0 because 105 is past the end. A negative step that falls
// below Min goes to Max. The sum is made in Int64 so that it cannot overflow.
void TProgressBar::StepIt() {
    const Int64 next = static_cast<Int64>(FPosition) + FStep;
    if (next > FMax)
        Store(FMin);
    else if (next < FMin)
        Store(FMax);
    else
        Store(static_cast<Integer>(next));
}

// Unlike StepIt this stops at the ends: 95 plus 10 gives 100 in a range up to 100, and a negative
// delta stops at Min. The clamp comes before the narrowing, so a large delta does not wrap.
void TProgressBar::StepBy(Integer delta) {
    Store(static_cast<Integer>(std::clamp<Int64>(static_cast<Int64>(FPosition) + delta, FMin, FMax)));
}

// Also carries orientation and smoothness, so their setters use it although the range is the same.
void TProgressBar::UpdatePeerRange() const {
    UpdatePeer<TProgressBarPeer>([&](TProgressBarPeer& p) {
        p.SetRange(FMin, FMax);
        p.SetLook(FOrientation, FSmooth);
    });
}

std::unique_ptr<TControlPeer> TProgressBar::CreatePeer() {
    return WidgetSet().CreateProgressBarPeer(*this);
}

void TProgressBar::InitializePeer() {
    TWinControl::InitializePeer();
    // What was set before the peer existed is handed over here, the range ahead of the position.
    // The position is sent directly because Store would skip it as unchanged.
    UpdatePeerRange();
    UpdatePeer<TProgressBarPeer>([&](TProgressBarPeer& p) { p.SetPosition(FPosition); });
}

} // namespace vcl
