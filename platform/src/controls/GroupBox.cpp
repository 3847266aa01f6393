// The group box and the radio button.
#include <vcl/StdCtrls.h>
#include <vcl/StdPeers.h>

#include <algorithm>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TCustomGroupBox)

VCL_PUBLISHED(TGroupBox,
    Publish("Align"), Publish("Caption"), Publish("Color"), Publish("Ctl3D"), Publish("DragCursor"),
    Publish("DragMode"), Publish("Enabled"), Publish("Font"), Publish("ParentColor"), Publish("ParentCtl3D"),
    Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"), Publish("ShowHint"),
    Publish("TabOrder"), Publish("TabStop"), Publish("Visible"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnEnter"), Publish("OnExit"), Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"),
    Publish("OnStartDrag"))

VCL_PUBLISHED(TRadioButton,
    Publish("Action"),
    Property("Alignment", &TRadioButton::GetAlignment, &TRadioButton::SetAlignment)
                                                       .Type(TypeInfoLeftRight()).Default(taRightJustify),
    Publish("Caption").Stored(&TControl::IsCaptionStored),
    Property("Checked",   &TRadioButton::GetChecked,   &TRadioButton::SetChecked).Default(false),
    Publish("Color"), Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"),
    Publish("Enabled").Stored(&TControl::IsEnabledStored), Publish("Font"), Publish("ParentColor"),
    Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"),
    Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"), Publish("Visible").Stored(&TControl::IsVisibleStored),
    Publish("Hint").Stored(&TControl::IsHintStored),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TGroupBox, TRadioButton)

// ---------------------------------------------------------------------------------------------------
// TCustomGroupBox

namespace {
// The frame's width and the caption's height above it, for aligned children.
constexpr Integer GroupFrame = 2;
// Used alone as the top inset; the frame's width is not added to it.
constexpr Integer GroupCaption = 15;
} // namespace

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 185, 105);
}

// Narrows the area in place before the base class lays out the aligned children in it. An area of
// 185 by 105 at the origin becomes 2, 15, 183, 103.
void TCustomGroupBox::AlignControls(TRect& rect) {
    rect.Left += GroupFrame;
    rect.Top += GroupCaption;
    // In a box too small for its frame the right edge stops at the left one: a width of 3 gives 2
    // and 2, an empty area and not a negative one.
    rect.Right = std::max(rect.Left, rect.Right - GroupFrame);
    rect.Bottom = std::max(rect.Top, rect.Bottom - GroupFrame);
    TWinControl::AlignControls(rect);
}

std::unique_ptr<TControlPeer> TCustomGroupBox::CreatePeer() {
    // Two things lead to the plain window peer below: no factory at all, or a factory that returns
    // null for this control.
    if (TStdPeerFactory* f = StdPeerFactory())
        if (auto peer = f->CreateGroupBoxPeer(*this)) return peer;
    return TWinControl::CreatePeer();
}

// ---------------------------------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    TellPeer<TRadioButtonPeer>(*this, [&](TRadioButtonPeer& p) { p.SetAlignment(FAlignment); });
}

// Keeps at most one button checked among those with the same parent. The field is set before
// anything else is called, so a nested call with the same value returns at once. Setting false
// directly is allowed and leaves the group without a checked button.
void TRadioButton::SetChecked(bool value) {
    if (value == FChecked) return;
    FChecked = value;
    // The checked button is the one that Tab reaches in its group.
    SetTabStop(value);
    TellPeer<TRadioButtonPeer>(*this, [&](TRadioButtonPeer& p) { p.SetChecked(FChecked); });
    // Unchecking ends here: it neither touches the siblings nor raises a click. This also stops
    // the calls made on the siblings below from spreading further.
    if (!value) return;
    // Only direct children of the same parent form the group, so buttons inside a nested group box
    // are independent of these.
    if (TWinControl* parent = GetParent())
        for (TControl* sibling : parent->ControlList())
            if (auto* radio = dynamic_cast<TRadioButton*>(sibling); radio != nullptr && radio != this)
                radio->SetChecked(false);
    // Comes last, so that a click handler finds the other buttons already unchecked. A state read
    // from a form, or set while clicks are disabled, raises no click.
    if (!GetClicksDisabled() && !Is(csLoading)) Click();
}

void TRadioButton::KeyAction(Word key, TShiftState) {
    // Space can check the button but not uncheck it; on a checked one SetChecked returns early and
    // no second click follows.
    if (key == VK_SPACE) SetChecked(true);
}

std::unique_ptr<TControlPeer> TRadioButton::CreatePeer() {
    if (TStdPeerFactory* f = StdPeerFactory())
        if (auto peer = f->CreateRadioButtonPeer(*this)) return peer;
    return TButtonControl::CreatePeer();
}

void TRadioButton::InitializePeer() {
    // The base class prepares the peer first; then the alignment and the checked state held by the
    // control are passed on, as they may have been set before the peer existed. No click is
    // raised, since SetChecked is called on the peer and not on the control.
    TButtonControl::InitializePeer();
    TellPeer<TRadioButtonPeer>(*this, [&](TRadioButtonPeer& p) {
        p.SetAlignment(FAlignment);
        p.SetChecked(FChecked);
    });
}

} // namespace vcl
