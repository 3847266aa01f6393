/*
 * Drives controls from code as if a user were typing, clicking or choosing items. Each function of
 * the outer namespace first passes through Reach, which refuses a control the user could not get
 * at and otherwise gives it the focus, and then calls the control's protected reactions through
 * TAccess. Handlers run during those reactions and may free the control, so the functions that go
 * on using it afterwards hold a TFreeWatch and ask Gone() between steps. Keys and characters
 * travel as modifiable variables, which lets one step change or cancel what the next one receives.
 */
#include <vcl/Input.h>

namespace vcl::input {

namespace detail {

// The models' protected reactions, reachable from here alone.
struct TAccess {
    // The change is made on the topmost parent, not on the control itself. The cast is unchecked,
    // so that parent must be a TWinControl.
    static void ChangeFocus(TWinControl& control) {
        static_cast<TWinControl*>(control.GetTopParent())->ChangeFocus(&control, true);
    }
    static void KeyDown(TWinControl& c, Word& key, TShiftState shift) { c.KeyDown(key, shift); }
    static void KeyPress(TWinControl& c, char& key) { c.KeyPress(key); }
    static void KeyUp(TWinControl& c, Word& key, TShiftState shift) { c.KeyUp(key, shift); }
    static void KeyAction(TWinControl& c, Word key, TShiftState shift) { c.KeyAction(key, shift); }
    static void CharAction(TWinControl& c, char key) { c.CharAction(key); }
    static bool DialogKey(TWinControl& top, Word key, TShiftState shift) { return top.DialogKey(key, shift); }
    static void UserClick(TControl& c) { c.UserClick(); }

    static void TypeCharacters(TCustomEdit& e, std::string_view s) { e.TypeCharacters(s); }
    static void TypeCharacters(TCustomComboBox& c, std::string_view s) { c.TypeCharacters(s); }

    static void ComboSelect(TCustomComboBox& c, int index) { c.UserSelect(index); }
    static void ListSelect(TCustomListBox& l, int index) { l.UserSelect(index); }
    static void ListClick(TCustomListBox& l, int index, TShiftState shift) { l.UserClickItem(index, shift); }
    static void CheckItem(const TCustomComboBox& c, int index) { c.CheckItemIndex(index); }
    static void Toggle(TCustomCheckBox& c) { c.Toggle(); }
};

namespace {

std::string ControlName(const TControl& control) {
    return control.GetName().empty() ? control.ClassName().Str() : control.GetName();
}

} // namespace

// Both checks come before the focus moves, so a refused control leaves the focus where it was. A
// control that is not a TWinControl passes the same checks but takes no focus.
void Reach(TControl& control, std::string_view action) {
    if (!control.IsShowing() || !control.IsEnabledInTree())
        throw EInvalidOperation("Cannot " + std::string(action) + " " + ControlName(control) +
                                ": it is disabled or invisible");
    if (auto* w = dynamic_cast<TWinControl*>(&control)) TAccess::ChangeFocus(*w);
}

// It has no owner, so its scope alone decides its lifetime. FWatched turns null when the watched
// component announces its removal.
TFreeWatch::TFreeWatch(TComponent& watched) : TComponent(nullptr), FWatched(&watched) {
    watched.FreeNotification(this);
}

TFreeWatch::~TFreeWatch() {
    // Unregistering matters while the watched component lives on: it would otherwise later notify
    // a watch that no longer exists. Once FWatched is null there is nothing left to call.
    if (FWatched != nullptr) FWatched->RemoveFreeNotification(this);
}

void TFreeWatch::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FWatched) FWatched = nullptr;
}

// Returns '\0' when the key yields no character, as with Ctrl or Alt held. Letter keys carry their
// uppercase code: 'A' (65) without Shift gives 65 - 65 + 97 = 97, 'a'.
char CharOfKey(Word key, TShiftState shift) {
    if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return '\0';
    if (key >= 'A' && key <= 'Z') return static_cast<char>(shift.Contains(ssShift) ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9') return static_cast<char>(key);
    switch (key) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return '\x1B';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    default:
        return '\0';
    }
}

bool IsDialogKey(Word key) {
    switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

} // namespace detail

using detail::TAccess;

namespace {

// Length of the UTF-8 character at s[i] (1 for a byte that starts no valid sequence).
std::size_t CharAt(std::string_view s, std::size_t i) {
    return Utf8Prefix(s.substr(i), 1).size();
}

// Delivers each character as the keyboard would: single bytes through OnKeyPress, the others whole.
// Typing stops at the character whose handler frees the control.
template <class C>
void DeliverCharacters(C& control, std::string_view text) {
    const detail::TFreeWatch watch(control);
    for (std::size_t i = 0; i < text.size() && !watch.Gone();) {
        const std::size_t n = CharAt(text, i);
        // Length alone is not enough: a stray byte of 0x80 or above also has length 1, and it
        // belongs with the multi-byte characters.
        if (n == 1 && static_cast<unsigned char>(text[i]) < 0x80) {
            char c = text[i];
            TAccess::KeyPress(control, c);
            // KeyPress takes c by reference, so a handler may replace the character, or set it to
            // '\0' to swallow it.
            if (c != '\0' && !watch.Gone()) TAccess::CharAction(control, c);
        } else {
            TAccess::TypeCharacters(control, text.substr(i, n));
        }
        i += n;
    }
}

} // namespace

