// Person-like input: what a person's keys and clicks do to the control models.
//
// Tests call these functions to act as a user would, and widgetsets call them when their windows see
// the user act, so both take the same path and raise the same events in the same order. Every
// function first reaches the control the way a person does: it must be showing and enabled, all its
// parents included (EInvalidOperation names the control otherwise), and a windowed control gets the
// focus as a click gives it (OnExit of the control that had it, then OnEnter; an edit's AutoSelect does
// not apply to a click). An exception that leaves an event handler passes on to the caller.
//
// What fires, per function:
//
// - TypeText: each character in turn, as the keyboard delivers it: OnKeyPress (a handler may change
//   the character or set it to #0 to drop it; characters outside ASCII arrive whole and skip
//   OnKeyPress), then the control types it at the caret, replacing the selection: one Change() per
//   character that changes the text. ReadOnly refuses every character, MaxLength refuses those that
//   do not fit, CharCase converts letters. '\b' deletes backwards. No OnKeyDown/OnKeyUp: use PressKey.
//   In a csDropDownList combo box each character chooses the next item starting with it, as
//   SelectItem does.
// - ReplaceText: a paste over the whole text (select all, then paste): no key events; CharCase and
//   MaxLength apply to the pasted text; exactly one Change() when the resulting text differs from the
//   text before, none when it is the same or the edit is ReadOnly. In a csDropDownList combo box it
//   chooses the item of that name (ignoring case) when that is not the current one, else nothing.
// - ClearText: select all, then Delete: one Change() when there was text (none when ReadOnly).
// - SelectItem(combo box, i): opens the list (OnDropDown) unless the style is csSimple, chooses the
//   item: Text becomes the item, ItemIndex i, then OnClick and Change(), also when i was already
//   selected; closes the list. SelectItem(list box, i): the selection moves to the item alone (as the
//   arrow keys move it), then Click().
// - ClickItem(list box, i, shift): a click on the item: without MultiSelect it selects the item; with
//   MultiSelect and ExtendedSelect a plain click selects it alone, Ctrl toggles it, Shift selects the
//   range from the last clicked item; with MultiSelect alone every click toggles. Then Click().
// - Toggle(check box): a click on the box: the next state (grayed too with AllowGrayed), Click().
// - ClickCheck(check list box, i): a click on the box of item i: the next mark (grayed too with the
//   list's AllowGrayed), the item selected, then ClickCheck() (OnClickCheck) and Click().
// - SpinUp(spin edit), SpinDown(spin edit): a click on the up or down button: Value plus or minus
//   Increment, limits applied, reported as a change of the text; a ReadOnly spin edit refuses it.
// - ClickButton(radio group, i): selects button i and reports Click() when that changes the
//   selection (a click on the button already selected changes nothing and reports nothing).
// - CloseWindow(form): a click on the close box: Close(), which ends a modal form with mrCancel. The
//   form must have a close box (biSystemMenu, a border style other than bsNone); EInvalidOperation names
//   the form otherwise. The focus stays where it is.
// - Click(control): a click on the control: a button's Click() (its ModalResult goes to the form), a
//   check box's toggle, any other control's OnClick.
// - PressKey(control, key, shift): a key press and release: OnKeyDown; then, for a dialog key
//   (Return, Escape, Tab, arrows) that the handler left and the control does not want for itself, the
//   top control's DialogKey (a form: default and cancel buttons, focus moves), which may consume it;
//   then the control's own reaction (an edit moves its caret or deletes, a list box moves its
//   selection, a check box toggles on Space, a button clicks on Space or Return); then, for a key that
//   makes a character (letters, lower case without ssShift; digits; Space; Return '\r'; Escape #27;
//   Backspace '\b'; Tab '\t'; none with ssCtrl or ssAlt), OnKeyPress and the character's effect as in
//   TypeText; finally OnKeyUp with the key as pressed.
//
// Index arguments outside the list raise EStringListError "List index out of bounds (n)": a person
// cannot click an item that is not there.
//
// Each function is defined with the control it acts on: SpinUp and SpinDown in VclSmp30 (Spin),
// ClickCheck in vclx30 (CheckLst), the others in vcl30.
#pragma once

#include <string_view>

#include <vcl/Controls.h>
#include <vcl/StdCtrls.h>

namespace vcl {
class TCheckListBox;
class TCustomForm;
class TCustomRadioGroup;
class TSpinEdit;
} // namespace vcl

namespace vcl::input {

void TypeText(TCustomEdit& edit, std::string_view text);
void TypeText(TCustomComboBox& combo, std::string_view text);
void ReplaceText(TCustomEdit& edit, std::string_view text);
void ReplaceText(TCustomComboBox& combo, std::string_view text);
void ClearText(TCustomEdit& edit);
void ClearText(TCustomComboBox& combo);

void SelectItem(TCustomComboBox& combo, int index);
void SelectItem(TCustomListBox& list, int index);
void ClickItem(TCustomListBox& list, int index, TShiftState shift = {});

void Toggle(TCustomCheckBox& checkBox);
void Click(TControl& control);

void ClickCheck(TCheckListBox& list, int index);
void SpinUp(TSpinEdit& spin);
void SpinDown(TSpinEdit& spin);
void ClickButton(TCustomRadioGroup& radio, int index);
// A click on the form's close box: the form must be showing and enabled and have the box (a system
// menu and a border); EInvalidOperation otherwise. Then Close.
void CloseWindow(TCustomForm& form);
// The system's close command (Alt+F4, a task bar's Close), which a form without a close box takes
// too: it must be showing and enabled. Then Close.
void SystemClose(TCustomForm& form);

void PressKey(TWinControl& control, Word key, TShiftState shift = {});

// Gives the control the focus as a person's click does (the first step of every function above).
void Focus(TWinControl& control);

namespace detail {

// The first step of every input function, for input functions of other units: checks that a person
// can reach the control (EInvalidOperation "Cannot <action> <name>: it is disabled or invisible") and,
// for a windowed control, gives it the focus by click.
void Reach(TControl& control, std::string_view action);

// Tells whether a component was freed while a person's action ran its handlers. A handler may free
// the control it was called for (or its form); the action then touches nothing more of it.
class TFreeWatch final : public TComponent {
public:
    explicit TFreeWatch(TComponent& watched);
    ~TFreeWatch() override;
    TFreeWatch(const TFreeWatch&) = delete;
    TFreeWatch& operator=(const TFreeWatch&) = delete;
    bool Gone() const { return FWatched == nullptr; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TComponent* FWatched;
};

// The character a key makes, #0 when none (see PressKey).
char CharOfKey(Word key, TShiftState shift);
// Return, Escape, Tab and the arrows.
bool IsDialogKey(Word key);

} // namespace detail

} // namespace vcl::input
