/*
 * Drives controls the way a person would, by typing, clicking, choosing items and pressing keys,
 * and checks the resulting state together with the events fired. The fixture puts five controls on
 * one top control and connects them to a single log, so the order of events across controls can be
 * compared. Events are logged as text that often includes the control's state at that moment,
 * which shows whether the state changed before or after the handler ran. Tests clear the log after
 * their setup where only the later events matter.
 */
#include "ControlsTestSupport.h"

#include <vcl/Input.h>
#include <vcl/StdCtrls.h>

namespace input_test {

using namespace vcl;
using controls_test::TEventLog;

// A top control that takes Return as a dialog would (its default button) and records it.
class TDialog : public TWinControl {
    VCL_CLASS(TDialog, TWinControl)
public:
    using TWinControl::TWinControl;
    std::vector<Word> DialogKeys;
    // The key is recorded before the decision, so DialogKeys also shows keys that were offered but
    // not taken. Return is claimed here; other keys get the inherited answer.
    bool DialogKey(Word key, TShiftState shift) override {
        DialogKeys.push_back(key);
        return key == VK_RETURN || TWinControl::DialogKey(key, shift);
    }
};
VCL_PUBLISHED(TDialog)

// A form with one control of each kind, all watched by one log.
class Input : public ::testing::Test {
protected:
    Input() {
        Form.SetName("Form");
        Edit = Add<TEdit>("Edit");
        Combo = Add<TComboBox>("Combo");
        // Tests rely on these words: green and grey share a first letter, and red is reached
        // halfway through typing a longer word.
        Combo->GetItems()->SetCommaText("red,green,blue,grey");
        List = Add<TListBox>("List");
        List->GetItems()->SetCommaText("a,b,c,d");
        Box = Add<TCheckBox>("Box");
        Button = Add<TButton>("Button");
    }
    template <class T>
    T* Add(const char* name) {
        // The form is both owner and parent. As owner it frees the control, so the fixture keeps
        // plain pointers and deletes nothing.
        auto* c = new T(&Form);
        c->SetName(name);
        c->SetParent(&Form);
        Log.Watch(*c);
        return c;
    }
    // Gives one flag per item, so that a comparison also catches items selected by mistake.
    std::vector<bool> Selection() const {
        std::vector<bool> s;
        for (int i = 0; i < List->GetItems()->Count(); ++i) s.push_back(List->GetSelected(i));
        return s;
    }

    TDialog Form{nullptr};
    TEventLog Log;
    TEdit* Edit;
    TComboBox* Combo;
    TListBox* List;
    TCheckBox* Box;
    TButton* Button;
};

// ---------------------------------------------------------------------------------------------------
// Typing

TEST_F(Input, TypeTextChangesOncePerCharacterAfterItsKeyPress) {
    // Typing first moves the focus, hence the leading Enter. The text logged with Change already
    // holds the new character.
    input::TypeText(*Edit, "ab");
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Enter(Edit)", "KeyPress(a)", "Change(Edit:a)",
                                                    "KeyPress(b)", "Change(Edit:ab)"}));
    EXPECT_TRUE(Edit->GetModified());
    EXPECT_TRUE(Edit->Focused());

    // The caret stands where typing left it; an assignment puts it at the end.
    Edit->SetSelStart(1);
    input::TypeText(*Edit, "X");
    // Position 1 lies between a and b, so the X lands there and not at the end.
    EXPECT_EQ(Edit->GetText(), "aXb");
    Edit->SetText("done");
    input::TypeText(*Edit, "!");
    EXPECT_EQ(Edit->GetText(), "done!");
}

TEST_F(Input, AKeyPressHandlerMayChangeOrDropACharacter) {
    Log.DropChar = 'x';
    Log.ReplaceFrom = 'a';
    Log.ReplaceTo = 'A';
    // The a is replaced by A, the x is dropped and the b passes. Only the two that reach the text
    // report a change.
    input::TypeText(*Edit, "axb");
    EXPECT_EQ(Edit->GetText(), "Ab");
    EXPECT_EQ(Log.CountOf("Change"), 2);
}

