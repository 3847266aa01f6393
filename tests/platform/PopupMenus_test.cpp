// Popup menus: which control's menu a person's right click shows, what shows first, and what a choice
// of an item does (headless widgetset).
#include "CorpusForms.h"

#include <gtest/gtest.h>

#include <vcl/ActnList.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/Menus.h>
#include <vcl/StdCtrls.h>

#include <headless/HeadlessWidgetSet.h>

#include <string>
#include <vector>

namespace popup_menus_test {

using namespace vcl;
using corpus_forms::ReadForm;
using corpus_forms::TReadForm;

// What the menus' handlers saw, in order: "Popup(PanelMenu by Panel1)", "Click(Copy1)".
class TRecorder : public TComponent {
public:
    TRecorder() : TComponent(nullptr) {}
    std::vector<std::string> Events;
    void Popup(TObject* sender) {
        auto* menu = static_cast<TPopupMenu*>(sender);
        const TComponent* by = menu->GetPopupComponent();
        Events.push_back("Popup(" + menu->GetName() + " by " + (by ? by->GetName() : "nil") + ")");
        if (DisableOnPopup != nullptr) DisableOnPopup->SetEnabled(false);
    }
    void Click(TObject* sender) {
        Events.push_back("Click(" + static_cast<TComponent*>(sender)->GetName() + ")");
    }
    TMenuItem* DisableOnPopup = nullptr;
};

constexpr const char* FormText = R"(object Form1: TForm
  Left = 100
  Top = 50
  Width = 300
  Height = 200
  PopupMenu = FormMenu
  object Panel1: TPanel
    Left = 10
    Top = 20
    Width = 200
    Height = 120
    PopupMenu = PanelMenu
    object Edit1: TEdit
      Left = 8
      Top = 8
      Width = 100
      Height = 21
    end
    object Button1: TButton
      Left = 8
      Top = 40
      Width = 75
      Height = 25
      PopupMenu = QuietMenu
    end
    object CheckBox1: TCheckBox
      Left = 8
      Top = 70
      Width = 90
      Height = 17
      Enabled = False
      PopupMenu = QuietMenu
    end
  end
  object Label1: TLabel
    Left = 220
    Top = 20
    Width = 40
    Height = 13
    Caption = 'Label1'
  end
  object FormMenu: TPopupMenu
    object Refresh1: TMenuItem
      Caption = '&Refresh'
    end
  end
  object PanelMenu: TPopupMenu
    object Copy1: TMenuItem
      Caption = '&Copy'
      ShortCut = 16451
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object View1: TMenuItem
      Caption = '&View'
      object Large1: TMenuItem
        Caption = 'Large'
        AutoCheck = True
        RadioItem = True
      end
    end
    object Run1: TMenuItem
      Action = RunAction
    end
  end
  object QuietMenu: TPopupMenu
    AutoPopup = False
    object Quiet1: TMenuItem
      Caption = 'Quiet'
    end
  end
  object ActionList1: TActionList
    object RunAction: TAction
      Caption = 'Run'
    end
  end
end
)";

class PopupMenus : public ::testing::Test {
protected:
    PopupMenus() {
        SetWidgetSet(&WidgetSet);
        EXPECT_TRUE(Read.Problems.empty()) << Read.Problems.front().Message;
        for (const char* name : {"FormMenu", "PanelMenu", "QuietMenu"})
            Read.As<TPopupMenu>(name)->SetOnPopup(TNotifyEvent(&Log, &TRecorder::Popup));
        for (const char* name : {"Refresh1", "Copy1", "Large1", "Quiet1"})
            Read.As<TMenuItem>(name)->SetOnClick(TNotifyEvent(&Log, &TRecorder::Click));
        Read.As<TAction>("RunAction")->SetOnExecute(TNotifyEvent(&Log, &TRecorder::Click));
        Read.Form->Show();
    }
    ~PopupMenus() override {
        Read.Form.reset();
        SetWidgetSet(nullptr);
    }
    TControl& Control(const std::string& name) const {
        return name == Read.Form->GetName() ? *Read.Form : *Read.As<TControl>(name);
    }
    TMenuItem& Item(const char* name) const { return *Read.As<TMenuItem>(name); }

    headless::THeadlessWidgetSet WidgetSet;
    TRecorder Log;
    TReadForm Read = ReadForm(FormText);
};

