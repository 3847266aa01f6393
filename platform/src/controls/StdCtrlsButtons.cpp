// Buttons, check boxes and labels.
#include <vcl/StdCtrls.h>
#include <vcl/WidgetSet.h>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TButtonControl)

VCL_PUBLISHED(TButton,
    Publish("Action"),
    Property("Cancel",      &TButton::GetCancel,      &TButton::SetCancel).Default(false),
    Publish("Caption").Stored(&TControl::IsCaptionStored),
    Property("Default",     &TButton::GetDefault,     &TButton::SetDefault).Default(false),
    Publish("DragCursor"), Publish("DragMode"), Publish("Enabled").Stored(&TControl::IsEnabledStored), Publish("Font"),
    Property("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult).Type(TypeInfoModalResult()).Default(0),
    Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"), Publish("ShowHint"),
    Publish("TabOrder"),
    Property("TabStop",     &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true),
    Publish("Visible").Stored(&TControl::IsVisibleStored),
    Publish("OnClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnEnter"),
    Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"), Publish("OnMouseDown"),
    Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))

VCL_PUBLISHED(TCustomCheckBox,
    Property("Alignment",   &TCustomCheckBox::GetAlignment,   &TCustomCheckBox::SetAlignment)
                                                              .Type(TypeInfoLeftRight()).Default(taRightJustify).Public(),
    Property("AllowGrayed", &TCustomCheckBox::GetAllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(false).Public(),
    Property("Checked",     &TCustomCheckBox::GetChecked,     &TCustomCheckBox::SetChecked).Stored(false).Public(),
    Property("State",       &TCustomCheckBox::GetState,       &TCustomCheckBox::SetState).Default(cbUnchecked).Public(),
    Property("TabStop",     &TWinControl::GetTabStop,         &TWinControl::SetTabStop).Default(true).Public())

VCL_PUBLISHED(TCheckBox,
    Publish("Alignment"), Publish("AllowGrayed"), Publish("Caption"), Publish("Checked"), Publish("Color"),
    Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("Font"),
    Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"),
    Publish("PopupMenu"), Publish("ShowHint"), Publish("State"), Publish("TabOrder"), Publish("TabStop"),
    Publish("Visible"),
    Publish("OnClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnEnter"),
    Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"), Publish("OnMouseDown"),
    Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))

VCL_PUBLISHED(TCustomLabel,
    Property("Alignment",     &TCustomLabel::GetAlignment,     &TCustomLabel::SetAlignment).Default(taLeftJustify).Public(),
    Property("AutoSize",      &TCustomLabel::GetAutoSize,      &TCustomLabel::SetAutoSize).Default(true).Public(),
    Property("FocusControl",  &TCustomLabel::GetFocusControl,  &TCustomLabel::SetFocusControl).Public(),
    Property("Layout",        &TCustomLabel::GetLayout,        &TCustomLabel::SetLayout).Default(tlTop).Public(),
    Property("ShowAccelChar", &TCustomLabel::GetShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true).Public(),
    Property("Transparent",   &TCustomLabel::GetTransparent,   &TCustomLabel::SetTransparent).Default(false).Public(),
    Property("WordWrap",      &TCustomLabel::GetWordWrap,      &TCustomLabel::SetWordWrap).Default(false).Public())

VCL_PUBLISHED(TLabel,
    Publish("Align"), Publish("Alignment"), Publish("AutoSize"), Publish("Caption"), Publish("Color"),
    Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("FocusControl"), Publish("Font"),
    Publish("ParentColor"), Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"),
    Publish("ShowAccelChar"), Publish("ShowHint"), Publish("Transparent"), Publish("Layout"), Publish("Visible"),
    Publish("WordWrap"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TButton, TCheckBox, TLabel)

// ---------------------------------------------------------------------------------------------------
// TButtonControl, TButton

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {}

// The starting size and the tab stop go through the setters. The property table above gives
// TabStop a default of true, so the value set here has to stay in step with it.
TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

// An unchanged value returns early, so the peer hears of real changes and not of repeats. The
// field is written before UpdatePeer because the callback reads FDefault, not the argument.
void TButton::SetDefault(bool value) {
    if (value == FDefault) return;
    FDefault = value;
    UpdatePeer<TButtonPeer>([&](TButtonPeer& p) { p.SetDefault(FDefault); });
}

// Claims Return for the button. KeyAction must go on handling it, or the key would be taken with
// no effect.
bool TButton::WantsKey(Word key, TShiftState) const {
    return key == VK_RETURN;
}

// A result other than mrNone is handed to the parent before the inherited Click runs, so code run
// by that Click finds the result already reported. A button without a parent skips the report and
// still clicks.
void TButton::Click() {
    if (FModalResult != mrNone)
        if (TWinControl* parent = GetParent()) parent->ChildModalResult(this, FModalResult);
    TButtonControl::Click();
}

// Return and Space both go through Click, so a key press reports the modal result exactly as any
// other click does.
void TButton::KeyAction(Word key, TShiftState) {
    if (key == VK_RETURN || key == VK_SPACE) Click();
}

std::unique_ptr<TControlPeer> TButton::CreatePeer() {
    return WidgetSet().CreateButtonPeer(*this);
}

// Brings a new peer up to date with the stored flag. The inherited setup runs first, and the
// button's own state is laid on top of it.
void TButton::InitializePeer() {
    TButtonControl::InitializePeer();
    UpdatePeer<TButtonPeer>([&](TButtonPeer& p) { p.SetDefault(FDefault); });
}

// ---------------------------------------------------------------------------------------------------
// TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    // The tab stop set after the bounds matches the default of true that the property table
    // declares for check boxes.
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

void TCustomCheckBox::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    UpdatePeer<TCheckBoxPeer>([&](TCheckBoxPeer& p) { p.SetAlignment(FAlignment); });
}

