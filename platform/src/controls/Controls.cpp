/*
 * Keeps the state of visual controls, their tree of parents and children, and their layout, focus
 * and tab order, and mirrors that state to platform peers. A setter typically compares, stores,
 * and calls a virtual "changed" method that updates the peer and passes the change to the children
 * or asks the parent for a new layout. Peers are made from the parent down by HandleNeeded and
 * dropped from the children up by DestroyHandle; a new one is given the stored state. Colour,
 * font, hint display and the 3D look come from the parent as long as the matching Parent flag is
 * set. A parent's lists do not own the children, so every way out of the tree must go through
 * ChildRemoved. Focus is recorded only in the topmost control of a tree.
 */
#include <vcl/Controls.h>
#include <vcl/WidgetSet.h>

#include <algorithm>
#include <climits>

namespace vcl {

// ---------------------------------------------------------------------------------------------------
// Type records

PTypeInfo TypeInfoCaption() {
    static const PTypeInfo info = MakeStringType("TCaption", tkLString);
    return info;
}

PTypeInfo TypeInfoLeftRight() {
    // Only the values from taLeftJustify to taRightJustify belong to the type; other alignments
    // are outside it.
    static const PTypeInfo info =
        MakeSubrangeType("TLeftRight", TypeInfoOf<TAlignment>(), taLeftJustify, taRightJustify);
    return info;
}

PTypeInfo TypeInfoShiftState() {
    static const PTypeInfo info = MakeSetType("TShiftState", TypeInfoOf<TShiftStateItem>());
    return info;
}

PTypeInfo TypeInfoImeName() {
    static const PTypeInfo info = MakeStringType("TImeName", tkLString);
    return info;
}

PTypeInfo TypeInfoBorderStyle() {
    static const PTypeInfo info =
        MakeSubrangeType("TBorderStyle", TypeInfoOf<TFormBorderStyle>(), bsNone, bsSingle);
    return info;
}

// The unnamed pointer parameter only selects the overload and is never read. The names cover the
// listed cursors; other numbers in the signed 16-bit range still belong to the type.
PTypeInfo VclTypeInfo(TCursor*) {
    static const PTypeInfo info = MakeIntegerType("TCursor", -32768, 32767, otSWord,
                                                  {
                                                      {crDefault, "crDefault"},
                                                      {crNone, "crNone"},
                                                      {crArrow, "crArrow"},
                                                      {crCross, "crCross"},
                                                      {crIBeam, "crIBeam"},
                                                      {crSize, "crSize"},
                                                      {crSizeNESW, "crSizeNESW"},
                                                      {crSizeNS, "crSizeNS"},
                                                      {crSizeNWSE, "crSizeNWSE"},
                                                      {crSizeWE, "crSizeWE"},
                                                      {crUpArrow, "crUpArrow"},
                                                      {crHourGlass, "crHourGlass"},
                                                      {crDrag, "crDrag"},
                                                      {crNoDrop, "crNoDrop"},
                                                      {crHSplit, "crHSplit"},
                                                      {crVSplit, "crVSplit"},
                                                      {crMultiDrag, "crMultiDrag"},
                                                      {crSQLWait, "crSQLWait"},
                                                      {crNo, "crNo"},
                                                      {crAppStart, "crAppStart"},
                                                      {crHelp, "crHelp"},
                                                      {crHandPoint, "crHandPoint"},
                                                      {crSizeAll, "crSizeAll"},
                                                  });
    return info;
}

PTypeInfo TypeInfoModalResult() {
    static const PTypeInfo info = MakeIntegerType("TModalResult", INT_MIN, INT_MAX);
    return info;
}

// The range starts at -1 because that is the default of TabOrder and the mark for "no order
// pending".
PTypeInfo TypeInfoTabOrder() {
    static const PTypeInfo info = MakeIntegerType("TTabOrder", -1, 32767, otSWord);
    return info;
}

// The range is symmetric, so INT_MIN itself is outside it.
PTypeInfo TypeInfoHelpContext() {
    static const PTypeInfo info = MakeIntegerType("THelpContext", -INT_MAX, INT_MAX);
    return info;
}

// clang-format off
VCL_PUBLISHED(TDragObject)

// Every control publishes its bounds, cursor and hint; the rest is declared here and published by the
// concrete classes. A class that publishes Action gives Caption, Enabled, Hint and Visible the stored
// rules IsCaptionStored and the like, so its form file keeps only what differs from the action.
VCL_PUBLISHED(TControl,
    Property("Left",           &TControl::GetLeft,           &TControl::SetLeft),
    Property("Top",            &TControl::GetTop,            &TControl::SetTop),
    Property("Width",          &TControl::GetWidth,          &TControl::SetWidth),
    Property("Height",         &TControl::GetHeight,         &TControl::SetHeight),
    Property("Cursor",         &TControl::GetCursor,         &TControl::SetCursor).Default(crDefault),
    Property("Hint",           &TControl::GetHint,           &TControl::SetHint),
    Property("Align",          &TControl::GetAlign,          &TControl::SetAlign).Default(alNone).Public(),
    Property("Action",         &TControl::GetAction,         &TControl::SetAction).Public(),
    Property("Caption",        &TControl::GetText,           &TControl::SetText).Type(TypeInfoCaption()).Public(),
    Property("Color",          &TControl::GetColor,          &TControl::SetColor).Default(clWindow)
                                                             .Stored(&TControl::IsColorStored).Public(),
    Property("DragCursor",     &TControl::GetDragCursor,     &TControl::SetDragCursor).Default(crDrag).Public(),
    Property("DragMode",       &TControl::GetDragMode,       &TControl::SetDragMode).Default(dmManual).Public(),
    Property("Enabled",        &TControl::GetEnabled,        &TControl::SetEnabled).Default(true).Public(),
    Property("Font",           &TControl::GetFont,           &TControl::SetFont).Stored(&TControl::IsFontStored).Public(),
    Property("ParentColor",    &TControl::GetParentColor,    &TControl::SetParentColor).Default(true).Public(),
    Property("ParentFont",     &TControl::GetParentFont,     &TControl::SetParentFont).Default(true).Public(),
    Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true).Public(),
    Property("PopupMenu",      &TControl::GetPopupMenu,      &TControl::SetPopupMenu).Public(),
    Property("ShowHint",       &TControl::GetShowHint,       &TControl::SetShowHint)
                                                             .Stored(&TControl::IsShowHintStored).Public(),
    Property("Text",           &TControl::GetText,           &TControl::SetText).Type(TypeInfoCaption()).Public(),
    Property("Visible",        &TControl::GetVisible,        &TControl::SetVisible).Default(true).Public(),
    Event("OnClick",           &TControl::FOnClick).Public(),
    Event("OnDblClick",        &TControl::FOnDblClick).Public(),
    Event("OnDragDrop",        &TControl::FOnDragDrop).Public(),
    Event("OnDragOver",        &TControl::FOnDragOver).Public(),
    Event("OnEndDrag",         &TControl::FOnEndDrag).Public(),
    Event("OnMouseDown",       &TControl::FOnMouseDown).Public(),
    Event("OnMouseMove",       &TControl::FOnMouseMove).Public(),
    Event("OnMouseUp",         &TControl::FOnMouseUp).Public(),
    Event("OnStartDrag",       &TControl::FOnStartDrag).Public())

