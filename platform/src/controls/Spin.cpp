// The spin edit.
#include <vcl/Input.h>
#include <vcl/Spin.h>
#include <vcl/WidgetSet.h>

#include <algorithm>
#include <climits>

namespace vcl {

// clang-format off
// MinValue and MaxValue come before Value, so a form file limits the value it stores by its own limits.
VCL_PUBLISHED(TSpinEdit,
    Publish("AutoSelect"), Publish("AutoSize"), Publish("Color"), Publish("Ctl3D"), Publish("DragCursor"),
    Publish("DragMode"),
    Property("EditorEnabled", &TSpinEdit::GetEditorEnabled, &TSpinEdit::SetEditorEnabled).Default(true),
    Publish("Enabled"), Publish("Font"),
    Property("Increment",     &TSpinEdit::GetIncrement,     &TSpinEdit::SetIncrement).Default(1),
    Publish("MaxLength"),
    Property("MaxValue",      &TSpinEdit::GetMaxValue,      &TSpinEdit::SetMaxValue),
    Property("MinValue",      &TSpinEdit::GetMinValue,      &TSpinEdit::SetMinValue),
    Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"),
    Publish("PopupMenu"), Publish("ReadOnly"), Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"),
    Property("Value",         &TSpinEdit::GetValue,         &TSpinEdit::SetValue),
    Publish("Visible"),
    Publish("OnChange"), Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"),
    Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"),
    Publish("OnKeyUp"), Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"),
    Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TSpinEdit)

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    // The value has no field of its own: it lives in the text, and GetValue parses it from there.
    SetText("0");
}

void TSpinEdit::SetMinValue(Integer value) {
    if (value == FMinValue) return;
    // Changing a limit does not touch the present text; the limit applies the next time SetValue
    // runs.
    FMinValue = value;
    UpdateSpinPeer();
}

void TSpinEdit::SetMaxValue(Integer value) {
    if (value == FMaxValue) return;
    FMaxValue = value;
    UpdateSpinPeer();
}

void TSpinEdit::SetIncrement(Integer value) {
    if (value == FIncrement) return;
    FIncrement = value;
    UpdateSpinPeer();
}

Integer TSpinEdit::CheckValue(Integer value) const {
    // Equal limits, such as 0 and 0, mean no limits at all.
    if (FMinValue == FMaxValue) return value;
    // MinValue is tested first, so limits given the wrong way round still give one of the two.
    if (value < FMinValue) return FMinValue;
    // With MinValue 10 and MaxValue 5, a value of 7 gives 10 and a value of 12 gives 5.
    if (value > FMaxValue) return FMaxValue;
    return value;
}

Integer TSpinEdit::GetValue() const {
    Integer value = 0;
    // Text that is no number, such as a lone minus sign, reads as MinValue. A typed number is
    // returned as it stands, even outside the limits, since only SetValue applies them.
    return TryStrToInt(GetText(), value) ? value : FMinValue;
}

void TSpinEdit::SetValue(Integer value) {
    SetText(IntToStr(CheckValue(value)));
}

void TSpinEdit::Step(Int64 delta) {
    // ReadOnly stops stepping by key or button, but SetValue from code still works.
    if (GetReadOnly()) return;
    // The sum is made in 64 bits, so 2147483647 plus 1 stops at INT_MAX and does not overflow.
    // SetValue then applies the control's own limits.
    const Int64 next = std::clamp<Int64>(static_cast<Int64>(GetValue()) + delta, INT_MIN, INT_MAX);
    SetValue(static_cast<Integer>(next));
}

void TSpinEdit::UpClick() {
    Step(FIncrement);
}

void TSpinEdit::DownClick() {
    // Widened before the sign is changed, because negating the smallest Integer would overflow.
    Step(-static_cast<Int64>(FIncrement));
}

void TSpinEdit::KeyAction(Word key, TShiftState shift) {
    switch (key) {
    // Up and Down step the value and never reach the edit. They work even when EditorEnabled is
    // false, which blocks only changes to the text itself.
    case VK_UP:
        UpClick();
        return;
    case VK_DOWN:
        DownClick();
        return;
    case VK_DELETE:
        // Delete would change the text, so it is held back here; keys that only move the caret
        // still go on to the edit.
        if (!FEditorEnabled) return;
        break;
    default:
        break;
    }
    TCustomEdit::KeyAction(key, shift);
}

void TSpinEdit::CharAction(char key) {
    if (!FEditorEnabled) return;
    // Filters single characters, not the whole text: a sign in the middle is let through, and
    // GetValue then falls back to MinValue. Backspace must pass because the edit deletes on that
    // character.
    if ((key >= '0' && key <= '9') || key == '+' || key == '-' || key == '\b') TCustomEdit::CharAction(key);
}

void TSpinEdit::UpdateSpinPeer() const {
    // CreatePeer may have fallen back to a plain edit peer, which has no limits or increment to
    // set.
    if (!FSpinPeer) return;
    UpdatePeer<TSpinEditPeer>([&](TSpinEditPeer& p) {
        p.SetLimits(FMinValue, FMaxValue);
        p.SetIncrement(FIncrement);
    });
}

std::unique_ptr<TControlPeer> TSpinEdit::CreatePeer() {
    if (auto peer = WidgetSet().CreateSpinEditPeer(*this)) {
        // Recorded for each peer created, so that UpdateSpinPeer knows which kind it is dealing
        // with.
        FSpinPeer = true;
        return peer;
    }
    FSpinPeer = false;
    return TCustomEdit::CreatePeer();
}

void TSpinEdit::InitializePeer() {
    // The edit's own state goes first, then the limits and increment.
    TCustomEdit::InitializePeer();
    UpdateSpinPeer();
}

namespace input {

void SpinUp(TSpinEdit& spin) {
    detail::Reach(spin, "spin");
    // Takes the same path as the Up key, so ReadOnly and the limits apply here too.
    spin.UpClick();
}

void SpinDown(TSpinEdit& spin) {
    detail::Reach(spin, "spin");
    spin.DownClick();
}

} // namespace input

} // namespace vcl