TEST_F(PopupMenus, ARightClickShowsTheMenuOfTheControlOrOfTheNearestParentThatHasOne) {
    struct TCase {
        const char* clicked;
        const char* shown; // "" for none
        const char* by;
    };
    const TCase cases[] = {
        {"Panel1", "PanelMenu", "Panel1"},    {"Edit1", "PanelMenu", "Panel1"}, // no menu of its own
        {"Button1", "PanelMenu", "Panel1"},   // its menu does not pop up by itself
        {"CheckBox1", "PanelMenu", "Panel1"}, // disabled: the click lands on the parent
        {"Label1", "FormMenu", "Form1"},      {"Form1", "FormMenu", "Form1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.clicked);
        Log.Events.clear();
        WidgetSet.UserDismissesPopup();
        TPopupMenu* shown = input::ContextPopup(Control(c.clicked), 130, 90);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetName(), c.shown);
        EXPECT_EQ(WidgetSet.ShownPopup(), shown);
        EXPECT_EQ(WidgetSet.PopupPoint(), Point(130, 90));
        // OnPopup comes first and already knows the control.
        EXPECT_EQ(Log.Events,
                  (std::vector<std::string>{"Popup(" + std::string(c.shown) + " by " + c.by + ")"}));
        EXPECT_EQ(shown->GetPopupComponent()->GetName(), c.by);
    }
    EXPECT_EQ(WidgetSet.Log().back(), "Popup=FormMenu at 130,90");
}

TEST_F(PopupMenus, NoMenuShowsWhereNoneWouldPopUpByItself) {
    // A control alone whose only menu has AutoPopup off.
    TButton alone(nullptr);
    alone.SetPopupMenu(Read.As<TPopupMenu>("QuietMenu"));
    alone.HandleNeeded();
    EXPECT_EQ(input::ContextPopup(alone, 1, 1), nullptr);
    // At design time a right click is the designer's, also on what is hidden at run time.
    Read.Form->SetDesigning(true);
    EXPECT_EQ(input::ContextPopup(Control("Edit1"), 1, 1), nullptr);
    Control("Edit1").Hide();
    EXPECT_EQ(input::ContextPopup(Control("Edit1"), 1, 1), nullptr);
    Control("Edit1").Show();
    EXPECT_EQ(WidgetSet.ShownPopup(), nullptr);
    EXPECT_EQ(WidgetSet.PopupCount(), 0);
    EXPECT_TRUE(Log.Events.empty());
    // A person cannot click what is not showing.
    Read.Form->SetDesigning(false);
    Control("Panel1").Hide();
    EXPECT_THROW(input::ContextPopup(Control("Edit1"), 1, 1), EInvalidOperation);
    EXPECT_EQ(WidgetSet.PopupCount(), 0);
}

TEST_F(PopupMenus, TheContextMenuKeyShowsItAtTheControlsCorner) {
    TPopupMenu* shown = input::ContextPopup(Control("Edit1"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetName(), "PanelMenu");
    // The form's place on the screen, the panel's in the form, the edit's in the panel.
    EXPECT_EQ(WidgetSet.PopupPoint(), Point(100 + 10 + 8, 50 + 20 + 8));
}

TEST_F(PopupMenus, AChosenItemRunsItsClickAsInAMainMenuAndTheMenuCloses) {
    input::ContextPopup(Control("Edit1"), 5, 5);
    WidgetSet.UserChoosesPopupItem(Item("Copy1"));
    EXPECT_EQ(WidgetSet.ShownPopup(), nullptr);
    // An item of a sub-menu, with its AutoCheck; an item that runs its action.
    input::ContextPopup(Control("Edit1"), 5, 5);
    WidgetSet.UserChoosesPopupItem(Item("Large1"));
    EXPECT_TRUE(Item("Large1").GetChecked());
    input::ContextPopup(Control("Edit1"), 5, 5);
    WidgetSet.UserChoosesPopupItem(Item("Run1"));
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Popup(PanelMenu by Panel1)", "Click(Copy1)",
                                                    "Popup(PanelMenu by Panel1)", "Click(Large1)",
                                                    "Popup(PanelMenu by Panel1)", "Click(RunAction)"}));
    // Only an item of the menu showing, and only while it shows.
    EXPECT_THROW(WidgetSet.UserChoosesPopupItem(Item("Copy1")), EInvalidOperation);
    input::ContextPopup(Control("Edit1"), 5, 5);
    EXPECT_THROW(WidgetSet.UserChoosesPopupItem(Item("Refresh1")), EInvalidOperation);
    EXPECT_EQ(Log.Events.size(), 7u);
}

TEST_F(PopupMenus, PopupFromCodeFiresOnPopupFirstWhichMayChangeTheItems) {
    auto& menu = *Read.As<TPopupMenu>("PanelMenu");
    Log.DisableOnPopup = &Item("Copy1");
    menu.Popup(40, 60);
    EXPECT_EQ(WidgetSet.ShownPopup(), &menu);
    EXPECT_EQ(menu.GetPopupPoint(), Point(40, 60));
    EXPECT_THROW(WidgetSet.UserChoosesPopupItem(Item("Copy1")), EInvalidOperation);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Popup(PanelMenu by nil)"}));
    // A menu freed while it shows is no longer shown.
    menu.Popup(40, 60);
    delete &menu;
    EXPECT_EQ(WidgetSet.ShownPopup(), nullptr);
    EXPECT_EQ(Control("Panel1").GetPopupMenu(), nullptr);
}

} // namespace popup_menus_test