VCL_PUBLISHED(TGraphicControl)

VCL_PUBLISHED(TWinControl,
    Property("HelpContext",    &TWinControl::GetHelpContext, &TWinControl::SetHelpContext)
                                                             .Type(TypeInfoHelpContext()).Default(0),
    Property("Ctl3D",          &TWinControl::GetCtl3D,       &TWinControl::SetCtl3D)
                                                             .Stored(&TWinControl::IsCtl3DStored).Public(),
    Property("ImeMode",        &TWinControl::GetImeMode,     &TWinControl::SetImeMode).Default(imDontCare).Public(),
    Property("ImeName",        &TWinControl::GetImeName,     &TWinControl::SetImeName).Type(TypeInfoImeName()).Public(),
    Property("ParentCtl3D",    &TWinControl::GetParentCtl3D, &TWinControl::SetParentCtl3D).Default(true).Public(),
    Property("TabOrder",       &TWinControl::GetTabOrder,    &TWinControl::SetTabOrder)
                                                             .Type(TypeInfoTabOrder()).Default(-1).Public(),
    Property("TabStop",        &TWinControl::GetTabStop,     &TWinControl::SetTabStop).Default(false).Public(),
    Event("OnEnter",           &TWinControl::FOnEnter).Public(),
    Event("OnExit",            &TWinControl::FOnExit).Public(),
    Event("OnKeyDown",         &TWinControl::FOnKeyDown).Public(),
    Event("OnKeyPress",        &TWinControl::FOnKeyPress).Public(),
    Event("OnKeyUp",           &TWinControl::FOnKeyUp).Public())
// clang-format on