TEST_F(Input, TypingHonoursReadOnlyMaxLengthAndCharCase) {
    struct TCase {
        const char* Name;
        bool ReadOnly;
        Integer MaxLength;
        TEditCharCase CharCase;
        const char* Start;
        const char* Typed;
        const char* Result;
        int Changes;
    };
    // Changes counts edits that took effect, not keys. In the case that makes room, two deletions
    // and two letters give 4; three backspaces on two characters give 2. In the case about bytes a
    // typed character takes two of them, so a limit of 2 lets four bytes through.
    const TCase cases[] = {
        {"read-only refuses everything", true, 0, ecNormal, "keep", "abc\b", "keep", 0},
        {"max length refuses what does not fit", false, 3, ecNormal, "", "abcde", "abc", 3},
        {"a full edit takes no more", false, 2, ecNormal, "xy", "z", "xy", 0},
        {"deleting makes room", false, 2, ecNormal, "xy", "\b\bzw", "zw", 4},
        {"max length counts characters, not bytes", false, 2, ecNormal, "", "\xC3\xA9\xC3\xA8\xC3\xAA",
         "\xC3\xA9\xC3\xA8", 2},
        {"upper case", false, 0, ecUpperCase, "", "aBc1", "ABC1", 4},
        {"lower case", false, 0, ecLowerCase, "", "AbC", "abc", 3},
        {"backspace deletes and stops at the start", false, 0, ecNormal, "ab", "\b\b\b", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The limits of the previous case are lifted before the start text is assigned, so that it
        // goes in as written. The new limits come after it.
        Edit->SetReadOnly(false);
        Edit->SetMaxLength(0);
        Edit->SetCharCase(ecNormal);
        Edit->SetText(c.Start);
        Edit->SetReadOnly(c.ReadOnly);
        Edit->SetMaxLength(c.MaxLength);
        Edit->SetCharCase(c.CharCase);
        // Cleared last, so that only changes made by typing are counted, not any from the setup.
        Log.Events.clear();
        input::TypeText(*Edit, c.Typed);
        EXPECT_EQ(Edit->GetText(), c.Result);
        EXPECT_EQ(Log.CountOf("Change"), c.Changes);
    }
    // Assigned text is not cut to MaxLength.
    Edit->SetReadOnly(false);
    Edit->SetMaxLength(2);
    Edit->SetText("longer");
    EXPECT_EQ(Edit->GetText(), "longer");
}

TEST_F(Input, ReplaceAndClearReportOneChangeWhenTheTextDiffers) {
    Edit->SetText("old");
    Log.Events.clear();
    input::ReplaceText(*Edit, "new");
    // The text is already the same, so this second call must not report a change.
    input::ReplaceText(*Edit, "new");
    EXPECT_EQ(Log.Only("Change"), std::vector<std::string>{"Change(Edit:new)"});
    EXPECT_EQ(Log.CountOf("KeyPress"), 0); // a paste, not keystrokes

    Edit->SetMaxLength(4);
    Edit->SetCharCase(ecUpperCase); // converts the text: a change of its own
    input::ReplaceText(*Edit, "abcdef");
    // One replacement is converted to upper case and cut to 4 characters, and reports a single
    // change.
    EXPECT_EQ(Edit->GetText(), "ABCD");
    input::ClearText(*Edit);
    // The edit is already empty, so only the first of the two calls appears in the log.
    input::ClearText(*Edit);
    EXPECT_EQ(Edit->GetText(), "");
    EXPECT_EQ(Log.Only("Change"), (std::vector<std::string>{"Change(Edit:new)", "Change(Edit:NEW)",
                                                            "Change(Edit:ABCD)", "Change(Edit:)"}));

    Edit->SetText("fixed");
    Edit->SetReadOnly(true);
    Log.Events.clear();
    input::ReplaceText(*Edit, "other");
    input::ClearText(*Edit);
    // The assignment was converted to upper case but kept its 5 characters in spite of the limit
    // of 4. The two calls after it changed nothing, as the edit is read-only.
    EXPECT_EQ(Edit->GetText(), "FIXED");
    EXPECT_EQ(Log.CountOf("Change"), 0);
}

// ---------------------------------------------------------------------------------------------------
// Combo box

TEST_F(Input, TypingIntoAComboBoxEditsItsTextAndTheSelectionFollows) {
    Combo->SetMaxLength(4);
    input::TypeText(*Combo, "redish");
    EXPECT_EQ(Combo->GetText(), "redi");
    // The index is looked up anew after each character: red matches item 0, and the next letter
    // loses it again. The s and h exceed the limit of 4 and leave no event.
    EXPECT_EQ(Log.Only("Change"), (std::vector<std::string>{"Change(Combo:r@-1)", "Change(Combo:re@-1)",
                                                            "Change(Combo:red@0)", "Change(Combo:redi@-1)"}));
    input::ClearText(*Combo);
    EXPECT_EQ(Combo->GetText(), "");
    input::ReplaceText(*Combo, "Blue");
    // Blue finds the item blue, so the lookup ignores case.
    EXPECT_EQ(Combo->GetItemIndex(), 2);
    EXPECT_EQ(Log.CountOf("Click"), 0); // typing chooses no item
}

TEST_F(Input, ChoosingAnItemSetsTextAndIndexThenClicksAndChanges) {
    input::SelectItem(*Combo, 2);
    // DropDown still sees the empty text and index -1, while Click and Change both see the
    // finished choice. A handler of either can read text and index.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Enter(Combo)", "DropDown(Combo:@-1)",
                                                    "Click(Combo:blue@2)", "Change(Combo:blue@2)"}));
    EXPECT_FALSE(Combo->GetDroppedDown());
    Log.Events.clear();
    input::SelectItem(*Combo, 2); // the same item again is still a choice
    EXPECT_EQ(Log.CountOf("Change"), 1);
    // Four items end at index 3. The bad index is refused before the list opens, so the DropDown
    // count below stays at the one from the repeated choice.
    EXPECT_THROW(input::SelectItem(*Combo, 4), EStringListError);
    EXPECT_EQ(Log.CountOf("DropDown"), 1);

    // A simple combo box shows its list all the time, so there is nothing to drop down.
    Combo->SetStyle(csSimple);
    Log.Events.clear();
    input::SelectItem(*Combo, 0);
    EXPECT_EQ(Log.CountOf("DropDown"), 0);
}