void Focus(TWinControl& control) {
    detail::Reach(control, "focus");
}

void TypeText(TCustomEdit& edit, std::string_view text) {
    detail::Reach(edit, "type into");
    DeliverCharacters(edit, text);
}

void TypeText(TCustomComboBox& combo, std::string_view text) {
    detail::Reach(combo, "type into");
    DeliverCharacters(combo, text);
}

void ReplaceText(TCustomEdit& edit, std::string_view text) {
    detail::Reach(edit, "paste into");
    // Tested after Reach, so a read-only edit still receives the focus.
    if (edit.GetReadOnly()) return;
    edit.SelectAll();
    TAccess::TypeCharacters(edit, text);
}

void ReplaceText(TCustomComboBox& combo, std::string_view text) {
    detail::Reach(combo, "paste into");
    // With this style the text can only pick an existing item. Text that matches none, or matches
    // the item already selected, changes nothing and triggers no selection.
    if (combo.GetStyle() == csDropDownList) {
        const int i = combo.GetItems()->IndexOf(text);
        if (i >= 0 && i != combo.GetItemIndex()) TAccess::ComboSelect(combo, i);
        return;
    }
    combo.SelectAll();
    TAccess::TypeCharacters(combo, text);
}

void ClearText(TCustomEdit& edit) {
    detail::Reach(edit, "clear");
    edit.SelectAll();
    edit.ClearSelection();
}

void ClearText(TCustomComboBox& combo) {
    detail::Reach(combo, "clear");
    if (combo.GetStyle() == csDropDownList) return;
    combo.SelectAll();
    TAccess::KeyAction(combo, VK_DELETE, {});
}

void SelectItem(TCustomComboBox& combo, int index) {
    detail::Reach(combo, "select an item of");
    // Checked before the list opens, so an index refused with an exception does not leave it
    // dropped down.
    TAccess::CheckItem(combo, index);
    const bool dropsDown = combo.GetStyle() != csSimple;
    if (!dropsDown) {
        TAccess::ComboSelect(combo, index);
        return;
    }
    combo.SetDroppedDown(true);
    // The list closes as the click ends, whatever the handlers do; with the combo box when one frees it.
    const detail::TFreeWatch watch(combo);
    try {
        TAccess::ComboSelect(combo, index);
    } catch (...) {
        // The list is closed on the failing path too, before the handler's exception continues to
        // the caller.
        if (!watch.Gone()) combo.SetDroppedDown(false);
        throw;
    }
    if (!watch.Gone()) combo.SetDroppedDown(false);
}

void SelectItem(TCustomListBox& list, int index) {
    detail::Reach(list, "select an item of");
    TAccess::ListSelect(list, index);
}

void ClickItem(TCustomListBox& list, int index, TShiftState shift) {
    detail::Reach(list, "click an item of");
    TAccess::ListClick(list, index, shift);
}

void Toggle(TCustomCheckBox& checkBox) {
    detail::Reach(checkBox, "toggle");
    TAccess::Toggle(checkBox);
}

void Click(TControl& control) {
    detail::Reach(control, "click");
    TAccess::UserClick(control);
}

void PressKey(TWinControl& control, Word key, TShiftState shift) {
    detail::Reach(control, "press a key in");
    // Each step's handlers may free the control; the key's later steps then do not happen.
    const detail::TFreeWatch watch(control);
    // KeyDown may change or zero this copy. If it turns 'A' into 'B', the later action and
    // character come from 'B', while KeyUp still reports 'A'.
    Word k = key;
    TAccess::KeyDown(control, k, shift);
    if (watch.Gone()) return;
    // The control has first claim on a dialog key through WantsKey; only if it declines is the top
    // parent asked. A key handled there becomes 0, which skips the action and the character but
    // not KeyUp.
    if (k != 0 && detail::IsDialogKey(k) && !control.WantsKey(k, shift)) {
        auto* top = static_cast<TWinControl*>(control.GetTopParent());
        if (TAccess::DialogKey(*top, k, shift)) k = 0;
        if (watch.Gone()) return;
    }
    if (k != 0) {
        TAccess::KeyAction(control, k, shift);
        if (watch.Gone()) return;
        char c = detail::CharOfKey(k, shift);
        if (c != '\0') {
            TAccess::KeyPress(control, c);
            if (watch.Gone()) return;
            if (c != '\0') TAccess::CharAction(control, c);
            if (watch.Gone()) return;
        }
    }
    // Starts again from the key as pressed, since the release happens even when an earlier step
    // consumed it.
    Word up = key;
    TAccess::KeyUp(control, up, shift);
}

} // namespace vcl::input