namespace {

// Runs a change with a flag raised, lowering it on every path.
class TFlagGuard {
public:
    // Remembers the old value instead of assuming false, so with nested guards the flag stays
    // raised until the outermost one goes.
    explicit TFlagGuard(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
    // A copy would restore the flag a second time, perhaps while another guard still needs it
    // raised.
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;
    ~TFlagGuard() { FFlag = FOld; }

private:
    // A reference to the caller's flag, which must outlive the guard.
    bool& FFlag;
    bool FOld;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    // Listening to the font object itself catches changes made directly to it, not only those that
    // come through SetFont.
    FFont->SetOnChange(TNotifyEvent(this, &TControl::FontObjectChanged));
}

// The action link and the peer go first, then the parent is told. FParent is cleared before
// ChildRemoved, so whatever that call sets off finds this control already detached.
TControl::~TControl() {
    FActionLink.Set(nullptr);
    FPeer.reset();
    FHandleAllocated = false;
    // A TWinControl has left its parent in its own destructor already.
    if (FParent != nullptr) {
        TWinControl* parent = FParent;
        FParent = nullptr;
        parent->ChildRemoved(this);
    }
}

// Moves the control to another parent, or out of the tree for null. Both checks come before the
// first change, so a refused move leaves the control where it was.
void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent != nullptr) {
        if (static_cast<TControl*>(AParent) == this)
            throw EInvalidOperation("Control " + GetName() + " cannot be its own parent");
        // If A holds B and B holds C, making C the parent of A would close a ring, and the loops
        // that walk up the parents would never end.
        if (auto* self = ObjectAs<TWinControl>(this); self != nullptr && self->ContainsControl(AParent))
            throw EInvalidOperation("Control " + AParent->GetName() + " lies inside " + GetName() +
                                    " and cannot become its parent");
    }
    if (FParent != nullptr) {
        // The peer is dropped while the control is still in its old place; a new one is made below
        // if the new parent has its own.
        DestroyHandle();
        TWinControl* old = FParent;
        FParent = nullptr;
        old->ChildRemoved(this);
    }
    if (AParent == nullptr) return;
    // Set before ChildAdded, which may apply a pending tab order through SetTabOrder, and that
    // needs the parent.
    FParent = AParent;
    AParent->ChildAdded(this);
    // The control takes over the new parent's settings before its peer is made, so the peer starts
    // with the right ones.
    ParentColorChanged();
    ParentFontChanged();
    ParentShowHintChanged();
    if (auto* self = ObjectAs<TWinControl>(this)) self->ParentCtl3DChanged();
    // Under a parent without a handle nothing is made yet; the parent's HandleNeeded makes this
    // one later.
    if (AParent->HandleAllocated()) HandleNeeded();
    if (FAlign != alNone) AParent->Realign();
    AParent->ChildLayoutChanged(this);
}

// A control without a parent is its own top, so the result is never null.
TControl* TControl::GetTopParent() const {
    const TControl* c = this;
    while (c->FParent != nullptr) c = c->FParent;
    return const_cast<TControl*>(c);
}

// Adds up the positions and child origins on the way up, stopping below ancestor, whose own
// position is not counted. A control at left 10 in a panel at left 20 with an origin of 2 lies at
// 32 in the panel's parent. If ancestor is null or not among the parents, the sum runs through the
// topmost control.
TPoint TControl::PositionIn(const TWinControl* ancestor) const {
    // Summed in 64 bits, so a deep tree of large positions cannot overflow before the clamping at
    // the end.
    Int64 x = FLeft, y = FTop;
    for (const TWinControl* p = FParent; p != nullptr && p != ancestor; p = p->GetParent()) {
        const TPoint o = p->ChildOrigin();
        x += Int64{p->GetLeft()} + o.X;
        y += Int64{p->GetTop()} + o.Y;
    }
    return Point(ClampCoordinate(x), ClampCoordinate(y));
}

void TControl::SetBounds(Integer left, Integer top, Integer width, Integer height) {
    // where positions and sizes enter (form files, code, the user): kept within the range in which
    // layout's sums cannot overflow
    left = ClampCoordinate(left);
    top = ClampCoordinate(top);
    width = ClampCoordinate(width);
    height = ClampCoordinate(height);
    // Compared after the clamping, so repeating an oversized value is no change. This test also
    // ends the chain of layouts once nothing moves any more.
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    BoundsChanged();
}

// An aligned control cannot resize itself freely: the parent lays out again and may put it back.
// During the parent's own layout that request returns at once. ChildLayoutChanged is called for
// unaligned controls too.
void TControl::BoundsChanged() {
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetBounds(FLeft, FTop, FWidth, FHeight); });
    if (FParent != nullptr && FAlign != alNone) FParent->Realign();
    if (FParent != nullptr) FParent->ChildLayoutChanged(this);
}

// The parent lays out even when the new value is alNone, so that the others can take up the room
// this one gives back.
void TControl::SetAlign(TAlign value) {
    if (value == FAlign) return;
    FAlign = value;
    if (FParent != nullptr) FParent->Realign();
}

void TControl::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    VisibleChanged();
}

// Sends the unchanged Visible once more so that the peer can judge it anew. Only a hidden control
// needs that.
void TControl::SetNoDesignVisible(bool value) {
    if (value == FNoDesignVisible) return;
    FNoDesignVisible = value;
    if (!FVisible) UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetVisible(FVisible); });
}

// An aligned control that appears or vanishes changes the room left for its siblings.
void TControl::VisibleChanged() {
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetVisible(FVisible); });
    if (FParent != nullptr && FAlign != alNone) FParent->Realign();
    if (FParent != nullptr) FParent->ChildLayoutChanged(this);
}

// True only if the control and all its parents are visible; one hidden parent is enough to make it
// false.
bool TControl::IsShowing() const {
    for (const TControl* c = this; c != nullptr; c = c->FParent)
        if (!c->FVisible) return false;
    return true;
}

void TControl::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    EnabledChanged();
}

// Only the control's own flag goes to the peer. Whether a parent is disabled is answered by
// IsEnabledInTree.
void TControl::EnabledChanged() {
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetEnabled(FEnabled); });
}