TEST_F(Input, TypingInADropDownListChoosesItemsByTheirFirstLetter) {
    Combo->SetStyle(csDropDownList);
    input::TypeText(*Combo, "g");
    EXPECT_EQ(Combo->GetText(), "green");
    input::TypeText(*Combo, "G"); // the next one with that letter
    EXPECT_EQ(Combo->GetText(), "grey");
    // From grey the search wraps round to green. No item starts with x, so that key changes
    // nothing and the three choices so far make three changes.
    input::TypeText(*Combo, "gx");
    EXPECT_EQ(Combo->GetText(), "green");
    EXPECT_EQ(Log.CountOf("Change"), 3);
    input::ReplaceText(*Combo, "RED");
    EXPECT_EQ(Combo->GetItemIndex(), 0);
    input::ReplaceText(*Combo, "purple"); // no such item: nothing happens
    // This style only shows items from its list, so the text cannot be emptied. The replacement by
    // RED stays the fourth and last change.
    input::ClearText(*Combo);
    EXPECT_EQ(Combo->GetText(), "red");
    EXPECT_EQ(Log.CountOf("Change"), 4);
}

// ---------------------------------------------------------------------------------------------------
// List box

TEST_F(Input, AClickSelectsThenReportsTheClick) {
    input::ClickItem(*List, 2);
    // Clicking the item that is already selected still reports a click.
    input::ClickItem(*List, 2);
    input::SelectItem(*List, 0);
    EXPECT_EQ(Log.Only("Click"),
              (std::vector<std::string>{"Click(List:2)", "Click(List:2)", "Click(List:0)"}));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false, false}));
    // Index 4 is one past the end. It raises an exception before any event, so the count stays at
    // 3.
    EXPECT_THROW(input::ClickItem(*List, 4), EStringListError);
    EXPECT_EQ(Log.CountOf("Click"), 3);
}

TEST_F(Input, ClicksInAMultiSelectListFollowTheModifiers) {
    List->SetMultiSelect(true);
    input::ClickItem(*List, 1);
    input::ClickItem(*List, 3, {ssCtrl});
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false, true}));
    input::ClickItem(*List, 3, {ssCtrl}); // toggles off again
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(List->GetItemIndex(), 3); // the focus stays on the clicked item
    input::ClickItem(*List, 0);
    // Shift selects the range from the last plain click, at 0, to the clicked item, at 2.
    input::ClickItem(*List, 2, {ssShift});
    EXPECT_EQ(Selection(), (std::vector<bool>{true, true, true, false}));
    input::ClickItem(*List, 3); // a plain click selects the item alone
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false, true}));

    List->SetExtendedSelect(false); // every click toggles
    input::ClickItem(*List, 0);
    input::ClickItem(*List, 3);
    // Only item 3 was selected before. The first click turns item 0 on, the second turns item 3
    // off, and neither clears the rest.
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false, false}));
    // All eight clicks are reported, including those that deselect an item.
    EXPECT_EQ(Log.CountOf("Click"), 8);
}