// Turning this off does not touch FState, so a box that is grayed stays grayed until the next
// Toggle or SetState moves it on.
void TCustomCheckBox::SetAllowGrayed(bool value) {
    if (value == FAllowGrayed) return;
    FAllowGrayed = value;
    UpdatePeer<TCheckBoxPeer>([&](TCheckBoxPeer& p) { p.SetAllowGrayed(FAllowGrayed); });
}

// Reduces the state to two values, so passing false to a grayed box unchecks it, and passing true
// checks it. Peer updates and clicks follow from SetState.
void TCustomCheckBox::SetChecked(bool value) {
    SetState(value ? cbChecked : cbUnchecked);
}

// The one place where FState changes after construction. Setting the current state again does
// nothing, so it causes no click either.
void TCustomCheckBox::SetState(TCheckBoxState value) {
    if (value == FState) return;
    FState = value;
    UpdatePeer<TCheckBoxPeer>([&](TCheckBoxPeer& p) { p.SetState(FState); });
    // A change made from code clicks just as a user's change does, unless clicks are disabled. The
    // click comes last, so a handler sees the new state in both the field and the peer.
    if (!GetClicksDisabled()) Click();
}

// Steps to the next state through SetState, which also gives the click. With FAllowGrayed the
// cycle is unchecked, grayed, checked, unchecked; without it, unchecked and checked alternate.
void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked:
        SetState(FAllowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    // This case does not ask for FAllowGrayed, so a box that was grayed from code while graying is
    // off still leaves that state, to checked.
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

// Space toggles and does not call Click directly: the click comes out of SetState, and a second
// call here would report it twice.
void TCustomCheckBox::KeyAction(Word key, TShiftState) {
    if (key == VK_SPACE) Toggle();
}

std::unique_ptr<TControlPeer> TCustomCheckBox::CreatePeer() {
    return WidgetSet().CreateCheckBoxPeer(*this);
}

// Sends the stored fields straight to the peer. Going through SetState would not work here: its
// equality test would return before the peer was told, and no click is wanted for a state that has
// not changed.
void TCustomCheckBox::InitializePeer() {
    TButtonControl::InitializePeer();
    UpdatePeer<TCheckBoxPeer>([&](TCheckBoxPeer& p) {
        p.SetAlignment(FAlignment);
        p.SetAllowGrayed(FAllowGrayed);
        p.SetState(FState);
    });
}

// ---------------------------------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 13);
}

void TCustomLabel::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    UpdatePeer<TLabelPeer>([&](TLabelPeer& p) { p.SetAlignment(FAlignment); });
}

// Keeps a plain pointer to a control that may be destroyed first, so the label asks that control
// for a free notification. The old control is released before the new one is registered; null on
// either side skips its half.
void TCustomLabel::SetFocusControl(TWinControl* value) {
    if (value == FFocusControl) return;
    if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = value;
    if (FFocusControl != nullptr) FFocusControl->FreeNotification(this);
}

void TCustomLabel::SetLayout(TTextLayout value) {
    if (value == FLayout) return;
    FLayout = value;
    UpdatePeer<TLabelPeer>([&](TLabelPeer& p) { p.SetLayout(FLayout); });
}

void TCustomLabel::SetShowAccelChar(bool value) {
    if (value == FShowAccelChar) return;
    FShowAccelChar = value;
    UpdatePeer<TLabelPeer>([&](TLabelPeer& p) { p.SetShowAccelChar(FShowAccelChar); });
}

void TCustomLabel::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    UpdatePeer<TLabelPeer>([&](TLabelPeer& p) { p.SetWordWrap(FWordWrap); });
}

// The other half of SetFocusControl: when the linked control is removed, the pointer is dropped
// before it can dangle. The field is cleared directly, since the setter would call back into the
// component that is going away.
void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

std::unique_ptr<TControlPeer> TCustomLabel::CreatePeer() {
    return WidgetSet().CreateLabelPeer(*this);
}

// Repeats for a new peer what the four setters send one at a time. FFocusControl is not among
// them, as its setter does not involve the peer either.
void TCustomLabel::InitializePeer() {
    TGraphicControl::InitializePeer();
    UpdatePeer<TLabelPeer>([&](TLabelPeer& p) {
        p.SetAlignment(FAlignment);
        p.SetLayout(FLayout);
        p.SetShowAccelChar(FShowAccelChar);
        p.SetWordWrap(FWordWrap);
    });
}

} // namespace vcl