bool TControl::IsEnabledInTree() const {
    for (const TControl* c = this; c != nullptr; c = c->FParent)
        if (!c->FEnabled) return false;
    return true;
}

// The text is adjusted before the comparison, so a value that adjusts to the present text changes
// nothing.
void TControl::SetText(const TCaption& value) {
    TCaption adjusted = AdjustText(value);
    if (adjusted == FText) return;
    FText = std::move(adjusted);
    TextChanged();
}

void TControl::TextChanged() {
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetText(FText); });
}

// Takes the text as it is, without AdjustText and without the virtual TextChanged, so overrides of
// those do not run.
void TControl::StoreText(const TCaption& value) {
    if (value == FText) return;
    FText = value;
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetText(FText); });
}

// A colour of its own ends following the parent. Setting the present colour returns early and
// leaves ParentColor as it is.
void TControl::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    FParentColor = false;
    ColorChanged();
}

void TControl::ColorChanged() {
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetColor(FColor); });
}

// Switching it on takes over the parent's colour at once; switching it off keeps the present one.
void TControl::SetParentColor(bool value) {
    if (value == FParentColor) return;
    FParentColor = value;
    ParentColorChanged();
}

// Writes the field directly, because SetColor would clear ParentColor and the control would stop
// following after the first change.
void TControl::ParentColorChanged() {
    if (!FParentColor || FParent == nullptr || FParent->GetColor() == FColor) return;
    FColor = FParent->GetColor();
    ColorChanged();
}

// Copies the value into the control's own font, so the caller keeps its object. Null is ignored.
void TControl::SetFont(TFont* value) {
    if (value != nullptr) FFont->Assign(value);
}

// Runs on a change of the font object. FFontFromParent tells a copy taken from the parent from a
// change of the control's own, and only the latter ends ParentFont.
void TControl::FontObjectChanged(TObject*) {
    if (!FFontFromParent) FParentFont = false;
    FontChanged();
}

void TControl::FontChanged() {
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetFont(*FFont); });
}

void TControl::SetParentFont(bool value) {
    if (value == FParentFont) return;
    FParentFont = value;
    ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || FParent == nullptr) return;
    // Without the raised flag, the change notice of Assign would look like a font of the control's
    // own and clear ParentFont.
    TFlagGuard fromParent(FFontFromParent);
    FFont->Assign(FParent->GetFont());
}

void TControl::SetHint(const AnsiString& value) {
    if (value == FHint) return;
    FHint = value;
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetHint(FHint, FShowHint); });
}

// A value of its own ends following the parent. The children are offered the new value, and those
// with ParentShowHint set take it.
void TControl::SetShowHint(bool value) {
    if (value == FShowHint) return;
    FShowHint = value;
    FParentShowHint = false;
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetHint(FHint, FShowHint); });
    if (auto* self = ObjectAs<TWinControl>(this))
        for (TControl* c : self->ControlList()) c->ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool value) {
    if (value == FParentShowHint) return;
    FParentShowHint = value;
    ParentShowHintChanged();
}

// Leaves ParentShowHint set, which SetShowHint would clear. The override in TWinControl carries
// the change on to the children.
void TControl::ParentShowHintChanged() {
    if (!FParentShowHint || FParent == nullptr || FParent->GetShowHint() == FShowHint) return;
    FShowHint = FParent->GetShowHint();
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetHint(FHint, FShowHint); });
}

void TControl::SetCursor(TCursor value) {
    if (value == FCursor) return;
    FCursor = value;
    UpdatePeer<TControlPeer>([&](TControlPeer& p) { p.SetCursor(FCursor); });
}

// The free notification makes sure Notification hears of the menu's end and clears the pointer;
// the old menu is signed off first.
void TControl::SetPopupMenu(TPopupMenu* value) {
    if (value == FPopupMenu) return;
    if (FPopupMenu != nullptr) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = value;
    if (FPopupMenu != nullptr) FPopupMenu->FreeNotification(this);
}

// Drops the references to a component that is going away: the popup menu here, the action inside
// the link.
void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == FPopupMenu) FPopupMenu = nullptr;
    if (Operation == opRemove) FActionLink.Removed(AComponent);
}

void TControl::SetAction(TBasicAction* value) {
    FActionLink.Set(value);
}

// With checkDefaults only values still at their defaults are taken from the action: an empty
// caption or hint, and Enabled or Visible still true. A control captioned "Open" and disabled
// keeps both. Without checkDefaults the action overwrites all four.
void TControl::ActionChange(TCustomAction& action, bool checkDefaults) {
    if (!checkDefaults || FText.empty()) SetCaption(action.GetCaption());
    if (!checkDefaults || FEnabled) SetEnabled(action.GetEnabled());
    if (!checkDefaults || FHint.empty()) SetHint(action.GetHint());
    if (!checkDefaults || FVisible) SetVisible(action.GetVisible());
}

// Not stored while the caption equals the action's, since the action supplies it again. Without a
// custom action it counts as stored. The three rules below work the same way.
bool TControl::IsCaptionStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetCaption() != FText;
}
bool TControl::IsEnabledStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetEnabled() != FEnabled;
}
bool TControl::IsHintStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetHint() != FHint;
}
bool TControl::IsVisibleStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetVisible() != FVisible;
}

