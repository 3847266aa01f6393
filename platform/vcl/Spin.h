// The spin edit: an edit for a whole number with an up and a down button (library VclSmp30).
//
// The number lives in the text. Value reads it back (MinValue when the text is no whole number), and
// assigning Value shows the number as text, limited to MinValue..MaxValue unless the two are equal (the
// default 0 and 0 means no limit). Assigning Value or Text reports Change() when the text changes,
// exactly as typing does; nothing else limits the text, so a person can type a number beyond the
// limits or a lone '-'. The buttons (vcl::input::SpinUp / SpinDown, or the arrow keys) add or take
// Increment and show the result through Value, limits applied.
//
// Typing accepts digits, '+' and '-' only, and nothing while EditorEnabled is false; the buttons still
// work then. A widgetset without a spin edit peer shows the spin edit through its plain edit peer.
#pragma once

#include <memory>

#include <vcl/Input.h>
#include <vcl/StdCtrls.h>

namespace vcl {

class TSpinEdit;

class TSpinEdit : public TCustomEdit {
    VCL_CLASS(TSpinEdit, TCustomEdit)
public:
    // 121 x 21, showing "0".
    explicit TSpinEdit(TComponent* AOwner);

    Integer GetMinValue() const { return FMinValue; }
    void SetMinValue(Integer value);
    Integer GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer value);
    Integer GetIncrement() const { return FIncrement; }
    void SetIncrement(Integer value);
    bool GetEditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool value) { FEditorEnabled = value; }

    // The text as a whole number (decimal, or hexadecimal after '$'); MinValue when it is none.
    Integer GetValue() const;
    // Shows CheckValue(value) as text; reports Change() when that changes the text.
    void SetValue(Integer value);
    // The value limited to MinValue..MaxValue, or unchanged when the two are equal.
    Integer CheckValue(Integer value) const;

protected:
    friend void input::SpinUp(TSpinEdit& spin);
    friend void input::SpinDown(TSpinEdit& spin);

    // What the buttons do: Value plus or minus Increment, without overflowing the 32-bit range; a
    // ReadOnly spin edit does nothing.
    virtual void UpClick();
    virtual void DownClick();

    // Up and down arrows press the buttons; Delete deletes only while EditorEnabled.
    void KeyAction(Word key, TShiftState shift) override;
    // Only digits, signs and Backspace are typed, and nothing while EditorEnabled is false.
    void CharAction(char key) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void Step(Int64 delta);
    void UpdateSpinPeer() const;

    Integer FMinValue = 0;
    Integer FMaxValue = 0;
    Integer FIncrement = 1;
    bool FEditorEnabled = true;
    bool FSpinPeer = false; // the peer is a TSpinEditPeer, not the plain edit's
};

} // namespace vcl