// ---------------------------------------------------------------------------------------------------
// Check box and clicks

TEST_F(Input, ToggleCyclesTheStatesAndReportsEachClick) {
    input::Toggle(*Box);
    input::Toggle(*Box);
    // From here the cycle has three steps: unchecked 0 goes to grayed 2, then to checked 1, then
    // back to 0. Before it only 1 and 0 alternate.
    Box->SetAllowGrayed(true);
    input::Toggle(*Box);
    input::Toggle(*Box);
    input::Click(*Box); // a click on a check box is a toggle
    EXPECT_EQ(Log.Only("Click"), (std::vector<std::string>{"Click(Box:1)", "Click(Box:0)", "Click(Box:2)",
                                                           "Click(Box:1)", "Click(Box:0)"}));
}

TEST_F(Input, ExceptionsFromHandlersReachTheCaller) {
    // This takes the place of the logging handler, so the state is checked on the control and not
    // in the log.
    Box->SetOnClick(TNotifyEvent(&Log, &TEventLog::Fail));
    EXPECT_THROW(input::Toggle(*Box), EInvalidOperation);
    EXPECT_TRUE(Box->GetChecked()); // the state had changed before the handler ran

    Edit->SetOnChange(TNotifyEvent(&Log, &TEventLog::Fail));
    EXPECT_THROW(input::TypeText(*Edit, "abc"), EInvalidOperation);
    EXPECT_EQ(Edit->GetText(), "a"); // typing stops at the failing character

    List->SetOnClick(TNotifyEvent(&Log, &TEventLog::Fail));
    EXPECT_THROW(input::ClickItem(*List, 1), EInvalidOperation);
    // As with the check box, the item was selected before the handler failed, and it is not rolled
    // back.
    EXPECT_EQ(List->GetItemIndex(), 1);

    Combo->SetOnChange(TNotifyEvent(&Log, &TEventLog::Fail));
    EXPECT_THROW(input::SelectItem(*Combo, 1), EInvalidOperation);
    EXPECT_EQ(Combo->GetText(), "green");
    EXPECT_FALSE(Combo->GetDroppedDown()); // the list closes as the click ends, handler or not
}

TEST_F(Input, APersonCannotReachADisabledOrHiddenControl) {
    Edit->SetEnabled(false);
    EXPECT_THROW(input::TypeText(*Edit, "x"), EInvalidOperation);
    Edit->SetEnabled(true);
    // Only the parent is disabled, yet the check box on it cannot be reached either.
    Form.SetEnabled(false);
    EXPECT_THROW(input::Toggle(*Box), EInvalidOperation);
    Form.SetEnabled(true);
    List->SetVisible(false);
    // The wording is checked too, so the exception is caught by hand. FAIL covers the case where
    // none is raised.
    try {
        input::ClickItem(*List, 0);
        FAIL() << "expected EInvalidOperation";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Cannot click an item of List: it is disabled or invisible");
    }
    // The refusals came before any effect: no click was reported, and neither text nor state
    // changed.
    EXPECT_EQ(Log.CountOf("Click"), 0);
    EXPECT_EQ(Edit->GetText(), "");
    EXPECT_FALSE(Box->GetChecked());
}

TEST_F(Input, FocusComesWithTheInputAndAutoSelectOnlyFromTheKeyboard) {
    Edit->SetText("text");
    input::Focus(*Edit);
    EXPECT_EQ(Edit->GetSelLength(), 0); // a click leaves the caret
    input::Toggle(*Box);
    // The bare E picks out both Enter and Exit, so the log shows that the edit is left before the
    // box is entered.
    EXPECT_EQ(Log.Only("E"), (std::vector<std::string>{"Enter(Edit)", "Exit(Edit)", "Enter(Box)"}));
    Edit->SetFocus(); // from code or Tab: AutoSelect selects all
    // The whole text is selected, all 4 characters of it. The focus had moved to the check box, so
    // the edit really receives it again.
    EXPECT_EQ(Edit->GetSelLength(), 4);
    input::TypeText(*Edit, "z"); // typing replaces the selection
    EXPECT_EQ(Edit->GetText(), "z");
}