// The parent's settings are taken over once more after loading, for the flags that are still set.
void TControl::Loaded() {
    TComponent::Loaded();
    ParentColorChanged();
    ParentFontChanged();
    ParentShowHintChanged();
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

// A component that is no TWinControl cannot hold controls and is ignored, so the present parent
// stays.
void TControl::SetParentComponent(TComponent* value) {
    if (auto* parent = ObjectAs<TWinControl>(value)) SetParent(parent);
}

// The action link goes first and is handed the handler. FOnClick is called here only if the link
// reports that it did not deal with the click.
void TControl::Click() {
    if (!FActionLink.Click(FOnClick)) FOnClick(this);
}

void TControl::DblClick() {
    FOnDblClick(this);
}

// The base class has no peer. HandleNeeded accepts null and still counts the handle as allocated.
std::unique_ptr<TControlPeer> TControl::CreatePeer() {
    return nullptr;
}

// Needs a peer, which HandleNeeded checks before the call. Visible goes last, when the rest is in
// place. Overrides call this first and then add their own state.
void TControl::InitializePeer() {
    TControlPeer* p = FPeer.get();
    p->SetBounds(FLeft, FTop, FWidth, FHeight);
    p->SetText(FText);
    p->SetFont(*FFont);
    p->SetColor(FColor);
    p->SetHint(FHint, FShowHint);
    p->SetCursor(FCursor);
    p->SetEnabled(FEnabled);
    p->SetVisible(FVisible);
}

// Makes the peer unless it was made already. For a child of a parent without one, the whole branch
// under that parent is made, not just this control.
void TControl::HandleNeeded() {
    if (FHandleAllocated) return;
    // The parent's peer comes first; making it makes this one too, as one of its children.
    if (FParent != nullptr) FParent->HandleNeeded();
    // The parent's HandleNeeded walks its children and has usually made this peer by now; without
    // this second test it would be made twice.
    if (FHandleAllocated) return;
    // Raised before the peer is made, so a nested call during creation returns instead of starting
    // over.
    FHandleAllocated = true;
    try {
        FPeer = CreatePeer();
        if (FPeer) InitializePeer();
    } catch (...) {
        // Back to the state before the call, so that a later call can try again.
        FPeer.reset();
        FHandleAllocated = false;
        throw;
    }
}

void TControl::DestroyHandle() {
    FPeer.reset();
    FHandleAllocated = false;
}

// ---------------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Takes down the peers, leaves the parent, then lets go of the children. The children are not
// deleted.
TWinControl::~TWinControl() {
    DestroyHandle();
    // Leave the parent first, while this is still a TWinControl (the parent finds it in its tab list)
    // and while the children still hang below it (the top control forgets a focus among them).
    if (TWinControl* parent = GetParent()) {
        FParent = nullptr;
        parent->ChildRemoved(this);
    }
    // With their parent cleared, the children will not call back into this object when they are
    // destroyed later.
    for (TControl* c : FControls) c->FParent = nullptr;
    FControls.clear();
    FTabList.clear();
    FFocusedControl = nullptr;
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError("Control index out of bounds (" + IntToStr(index) + ")");
    return FControls[static_cast<std::size_t>(index)];
}

// Goes through SetParent, so the control leaves its old parent properly and the checks against
// rings apply.
void TWinControl::InsertControl(TControl* control) {
    if (control != nullptr) control->SetParent(this);
}

// A control that belongs to another parent is left alone.
void TWinControl::RemoveControl(TControl* control) {
    if (control != nullptr && control->GetParent() == this) control->SetParent(nullptr);
}

// Walks up from the control, so a control contains itself and null gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c != nullptr; c = c->GetParent())
        if (c == this) return true;
    return false;
}

// Called by SetParent once the child's FParent is set. Every child goes into FControls; only
// windowed ones also enter the tab list, at its end.
void TWinControl::ChildAdded(TControl* control) {
    FControls.push_back(control);
    auto* w = ObjectAs<TWinControl>(control);
    if (w == nullptr) return;
    w->FTabHint = FTabList.size();
    FTabList.push_back(w);
    // A tab order given before the control had a parent takes effect now (a form being read orders
    // its children in Loaded instead).
    if (w->FTabOrder >= 0 && !w->Is(csLoading) && !w->Is(csReading)) {
        const Integer pending = w->FTabOrder;
        // Cleared first, as from here on the place in the tab list is what counts. A pending 0
        // moves the newcomer in front of its siblings.
        w->FTabOrder = -1;
        w->SetTabOrder(pending);
    }
}

namespace {

// Takes item out of the list, looking from the end: an owner frees its components last first, and a
// parent of many children took each one's leaving over all of them.
template <class T>
void EraseFromBack(std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.rbegin(), list.rend(), item);
    // The base of a reverse iterator lies one past its element, hence the step. For the item at
    // index 2 of five, it.base() is at 3 and next(it).base() at 2.
    if (it != list.rend()) list.erase(std::next(it).base());
}

} // namespace

