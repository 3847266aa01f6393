/*
 * Exercises menu trees, shortcut texts and actions, both built in code and read from form text.
 * The form tests go full circle: they read a form, check the live components, write it back as
 * text and hand the result to a round-trip check. The fixtures build their components under a
 * common Root, and handlers write into an event log, so a test can tell whether a click reached
 * the item's handler, the action's, or neither. Actions sit between the two halves: a change to an
 * action shows on the menu item or button linked to it, and a click on that client runs the
 * action.
 */
#include "ControlsTestSupport.h"
#include "CorpusForms.h"

#include <vcl/ActnList.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/Menus.h>

namespace menus_test {

using namespace vcl;
using controls_test::TEventLog;
using corpus_forms::CorpusFileWith;
using corpus_forms::ReadCorpusForm;
using corpus_forms::ReadForm;

// Menu trees as a line of captions: "File(Open,-,Exit)".
std::string Tree(const TMenuItem& item) {
    // The item's own caption is left out, so the invisible root of a menu can be passed in
    // directly. Brackets appear just for items with children; a separator shows as its caption
    // "-", and an item without children gives an empty string.
    std::string s;
    for (int i = 0; i < item.Count(); ++i) {
        const TMenuItem* child = item.Items(i);
        if (i > 0) s += ",";
        s += child->GetCaption();
        if (child->Count() > 0) s += "(" + Tree(*child) + ")";
    }
    return s;
}

TEST(MainMenu, ACorpusFormShowsItsMenuTreeAndWritesItBack) {
    auto r = ReadCorpusForm(CorpusFileWith({"object fDevises: TfDevises"}));
    auto* menu = r.As<TMainMenu>("mMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(r.Form->GetMenu(), menu);
    EXPECT_EQ(
        Tree(*menu->GetItems()),
        "Fichier(Mise-à-jour,Quitter),Options(Tri des données dans les tableaux(Défaut,Devise,Monnaie,Pays),"
        "Limiter la sélection aux devises \"principales\",-,Montrer la console lors de la mise-à-jour),"
        "Aide(Aide,Info)");
    EXPECT_TRUE(r.As<TMenuItem>("mOptionsSortDefault")->GetChecked());
    EXPECT_FALSE(r.As<TMenuItem>("mOptionsSortDevise")->GetChecked());
    EXPECT_TRUE(r.As<TMenuItem>("MenuItem2")->IsLine());
    // Nothing of the menu itself was stepped over but its handlers (the form has no such methods) and
    // the designer's lower-case position of a non-visual component.
    for (const auto& p : r.ProblemsOf("fDevises.m")) {
        // Each problem reported for a name starting with "fDevises.m" must be one of these three
        // kinds; a menu property the reader doesn't know would fail here.
        SCOPED_TRACE(p);
        EXPECT_TRUE(p.find("is not a published method") != std::string::npos ||
                    p.find("has no property left") != std::string::npos ||
                    p.find("has no property top") != std::string::npos);
    }
    // Indentation grows by two spaces a level, which pins the nesting: mOptions is at 4 inside the
    // menu at 2, and the Checked line of "Défaut", two items further down, is at 10.
    const std::string text = WriteComponentToText(r.Form.get());
    EXPECT_NE(text.find("  Menu = mMenu\n"), std::string::npos);
    EXPECT_NE(text.find("    object mOptions: TMenuItem\n      Caption = 'Options'\n"), std::string::npos);
    // The literal is split because a hex escape takes in as many hex digits as follow: unsplit,
    // the "fa" of "faut" would become part of \xA9.
    EXPECT_NE(text.find("Caption = 'D\xC3\xA9"
                        "faut'\n          Checked = True\n"),
              std::string::npos);
    corpus_forms::ExpectStableRoundTrip(r);
}

TEST(MainMenu, TheFormForgetsAFreedMenu) {
    TForm form(nullptr);
    // The menu has no owner, so the test deletes it itself while the form still refers to it. The
    // form must then drop its pointer instead of keeping a dangling one.
    auto* menu = new TMainMenu(nullptr);
    form.SetMenu(menu);
    delete menu;
    EXPECT_EQ(form.GetMenu(), nullptr);
}

// A menu with one item, File, holding four radio items: Left, Center and Right in group 1, Other
// in group 2. Root is declared first because the member initialisers below pass its address as
// owner, and they run in declaration order before the constructor body links the tree.
class MenuTree : public ::testing::Test {
protected:
    MenuTree() {
        File->SetCaption("File");
        Menu->GetItems()->Add(File);
        for (TMenuItem* item : {Left, Center, Right}) {
            item->SetRadioItem(true);
            item->SetGroupIndex(1);
            File->Add(item);
        }
        Other->SetRadioItem(true);
        Other->SetGroupIndex(2);
        File->Add(Other);
    }
    TComponent Root{nullptr};
    TMainMenu* Menu = new TMainMenu(&Root);
    TMenuItem* File = new TMenuItem(&Root);
    TMenuItem* Left = new TMenuItem(&Root);
    TMenuItem* Center = new TMenuItem(&Root);
    TMenuItem* Right = new TMenuItem(&Root);
    TMenuItem* Other = new TMenuItem(&Root);
};

TEST_F(MenuTree, CheckingARadioItemUnchecksItsGroupUnderTheSameParentOnly) {
    Other->SetChecked(true);
    // Left is checked first so that checking Center has a mark to take away; Other, checked before
    // both, must keep its own through the two changes.
    Left->SetChecked(true);
    Center->SetChecked(true);
    EXPECT_FALSE(Left->GetChecked());
    EXPECT_TRUE(Center->GetChecked());
    EXPECT_TRUE(Other->GetChecked()); // another group
    // Joining the group checked takes the mark from the others.
    Other->SetGroupIndex(1);
    EXPECT_TRUE(Other->GetChecked());
    EXPECT_FALSE(Center->GetChecked());
    // A plain item of the same group is no radio item.
    auto* plain = new TMenuItem(&Root);
    plain->SetGroupIndex(1);
    plain->SetChecked(true);
    // The item is already checked when it joins File, so this Add is the moment at which it could
    // wrongly take the mark from Other.
    File->Add(plain);
    EXPECT_TRUE(Other->GetChecked());
}

TEST_F(MenuTree, ListenersHearEveryChangeOfTheTreeUntilTheyLeave) {
    std::vector<std::string> heard;
    // The listener gets the item that changed; a null item would be logged as "menu".
    const int id =
        Menu->AddListener([&](TMenuItem* item) { heard.push_back(item ? item->GetCaption() : "menu"); });
    Left->SetCaption("Left");
    Left->SetCaption("Left"); // unchanged: nothing
    auto* extra = new TMenuItem(&Root);
    // Not heard, as extra isn't in the tree yet. Adding and deleting it are both reported for its
    // parent Left, not for extra itself.
    extra->SetCaption("Extra");
    Left->Add(extra);
    Right->SetEnabled(false);
    delete extra; // leaves its parent
    // In order: the caption of Left, extra added under Left, Right disabled (its caption is still
    // empty, hence ""), and extra removed from Left.
    EXPECT_EQ(heard, (std::vector<std::string>{"Left", "Left", "", "Left"}));
    // The lambda holds heard by reference and the menu outlives this local, so the listener has to
    // leave before the test ends.
    Menu->RemoveListener(id);
    Left->SetCaption("L");
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(MenuTree, ChoosingAnItemNeedsItAndItsParentsEnabledAndVisible) {
    TEventLog log;
    Center->SetOnClick(TNotifyEvent(&log, &TEventLog::Click));
    Center->SetAutoCheck(true);
    // Center starts unchecked, so AutoCheck turns it on as part of the choice, and the handler
    // runs once.
    input::ChooseMenuItem(*Center);
    EXPECT_TRUE(Center->GetChecked());
    EXPECT_EQ(log.CountOf("Click"), 1);
    File->SetEnabled(false);
    EXPECT_THROW(input::ChooseMenuItem(*Center), EInvalidOperation);
    // Enabled again so that the next refusal can come from the hidden item alone. The count at the
    // end shows that neither refused choice reached the handler.
    File->SetEnabled(true);
    Center->SetVisible(false);
    EXPECT_THROW(input::ChooseMenuItem(*Center), EInvalidOperation);
    EXPECT_EQ(log.CountOf("Click"), 1);
}

TEST(ShortCuts, TextAndBackAgree) {
    // A shortcut is a key code with modifier bits on top: 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
    // Ctrl+S is 0x4000 + 0x53 = 0x4053, or 16467 in a form file. Function keys are numbered in
    // sequence, so VK_F1 + 4 is F5.
    const struct {
        TShortCut Key;
        const char* Text;
    } cases[] = {
        {0x4000 | 'S', "Ctrl+S"}, {0x2000 | VK_DELETE, "Shift+Del"},
        {VK_F1 + 4, "F5"},        {0x8000 | 0x4000 | VK_RETURN, "Ctrl+Alt+Enter"},
        {0x4000 | '0', "Ctrl+0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ShortCutToText(c.Key), c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.Key);
    }
    // An unknown key name makes the whole text 0, with no Ctrl bit left over, and 0 in turn gives
    // an empty text.
    EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), 0);
    EXPECT_EQ(ShortCutToText(0), "");
}

// ---------------------------------------------------------------------------------------------------
// Actions

class Actions : public ::testing::Test {
protected:
    Actions() {
        Open->SetName("FileOpen");
        Open->SetActionList(List);
        Open->SetCaption("&Open");
        Open->SetHint("Opens a file");
        Open->SetShortCut(TextToShortCut("Ctrl+O"));
        Open->SetOnExecute(TNotifyEvent(&Log, &TEventLog::Click));
    }
    // Log is declared before Root and so destroyed after it, which keeps the target of Open's
    // handler alive for as long as the action.
    TEventLog Log;
    TComponent Root{nullptr};
    TActionList* List = new TActionList(&Root);
    TAction* Open = new TAction(&Root);
};

TEST_F(Actions, AMenuItemShowsItsActionAndRunsItWhenChosen) {
    auto* item = new TMenuItem(&Root);
    item->SetAction(Open);
    EXPECT_EQ(item->GetCaption(), "&Open");
    EXPECT_EQ(item->GetHint(), "Opens a file");
    EXPECT_EQ(item->GetShortCut(), TextToShortCut("Ctrl+O"));
    // Both changes are made on the action after linking, so the item has to follow its action and
    // not just copy the values once.
    Open->SetEnabled(false);
    Open->SetCaption("Open...");
    EXPECT_FALSE(item->GetEnabled());
    EXPECT_EQ(item->GetCaption(), "Open...");
    item->Click(); // a disabled action does not run
    Open->SetEnabled(true);
    item->Click();
    EXPECT_EQ(Log.CountOf("Click"), 1);
    // A handler of its own wins over the action.
    TEventLog own;
    item->SetOnClick(TNotifyEvent(&own, &TEventLog::Click));
    item->Click();
    EXPECT_EQ(own.Events.size(), 1u);
    EXPECT_EQ(Log.Events.size(), 1u);
    // Deleting the action must clear the link in the item, which lives on under Root.
    delete Open;
    EXPECT_EQ(item->GetAction(), nullptr);
}

TEST_F(Actions, AButtonTakesCaptionEnabledHintAndClickFromItsAction) {
    auto* button = new TButton(&Root);
    button->SetName("Button1");
    button->SetAction(Open);
    EXPECT_EQ(button->GetCaption(), "&Open");
    EXPECT_EQ(button->GetHint(), "Opens a file");
    Open->SetVisible(false);
    EXPECT_FALSE(button->GetVisible());
    Open->SetVisible(true);
    // The button has no OnClick of its own, so the click goes through the action to its OnExecute
    // and ends up in Log.
    input::Click(*button);
    EXPECT_EQ(Log.CountOf("Click"), 1);
}

TEST_F(Actions, CheckedActionsOfAGroupExcludeEachOtherAndAutoCheckToggles) {
    auto* a = new TAction(&Root);
    auto* b = new TAction(&Root);
    for (TAction* x : {a, b}) {
        x->SetActionList(List);
        x->SetGroupIndex(3);
    }
    a->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->GetChecked());
    auto* item = new TMenuItem(&Root);
    item->SetAction(a);
    a->SetAutoCheck(true);
    // After the group check a is off and b is on. The click toggles a on, which switches b off,
    // and the item mirrors its action; no OnExecute handler is needed for this.
    item->Click();
    EXPECT_TRUE(a->GetChecked());
    EXPECT_TRUE(item->GetChecked());
    EXPECT_FALSE(b->GetChecked());
}

TEST_F(Actions, TheListMayTakeAnExecuteFirst) {
    struct THandler : TComponent {
        using TComponent::TComponent;
        void Take(TBasicAction*, bool& handled) { handled = true; }
    } handler(nullptr);
    List->SetOnExecute(TActionEvent(&handler, &THandler::Take));
    // Setting handled to true ends the execution at the list: Execute still reports success, but
    // Open's own handler isn't run.
    EXPECT_TRUE(Open->Execute());
    EXPECT_TRUE(Log.Events.empty());
}

TEST(ActionsInForms, AClientStoresOnlyWhatDiffersFromItsActionAndKeepsItsOwnValuesOnReading) {
    // Save1 takes everything from the action, while SaveAs1 has a caption of its own that linking
    // must not overwrite.
    const char* text = "object Form1: TForm\n"
                       "  object ActionList1: TActionList\n"
                       "    object FileSave: TAction\n"
                       "      Category = 'File'\n"
                       "      Caption = '&Save'\n"
                       "      Hint = 'Saves'\n"
                       "      ShortCut = 16467\n"
                       "    end\n"
                       "  end\n"
                       "  object MainMenu1: TMainMenu\n"
                       "    object Save1: TMenuItem\n"
                       "      Action = FileSave\n"
                       "    end\n"
                       "    object SaveAs1: TMenuItem\n"
                       "      Action = FileSave\n"
                       "      Caption = 'Save &as...'\n"
                       "    end\n"
                       "  end\n"
                       "end\n";
    auto r = ReadForm(text);
    EXPECT_TRUE(r.Problems.empty());
    auto* save = r.As<TAction>("FileSave");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetActionList(), r.Find("ActionList1"));
    EXPECT_EQ(save->GetCategory(), "File");
    EXPECT_EQ(r.As<TMenuItem>("Save1")->GetCaption(), "&Save");
    EXPECT_EQ(r.As<TMenuItem>("Save1")->GetShortCut(), 16467);
    EXPECT_EQ(r.As<TMenuItem>("SaveAs1")->GetCaption(), "Save &as...");
    EXPECT_EQ(r.As<TMenuItem>("SaveAs1")->GetHint(), "Saves");
    const std::string written = WriteComponentToText(r.Form.get());
    // The end directly after Action proves that caption, hint and shortcut were left out as equal
    // to the action's. SaveAs1 below adds just its differing caption.
    EXPECT_NE(written.find("    object Save1: TMenuItem\n      Action = FileSave\n    end\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("      Action = FileSave\n      Caption = 'Save &as...'\n    end\n"),
              std::string::npos)
        << written;
    corpus_forms::ExpectStableRoundTrip(r);
}

TEST(ActionsInForms, ACorpusActionListReadsEveryActionWithItsAttributes) {
    auto r = ReadCorpusForm(CorpusFileWith({"inherited UnitTestWindow: TUnitTestWindow"}));
    std::vector<TAction*> actions;
    for (TComponent* c : r.Form->ComponentList())
        if (auto* a = dynamic_cast<TAction*>(c)) actions.push_back(a);
    // Without this, a form that yielded no actions would pass, since the loop below would have
    // nothing to check.
    ASSERT_FALSE(actions.empty());
    for (TAction* a : actions) {
        SCOPED_TRACE(a->GetName());
        EXPECT_NE(a->GetActionList(), nullptr);
        EXPECT_FALSE(a->GetCaption().empty());
    }
    // Other problems are tolerated in this form; the test fails just for a property that TAction
    // lacks.
    for (const auto& p : r.Problems)
        EXPECT_EQ(p.Message.find("TAction has no property"), std::string::npos) << p.Message;
    corpus_forms::ExpectStableRoundTrip(r);
}

} // namespace menus_test