// ---------------------------------------------------------------------------------------------------
// Keys

TEST_F(Input, PressKeyFiresDownPressUpAndTypesPrintableKeys) {
    input::PressKey(*Edit, 'A');
    // A letter key types lower case unless Shift is held. KeyDown and KeyUp log the key's code,
    // here 66, and KeyPress logs the character.
    input::PressKey(*Edit, 'B', {ssShift});
    input::PressKey(*Edit, '7');
    EXPECT_EQ(Edit->GetText(), "aB7");
    EXPECT_EQ(Log.Events, (std::vector<std::string>{
                              "Enter(Edit)", "KeyDown(65)", "KeyPress(a)", "Change(Edit:a)", "KeyUp(65)",
                              "KeyDown(66)", "KeyPress(B)", "Change(Edit:aB)", "KeyUp(66)", "KeyDown(55)",
                              "KeyPress(7)", "Change(Edit:aB7)", "KeyUp(55)"}));
    input::PressKey(*Edit, VK_HOME);
    input::PressKey(*Edit, VK_DELETE);
    input::PressKey(*Edit, VK_END);
    input::PressKey(*Edit, VK_BACK);
    input::PressKey(*Edit, 'C', {ssCtrl}); // no character with Ctrl
    // Home and Delete turn aB7 into B7, End and Backspace remove the 7, and Ctrl+C adds nothing.
    EXPECT_EQ(Edit->GetText(), "B");

    // A key consumed in OnKeyDown goes no further, but its release is still reported.
    Log.Events.clear();
    // The log consumes this key in its key-down handler, so neither KeyPress nor Change may
    // follow.
    Log.SwallowKey = 'Q';
    input::PressKey(*Edit, 'Q');
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"KeyDown(81)", "KeyUp(81)"}));
    EXPECT_EQ(Edit->GetText(), "B");
}

TEST_F(Input, DialogKeysGoToTheTopControlUnlessTheControlWantsThem) {
    input::PressKey(*Edit, VK_RETURN);
    EXPECT_EQ(Form.DialogKeys, std::vector<Word>{VK_RETURN});
    EXPECT_EQ(Log.CountOf("KeyPress"), 0); // consumed by the dialog before it became a character

    input::PressKey(*Edit, VK_ESCAPE); // offered, not taken: it becomes #27, which an edit ignores
    EXPECT_EQ(Form.DialogKeys, (std::vector<Word>{VK_RETURN, VK_ESCAPE}));
    EXPECT_EQ(Log.Only("KeyPress"), std::vector<std::string>{"KeyPress(27)"});

    input::PressKey(*Edit, VK_LEFT);     // an edit wants its arrows
    input::PressKey(*Button, VK_RETURN); // a focused button takes Return itself and clicks
    // Still the two keys from before: neither the edit's Left nor the button's Return was offered
    // to the form.
    EXPECT_EQ(Form.DialogKeys.size(), 2u);
    EXPECT_EQ(Log.Only("Click"), std::vector<std::string>{"Click(Button)"});
    input::PressKey(*Button, VK_SPACE);
    EXPECT_EQ(Log.CountOf("Click"), 2);
}

TEST_F(Input, KeysMoveAListsSelectionAndToggleACheckBox) {
    input::PressKey(*List, VK_DOWN);
    input::PressKey(*List, VK_DOWN);
    input::PressKey(*List, VK_END);
    input::PressKey(*List, VK_DOWN); // already at the end: nothing to report
    input::PressKey(*List, VK_UP);
    // Nothing is selected at first, so Down goes to 0 and then to 1. End goes to 3, the second
    // Down stays there silently, and Up goes to 2.
    EXPECT_EQ(Log.Only("Click"),
              (std::vector<std::string>{"Click(List:0)", "Click(List:1)", "Click(List:3)", "Click(List:2)"}));
    input::PressKey(*Box, VK_SPACE);
    EXPECT_TRUE(Box->GetChecked());
    input::PressKey(*Combo, VK_DOWN);
    // Down in a combo box without a choice takes the first item and reports the change, with the
    // list closed.
    EXPECT_EQ(Combo->GetText(), "red");
    EXPECT_EQ(Log.Only("Change"), std::vector<std::string>{"Change(Combo:red@0)"});
}

} // namespace input_test