// The child's own FParent is already null here, so everything is done from the parent's side.
// Focus is dropped before the lists change. A parent being destroyed does no layout.
void TWinControl::ChildRemoved(TControl* control) {
    ForgetFocus(control);
    EraseFromBack(FControls, control);
    if (auto* w = ObjectAs<TWinControl>(control)) EraseFromBack(FTabList, w);
    if (control->GetAlign() != alNone && !Is(csDestroying)) Realign();
    if (!Is(csDestroying)) ChildLayoutChanged(control);
}

// Clears the focus if it lies on control or anywhere below it, by walking up from the focused one.
// No exit event is fired. The search starts from this parent, because the leaving control no
// longer knows its top.
void TWinControl::ForgetFocus(const TControl* control) {
    auto* top = ObjectAs<TWinControl>(GetTopParent());
    if (top == nullptr || top->FFocusedControl == nullptr) return;
    for (const TControl* c = top->FFocusedControl; c != nullptr; c = c->GetParent())
        if (c == control) {
            top->FFocusedControl = nullptr;
            return;
        }
}

// Reports only the children owned by root; those with another owner are skipped.
void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    for (TControl* c : FControls)
        if (c->GetOwner() == root) proc(c);
}

// With a parent the answer is the place in its tab list; without one it is the order that is still
// pending. FTabHint is only a guess and is checked against the list before use.
Integer TWinControl::GetTabOrder() const {
    if (TWinControl* parent = GetParent()) {
        const auto& list = parent->FTabList;
        // Where it was found last, while the list has not moved it: the writer asks every child of a
        // parent, and each search went over all of them.
        if (FTabHint < list.size() && list[FTabHint] == this) return static_cast<Integer>(FTabHint);
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) {
            FTabHint = static_cast<std::size_t>(it - list.begin());
            return static_cast<Integer>(FTabHint);
        }
    }
    return FTabOrder;
}

// Moves the control within the parent's tab list. Without a parent or while being read, the number
// is only remembered, for ChildAdded, FixupTabList or Loaded to apply.
void TWinControl::SetTabOrder(Integer value) {
    TWinControl* parent = GetParent();
    if (parent == nullptr || Is(csLoading) || Is(csReading)) {
        FTabOrder = value;
        return;
    }
    auto& list = parent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    const Integer count = static_cast<Integer>(list.size());
    // Too large an order means the last place and a negative one the first: with four siblings in
    // the list, 9 becomes 3.
    value = std::clamp<Integer>(value, 0, count - 1);
    list.erase(it);
    // The place counts in the list after the removal, so it is also the final one: moving A to 2
    // in A B C D gives B C A D. Hints of the others may now be stale, which GetTabOrder notices.
    list.insert(list.begin() + value, this);
    FTabHint = static_cast<std::size_t>(value);
}

void TWinControl::FixupTabList() {
    // Children read from a form file carry the tab order the file gave them; order by it, keeping the
    // others (and equal orders) as they were.
    bool any = false;
    for (TWinControl* w : FTabList) any = any || w->FTabOrder >= 0;
    if (!any) return;
    std::stable_sort(FTabList.begin(), FTabList.end(), [](const TWinControl* a, const TWinControl* b) {
        // Children without an order sort behind all that have one: pending orders 2, -1, 0 end up
        // as 0, 2, -1.
        const Integer ka = a->FTabOrder < 0 ? INT_MAX : a->FTabOrder;
        const Integer kb = b->FTabOrder < 0 ? INT_MAX : b->FTabOrder;
        return ka < kb;
    });
    for (std::size_t i = 0; i < FTabList.size(); ++i) {
        // The pending order is used up. Left in place, it would be applied a second time by Loaded
        // or on joining another parent.
        FTabList[i]->FTabOrder = -1;
        FTabList[i]->FTabHint = i;
    }
}

// Does what was held back while reading: the children's tab order first, then this control's own,
// and the layout last, since Realign refuses to run while loading.
void TWinControl::Loaded() {
    TControl::Loaded();
    ParentCtl3DChanged();
    FixupTabList();
    TWinControl* parent = GetParent();
    // A parent that is still loading will order this control in its own FixupTabList. One that is
    // not will never do so, and the control has to take its place itself.
    if (parent != nullptr && FTabOrder >= 0 && !parent->Is(csLoading)) {
        const Integer pending = FTabOrder;
        FTabOrder = -1;
        SetTabOrder(pending);
    }
    Realign();
}

