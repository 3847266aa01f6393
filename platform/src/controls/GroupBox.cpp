// The group box and the radio button.
#include <vcl/Filer.h>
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
constexpr Integer GroupCaption = 15;
// The most a file's frame may take of the height (caption and frame); of the width, a quarter of it.
constexpr Integer MaxFileFrame = 64;
} // namespace

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 185, 105);
}

TPoint TCustomGroupBox::ChildOrigin() const {
    if (!HasFileFrame()) return Point(0, 0);
    // The frame is as wide on each side as below; the caption takes the rest of its height.
    const Integer side = FFrameX / 2;
    return Point(side, FFrameY - side);
}

void TCustomGroupBox::DefineProperties(TFiler& filer) {
    TWinControl::DefineProperties(filer);
    // A frame is the size less the client area: read while the box has the file's size (the size comes
    // before these in such files), and kept only when it looks like one.
    auto client = [&](const char* name, Integer TCustomGroupBox::*frame, Integer (TControl::*size)() const,
                      Integer most) {
        filer.DefineProperty(
            name,
            [this, frame, size, most](TReader& reader) {
                const Int64 taken = Int64{(this->*size)()} - reader.ReadInteger();
                this->*frame = taken >= 0 && taken <= most ? static_cast<Integer>(taken) : -1;
            },
            [this, frame, size](TWriter& writer) {
                writer.WriteInteger(Int64{(this->*size)()} - this->*frame);
            },
            HasFileFrame());
    };
    client("ClientHeight", &TCustomGroupBox::FFrameY, &TControl::GetHeight, MaxFileFrame);
    client("ClientWidth", &TCustomGroupBox::FFrameX, &TControl::GetWidth, MaxFileFrame / 4);
}

void TCustomGroupBox::AlignControls(TRect& rect) {
    if (HasFileFrame()) {
        // Children's coordinates start inside the frame: the client area is all they align in.
        rect = Rect(0, 0, std::max<Integer>(0, GetWidth() - FFrameX),
                    std::max<Integer>(0, GetHeight() - FFrameY));
        TWinControl::AlignControls(rect);
        return;
    }
    rect.Left += GroupFrame;
    rect.Top += GroupCaption;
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

void TRadioButton::SetChecked(bool value) {
    if (value == FChecked) return;
    FChecked = value;
    FCheckedInRead = value && Is(csLoading);
    // The checked button is the one that Tab reaches in its group.
    SetTabStop(value);
    TellPeer<TRadioButtonPeer>(*this, [&](TRadioButtonPeer& p) { p.SetChecked(FChecked); });
    if (!value) return;
    // While read, its siblings are settled in Loaded, once for all of them: unchecked here at each check,
    // a file of n checked buttons walked them n times.
    if (FCheckedInRead) return;
    UncheckSiblings();
    if (!GetClicksDisabled()) Click();
}

void TRadioButton::UncheckSiblings() {
    if (TWinControl* parent = GetParent())
        for (TControl* sibling : parent->ControlList())
            if (auto* radio = ObjectAs<TRadioButton>(sibling); radio != nullptr && radio != this)
                radio->SetChecked(false);
}

void TRadioButton::Loaded() {
    TButtonControl::Loaded();
    TWinControl* parent = GetParent();
    if (!FCheckedInRead || parent == nullptr) return;
    // The first of the parent's buttons checked in the read settles them all, in one pass.
    TRadioButton* last = nullptr;
    for (TControl* sibling : parent->ControlList())
        if (auto* radio = ObjectAs<TRadioButton>(sibling); radio != nullptr && radio->FCheckedInRead) {
            radio->FCheckedInRead = false;
            last = radio;
        }
    if (last != nullptr) last->UncheckSiblings();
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