// Finds the neighbour of current in tab order, going through the whole subtree and around its
// ends. Returns null only if nothing qualifies; a single candidate is its own neighbour.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const {
    std::vector<TWinControl*> order;
    std::function<void(const TWinControl*)> collect = [&](const TWinControl* parent) {
        for (TWinControl* w : parent->FTabList) {
            // A control that cannot take the focus is skipped with all below it, as its children
            // are then hidden or disabled too.
            if (!w->CanFocus()) continue;
            // A control without a tab stop is left out, but its children are still visited.
            if (!checkTabStop || w->FTabStop) order.push_back(w);
            collect(w);
        }
    };
    collect(this);
    if (order.empty()) return nullptr;
    auto it = std::find(order.begin(), order.end(), current);
    // A current that is null or not in the list starts at the near end: the first going forward,
    // the last going back.
    if (it == order.end()) return goForward ? order.front() : order.back();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t i = it - order.begin();
    // With three controls, forward from 2 gives 0 and back from 0 gives (0 + 2) % 3 = 2. Adding n
    // keeps the left side of % from going negative.
    i = goForward ? (i + 1) % n : (i + n - 1) % n;
    return order[static_cast<std::size_t>(i)];
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    TWinControl* next = FindNextControl(current, goForward, checkTabStop);
    if (next != nullptr) next->SetFocus();
}

// As with colour, a value of its own ends following the parent.
void TWinControl::SetCtl3D(bool value) {
    if (value == FCtl3D) return;
    FCtl3D = value;
    FParentCtl3D = false;
    Ctl3DChanged();
}

void TWinControl::SetParentCtl3D(bool value) {
    if (value == FParentCtl3D) return;
    FParentCtl3D = value;
    ParentCtl3DChanged();
}

// Sets the field directly, so ParentCtl3D stays set and later changes of the parent arrive as
// well.
void TWinControl::ParentCtl3DChanged() {
    TWinControl* parent = GetParent();
    if (!FParentCtl3D || parent == nullptr || parent->FCtl3D == FCtl3D) return;
    FCtl3D = parent->FCtl3D;
    Ctl3DChanged();
}

void TWinControl::Ctl3DChanged() {
    for (TControl* c : FControls)
        if (auto* w = ObjectAs<TWinControl>(c)) w->ParentCtl3DChanged();
}

// Each child decides by its own ParentColor whether to take the colour. One that takes a new
// colour runs its own ColorChanged, which carries it further down.
void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* c : FControls) c->ParentColorChanged();
}

// Passes the font down in the same way, through each child's ParentFontChanged.
void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : FControls) c->ParentFontChanged();
}

// Compares before and after, so the children are visited only if the value really changed.
void TWinControl::ParentShowHintChanged() {
    const bool before = GetShowHint();
    TControl::ParentShowHintChanged();
    if (GetShowHint() != before)
        for (TControl* c : FControls) c->ParentShowHintChanged();
}

// A new size changes the client area, so the children are laid out again after the parent has been
// told.
void TWinControl::BoundsChanged() {
    TControl::BoundsChanged();
    Realign();
}

void TWinControl::SetTabStop(bool value) {
    if (value == FTabStop) return;
    FTabStop = value;
    UpdatePeer<TWinControlPeer>([&](TWinControlPeer& p) { p.SetTabStop(FTabStop); });
}

std::unique_ptr<TControlPeer> TWinControl::CreatePeer() {
    return WidgetSet().CreateWinControlPeer(*this);
}

void TWinControl::InitializePeer() {
    TControl::InitializePeer();
    UpdatePeer<TWinControlPeer>([&](TWinControlPeer& p) { p.SetTabStop(FTabStop); });
}

// Makes this peer first and then those of the children, which need their parent's to exist.
void TWinControl::HandleNeeded() {
    if (HandleAllocated()) return;
    TControl::HandleNeeded();
    // The list may change under a peer's factory; walk a copy.
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children)
        if (c->GetParent() == this) c->HandleNeeded();
}

// The children's peers go before the one that holds them. The controls keep their state, so
// HandleNeeded can build the peers again.
void TWinControl::DestroyHandle() {
    for (TControl* c : FControls) c->DestroyHandle();
    TControl::DestroyHandle();
}

// Tab stops play no part here: a control without one can still be focused by code.
bool TWinControl::CanFocus() const {
    return IsShowing() && IsEnabledInTree();
}

bool TWinControl::Focused() const {
    auto* top = ObjectAs<TWinControl>(GetTopParent());
    return top != nullptr && top->FFocusedControl == this;
}

// Throws instead of ignoring the call, so callers that are not sure ask CanFocus first. The change
// itself is made by the topmost control, which keeps the record.
void TWinControl::SetFocus() {
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus " + (GetName().empty() ? ClassName().Str() : GetName()) +
                                ": it is disabled or invisible");
    // The top of a TWinControl's chain is a TWinControl: parents are.
    static_cast<TWinControl*>(GetTopParent())->ChangeFocus(this, false);
}

bool TWinControl::FocusedByMouse() const {
    auto* top = ObjectAs<TWinControl>(GetTopParent());
    return top != nullptr && top->FFocusByMouse;
}

// Runs on the topmost control. The way the focus came is noted even if the control stays the same.
void TWinControl::ChangeFocus(TWinControl* control, bool byMouse) {
    FFocusByMouse = byMouse;
    if (control == FFocusedControl) return;
    TWinControl* old = FFocusedControl;
    // Changed before the exit event, so a handler that asks for the focus already sees the new
    // control.
    FFocusedControl = control;
    if (old != nullptr) old->DoExit();
    // An exit handler may have moved the focus elsewhere. That nested call has then done its own
    // entering, and this one must not enter a control that no longer has the focus.
    if (control != nullptr && FFocusedControl == control) {
        // The parents hear of it from the nearest one up, before the control's own enter event.
        for (TWinControl* p = control->GetParent(); p != nullptr; p = p->GetParent())
            p->FocusedBelow(control);
        control->DoEnter();
        control->UpdatePeer<TWinControlPeer>([](TWinControlPeer& p) { p.SetFocus(); });
    }
}

void TWinControl::DoEnter() {
    FOnEnter(this);
}

void TWinControl::DoExit() {
    FOnExit(this);
}

bool TWinControl::DialogKey(Word, TShiftState) {
    return false;
}

bool TWinControl::WantsKey(Word, TShiftState) const {
    return false;
}

// Passes the result up the parents until an override keeps it. At a top control that does not
// override this, it ends without effect.
void TWinControl::ChildModalResult(TControl* source, TModalResult value) {
    if (TWinControl* parent = GetParent()) parent->ChildModalResult(source, value);
}

// The key is passed by reference, so a handler can change it for the code that runs afterwards.
void TWinControl::KeyDown(Word& key, TShiftState shift) {
    FOnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    FOnKeyPress(this, key);
}

void TWinControl::KeyUp(Word& key, TShiftState shift) {
    FOnKeyUp(this, key, shift);
}

void TWinControl::KeyAction(Word, TShiftState) {}

void TWinControl::CharAction(char) {}

// Only the call that brings the level back to 0 lays out, so nested pairs lead to a single layout.
// A call at level 0 does nothing.
void TWinControl::EnableAlign() {
    if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

// FAligning stops the recursion that the layout would cause itself, since each SetBounds on an
// aligned child asks the parent to realign.
void TWinControl::Realign() {
    if (FAlignLevel > 0 || FAligning || Is(csLoading) || Is(csDestroying)) return;
    TFlagGuard aligning(FAligning);
    TRect rect = GetClientRect();
    AlignControls(rect);
}

// Hands out the client area side by side, each control cutting its strip from rect. In 200 by 100,
// a top control of height 20 gets the full width, a left one of width 50 then gets height 80, and
// a client one is left with 150 by 80 at (50, 20).
void TWinControl::AlignControls(TRect& rect) {
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        // Controls of one side stack in the order of their positions from that side (the order of the
        // children breaks ties), as the platform does: a splitter read before the panel it sizes
        // still lands beside it. While designed, the hidden ones that the designer shows take part.
        std::vector<TControl*> side;
        for (TControl* c : FControls)
            if (c->GetAlign() == align && c->IsDesignVisible()) side.push_back(c);
        // The smaller the key, the nearer to the side. For bottom and right the far edge is
        // negated: bottom edges at 100 and 80 give -100 and -80, so the lower control comes first.
        // The client case gives 0 and keeps the order of the children.
        auto from = [align](const TControl* c) -> Int64 {
            switch (align) {
            case alTop:
                return c->GetTop();
            case alBottom:
                return -(Int64{c->GetTop()} + c->GetHeight());
            case alLeft:
                return c->GetLeft();
            case alRight:
                return -(Int64{c->GetLeft()} + c->GetWidth());
            default:
                return 0;
            }
        };
        std::stable_sort(side.begin(), side.end(),
                         [&](const TControl* a, const TControl* b) { return from(a) < from(b); });
        for (TControl* c : side) {
            // Strips larger than the area can push the edges of rect past each other; the
            // remaining controls then get a size of 0, not a negative one.
            const Integer w = std::max<Integer>(rect.Width(), 0);
            const Integer h = std::max<Integer>(rect.Height(), 0);
            switch (align) {
            // many controls of the largest size add up beyond the coordinate range: clamped
            case alTop:
                // Only the width is stretched; the control keeps its own height. What the others
                // lose is read back from the control after SetBounds.
                c->SetBounds(rect.Left, rect.Top, w, c->GetHeight());
                rect.Top = ClampCoordinate(Int64{rect.Top} + c->GetHeight());
                break;
            case alBottom:
                c->SetBounds(rect.Left, ClampCoordinate(Int64{rect.Bottom} - c->GetHeight()), w,
                             c->GetHeight());
                rect.Bottom = ClampCoordinate(Int64{rect.Bottom} - c->GetHeight());
                break;
            case alLeft:
                c->SetBounds(rect.Left, rect.Top, c->GetWidth(), h);
                rect.Left = ClampCoordinate(Int64{rect.Left} + c->GetWidth());
                break;
            case alRight:
                c->SetBounds(ClampCoordinate(Int64{rect.Right} - c->GetWidth()), rect.Top, c->GetWidth(), h);
                rect.Right = ClampCoordinate(Int64{rect.Right} - c->GetWidth());
                break;
            // Nothing is cut from rect here, so several client controls all get the same area and
            // lie on top of each other.
            case alClient:
                c->SetBounds(rect.Left, rect.Top, w, h);
                break;
            case alNone:
                break;
            }
        }
    }
}

} // namespace vcl
