// The workbench's window driven as a person drives it, with Qt's test events on the offscreen
// platform and the application's manual clock: drop a bound edit from the palette, bind it through
// the Object Inspector's two drop-downs, watch its live value, open the items viewer and cancel it,
// save and open again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include <vcl/ComCtrls.h>
#include <vcl/DsgnIntf.h>
#include <vcl/Input.h>
#include <vcl/Palette.h>
#include <vcl/TypInfo.h>

#include "model/PlatformPalette.h"
#include "qt/Palette.h"
#include "qt/PropertyPane.h"
#include "qt/QtWidgetSet.h"
#include "qt/Surface.h"
#include "qt/Window.h"
#include "workbench/PagesForm.h"

namespace {

using workbench::qt::TWorkbenchWindow;

// Each test starts from a fresh application, host, designer and window, and drives them with Qt
// events sent to real widgets. Where the window would ask or tell a person something, its hooks
// Tell, AskSave and AskFileName answer instead, so no dialog can stall a run. A failed ASSERT
// inside a helper leaves only that helper and the test goes on, which is why tests check the
// outcome of a drop themselves.
class WorkbenchView : public ::testing::Test {
protected:
    // The application, the property editors and the palette are shared by the whole process, so
    // they are cleared before anything registers. The window is built last, when the Qt side, the
    // platform's pages and the package are already in place.
    void SetUp() override {
        vcl::Application->ResetForTests();
        vcl::ResetPropertyEditorsForTests();
        vcl::ResetPaletteForTests();
        FQt = std::make_unique<vcl::TQtApplication>(argc, argv);
        vcl::Application->UseManualClock();
        workbench::RegisterPlatformPages();
        host.Install(VEMLA_PACKAGE_MODULE_FILE);
        designer.NewForm();
        window = std::make_unique<TWorkbenchWindow>(designer, host, VEMLA_PACKAGE_MODULE_FILE);
        // Messages collect in told, so a test can check their wording, or that there were none.
        window->Tell = [this](const std::string& m) { told.push_back(m); };
        // Unsaved changes are dropped by default; the test about closing installs its own answers.
        window->AskSave = [](const std::string&) { return TWorkbenchWindow::TAnswer::Discard; };
        window->show();
        Pump();
    }
    // The order matters: the designer closes its form while the window still exists, then the
    // window goes, and the pump clears its pending events and deletions before FQt is released.
    // The registries are reset last, leaving nothing for the next test.
    void TearDown() override {
        // The path stays empty unless OpenText ran, and then there is nothing to remove.
        if (!dir.empty()) std::filesystem::remove_all(dir);
        designer.Close();
        window.reset();
        Pump();
        FQt.reset();
        // The modal hook may hold references to locals of a test that has already returned, so it
        // must not outlive the test.
        vcl::Application->SetModalHook(nullptr);
        vcl::ResetPropertyEditorsForTests();
        vcl::ResetPaletteForTests();
        vcl::Application->ResetForTests();
    }

    // One handled event can post another, hence several passes. QApplication::processEvents does
    // not carry out deferred deletions, so these are flushed separately afterwards.
    static void Pump() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        vcl::TQtApplication::FlushDeletedWidgets();
    }
    // The clock moves first and the pump follows, so whatever the passing time set off has reached
    // the widgets before the caller looks at them.
    void Advance(std::int64_t ms) {
        vcl::Application->AdvanceTime(ms);
        Pump();
    }

    // A click on the surface at a point of the form, delivered to whatever widget lies on top there.
    void ClickSurface(int x, int y, Qt::KeyboardModifiers modifiers = {}) {
        // The point is in the form widget's coordinates, which include a menu bar if there is one.
        // The search runs from the form's parent, so a sibling lying over the form is found before
        // the form's own children.
        QWidget* form = window->Surface().FormWidget();
        ASSERT_NE(form, nullptr);
        QWidget* host = form->parentWidget();
        const QPoint at = form->mapTo(host, QPoint(x, y));
        QWidget* top = host->childAt(at);
        ASSERT_NE(top, nullptr);
        // QTest expects the position in the receiver's own coordinates, so the point is mapped
        // once more.
        QTest::mouseClick(top, Qt::LeftButton, modifiers, top->mapFrom(host, at));
        Pump();
    }
    // Chooses a class on the palette and clicks where it goes.
    void DropAt(const char* className, int x, int y) {
        // The click on the palette button chooses the class and the click on the surface places
        // it; x and y are passed on to ClickSurface unchanged.
        QToolButton* button = window->Palette().ButtonOf(vcl::GetClass(className));
        ASSERT_NE(button, nullptr) << className;
        QTest::mouseClick(button, Qt::LeftButton);
        ClickSurface(x, y);
    }
    // Picks an entry of the current row's drop-down, as a person does.
    void Pick(const std::string& row, const std::string& entry) {
        // The row belongs to whatever is selected now, so a test must select or drop the component
        // before picking.
        ASSERT_TRUE(window->Inspector().Inspect(row, false)) << row;
        auto* combo = dynamic_cast<QComboBox*>(window->Inspector().CurrentEditor());
        ASSERT_NE(combo, nullptr) << row;
        // findText gives -1 for a text that is not in the list, which the next check reports
        // together with the row.
        const int i = combo->findText(QString::fromStdString(entry));
        ASSERT_GE(i, 0) << entry << " is not offered for " << row;
        combo->setCurrentIndex(i);
        // Setting the index from code does not send activated, which Qt keeps for a choice made by
        // the user, so the test sends it itself.
        emit combo->activated(i);
        Pump();
    }
    // Opens the form text from a file of that name in a folder of this test's own.
    bool OpenText(const std::string& name, const std::string& text) {
        // The folder is made on the first call and shared by later ones; the process id in its
        // name keeps parallel runs apart.
        if (dir.empty()) {
            dir =
                std::filesystem::temp_directory_path() / ("vemla-workbench-view-" + std::to_string(getpid()));
            std::filesystem::create_directories(dir);
        }
        // The stream is a temporary that closes at the end of this statement, so the text is
        // completely on disk before OpenFile reads it.
        std::ofstream(dir / name, std::ios::binary) << text;
        return window->OpenFile((dir / name).string());
    }
    // Gives null both for an unknown name and for a component that is not a control, such as a
    // menu.
    QWidget* WidgetOf(const char* name) {
        auto* c = dynamic_cast<vcl::TControl*>(designer.FindComponent(name));
        return c ? vcl::QtWidgetOf(*c) : nullptr;
    }

    std::filesystem::path dir; // of OpenText's files
    // The argument data are members declared before FQt, so they stay valid for as long as it
    // exists.
    int argc = 1;
    char arg0[16] = "workbench";
    char* argv[2] = {arg0, nullptr};
    std::unique_ptr<vcl::TQtApplication> FQt;
    workbench::TPackageHost host;
    workbench::TDesigner designer;
    // It is built on designer and host, which are declared earlier and so outlive it. Its Tell
    // hook writes to told, which is declared later and would be destroyed first, so TearDown
    // releases the window explicitly.
    std::unique_ptr<TWorkbenchWindow> window;
    std::vector<std::string> told;
};

TEST_F(WorkbenchView, DropABoundEditBindItThroughTheDropDownsAndSeeTheLiveValue) {
    DropAt("TPanel", 16, 16);
    ASSERT_NE(designer.FindComponent("Panel1"), nullptr);
    DropAt("TVemlaEdit", 16, 120);
    ASSERT_NE(designer.FindComponent("VemlaEdit1"), nullptr);
    EXPECT_EQ(designer.Selection().front()->GetName(), "VemlaEdit1");
    auto* line = dynamic_cast<QLineEdit*>(WidgetOf("VemlaEdit1"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());

    // The edit just dropped is the selection, so these rows are its own; the panel was dropped
    // first in order to be there to choose.
    Pick("Component", "Panel1");
    Pick("PropertyName", "Caption");
    Advance(550);
    EXPECT_EQ(line->text(), "Panel1");

    // A width that is no number: the row says why beside it, keeps its value, and no box opens.
    ASSERT_TRUE(window->Inspector().Inspect("Width", false));
    auto* width = dynamic_cast<QLineEdit*>(window->Inspector().CurrentEditor());
    ASSERT_NE(width, nullptr);
    // Kept so that the row can be compared with its value from before the bad entry.
    const QString stored = width->text();
    width->setText("wide");
    // setText alone does not send editingFinished, the signal that stands for a person leaving the
    // field.
    emit width->editingFinished();
    Pump();
    QTreeWidget* rows = window->Inspector().Tree(vcl::TInspectorTab::Properties);
    const QList<QTreeWidgetItem*> found = rows->findItems("Width", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // Column 0 holds the property's name, column 1 its value and column 2 the reason for a
    // refusal.
    EXPECT_FALSE(found.front()->text(2).isEmpty());
    EXPECT_EQ(found.front()->text(1), stored);
    EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);
    EXPECT_TRUE(told.empty());

    // The panel's caption typed into the Inspector; the edit follows within its interval.
    designer.Select(designer.FindComponent("Panel1"));
    Pump();
    ASSERT_TRUE(window->Inspector().Inspect("Caption", false));
    auto* text = dynamic_cast<QLineEdit*>(window->Inspector().CurrentEditor());
    ASSERT_NE(text, nullptr);
    text->setText("Lights");
    emit text->editingFinished();
    Pump();
    Advance(550);
    EXPECT_EQ(line->text(), "Lights");

    // The Bindings view lists it; a double click selects the control.
    QTreeWidget* bindings = window->BindingsView();
    window->ReloadBindings();
    ASSERT_EQ(bindings->topLevelItemCount(), 1);
    EXPECT_EQ(bindings->topLevelItem(0)->text(3), "Lights");
    EXPECT_EQ(bindings->topLevelItem(0)->text(4), "ok");
    // The panel has been selected since its caption was edited, so finding the edit selected
    // afterwards shows that the double click did it.
    emit bindings->itemDoubleClicked(bindings->topLevelItem(0), 0);
    EXPECT_EQ(designer.Selection().front()->GetName(), "VemlaEdit1");
}

TEST_F(WorkbenchView, AClickOnADesignedControlSelectsItAndDoesNotOperateIt) {
    DropAt("TCheckBox", 16, 16);
    DropAt("TButton", 160, 16);
    auto* box = dynamic_cast<QCheckBox*>(WidgetOf("CheckBox1"));
    ASSERT_NE(box, nullptr);
    // The box was dropped at (16, 16), so this point lies 8 pixels right of its corner and 6 below
    // it.
    ClickSurface(24, 22);
    EXPECT_EQ(designer.Selection().front()->GetName(), "CheckBox1");
    EXPECT_FALSE(box->isChecked());
    // The component is checked as well as the widget, since either one could have been toggled
    // alone; ordinal 0 is False.
    EXPECT_EQ(vcl::GetOrdProp(designer.FindComponent("CheckBox1"),
                              vcl::GetPropInfo(designer.FindComponent("CheckBox1"), "Checked")),
              0);
    // Hidden at run time, it stays on the surface to be designed.
    ASSERT_EQ(designer.SetRowValue("Visible", "False"), "");
    Pump();
    EXPECT_TRUE(box->isVisible());
    // With Shift the button joins the selection instead of replacing it, giving two.
    ClickSurface(170, 22, Qt::ShiftModifier);
    EXPECT_EQ(designer.Selection().size(), 2u);

    // Dragging the selection moves both on the grid; Delete removes them.
    QTest::mousePress(window->Surface().Glass(), Qt::LeftButton, {}, QPoint(24, 22));
    QTest::mouseMove(window->Surface().Glass(), QPoint(45, 40));
    QTest::mouseRelease(window->Surface().Glass(), Qt::LeftButton, {}, QPoint(45, 40));
    Pump();
    // The drag goes from x 24 to x 45, which is 21 pixels: 16 + 21 = 37, and the nearest multiple
    // of 8 is 40.
    EXPECT_EQ(dynamic_cast<vcl::TControl*>(designer.FindComponent("CheckBox1"))->GetLeft(), 40);
    QTest::keyClick(window->Surface().Glass(), Qt::Key_Delete);
    EXPECT_EQ(designer.FindComponent("CheckBox1"), nullptr);
    EXPECT_EQ(designer.FindComponent("Button1"), nullptr);
}

// A page control shows its active page on the surface, as at run time (a control that the program
// hides shows there all the same); a click on another tab brings that page forward.
TEST_F(WorkbenchView, APageControlShowsItsActivePageAndAClickOnATabBringsAnotherForward) {
    ASSERT_TRUE(OpenText("pages.form", workbench_test::PagesForm));
    Pump();
    QWidget* first = WidgetOf("First");
    QWidget* second = WidgetOf("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(WidgetOf("FirstButton")->isVisible());
    EXPECT_TRUE(WidgetOf("HiddenButton")->isVisible());
    EXPECT_FALSE(WidgetOf("SecondButton")->isVisible());
    EXPECT_TRUE(WidgetOf("PageOne")->isVisible());
    EXPECT_FALSE(WidgetOf("PageTwo")->isVisible());

    // Only direct children are searched, so a tab bar deeper inside one of the pages cannot be
    // taken by mistake.
    auto* bar = WidgetOf("Pages")->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 2);
    // Tabs count from 0, so this is the second one. Its rectangle is in the bar's coordinates and
    // is mapped to the form's for ClickSurface.
    const QPoint tab = bar->mapTo(window->Surface().FormWidget(), bar->tabRect(1).center());
    ClickSurface(tab.x(), tab.y());
    auto& pages = dynamic_cast<vcl::TPageControl&>(*designer.FindComponent("Pages"));
    EXPECT_EQ(pages.GetActivePage(), designer.FindComponent("Second"));
    // One click does two things: it brings the page forward and selects the page control. The
    // change of page also counts as a modification of the form.
    EXPECT_EQ(designer.Selection().front(), &pages);
    EXPECT_TRUE(designer.Modified());
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(bar->currentIndex(), 1);
    // Mapped only now, after the page has come forward and its button is showing.
    const QPoint button = WidgetOf("SecondButton")->mapTo(window->Surface().FormWidget(), QPoint(20, 10));
    ClickSurface(button.x(), button.y());
    EXPECT_EQ(designer.Selection().front(), designer.FindComponent("SecondButton"));
    // Its event's row is on the other tab of the Inspector: that tab comes forward.
    ASSERT_TRUE(window->Inspector().Inspect("OnClick", false));
    EXPECT_TRUE(window->Inspector().Tree(vcl::TInspectorTab::Events)->isVisible());
    EXPECT_FALSE(window->Inspector().Tree(vcl::TInspectorTab::Properties)->isVisible());
    EXPECT_NE(window->Inspector().CurrentEditor(), nullptr);
}

// A form with a menu bar: its client area, where the controls lie, starts below the bar, and so does
// what the pane takes and draws.
TEST_F(WorkbenchView, OnAFormWithAMenuBarClicksAndDropsLandWhereTheControlsShow) {
    ASSERT_TRUE(OpenText("menu.form", R"(object MenuForm: TForm
  Width = 400
  Height = 300
  Menu = MainMenu1
  object Button1: TButton
    Left = 8
    Top = 0
    Width = 75
    Height = 25
  end
  object MainMenu1: TMainMenu
    object FileItem: TMenuItem
      Caption = '&File'
    end
  end
end
)"));
    Pump();
    QWidget* form = window->Surface().FormWidget();
    QWidget* button = WidgetOf("Button1");
    ASSERT_NE(button, nullptr);
    const int menu = vcl::QtClientOffset(*designer.Form()).y();
    ASSERT_GT(menu, 12); // a click on the middle of the button would miss it, not counting the bar
    // The button's Top is 0 in the client area, so on the form widget it shows exactly one bar
    // height down.
    EXPECT_EQ(button->mapTo(form, QPoint(0, 0)), QPoint(8, menu));
    // Half of 75 by 25, rounded down, is (37, 12).
    const QPoint middle = button->mapTo(form, QPoint(37, 12));
    ClickSurface(middle.x(), middle.y());
    ASSERT_EQ(designer.Selection().size(), 1u);
    EXPECT_EQ(designer.Selection().front(), designer.FindComponent("Button1"));
    DropAt("TPanel", 200, menu + 97);
    auto* panel = dynamic_cast<vcl::TControl*>(designer.FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetTop(), 96); // 97 on the grid of 8
    EXPECT_EQ(WidgetOf("Panel1")->mapTo(form, QPoint(0, 0)), QPoint(200, menu + 96));
    // An item added to the menu shows on its bar.
    auto* bar = form->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().size(), 1);
    designer.NewMenuItem(*designer.FindComponent("MainMenu1"));
    Pump();
    // Looked up again, because the earlier pointer may not survive a change of the menu.
    bar = form->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions().back()->text(), "MenuItem1");
}

TEST_F(WorkbenchView, TheItemsEllipsisOpensTheViewerModallyAndCancelChangesNothing) {
    DropAt("TPanel", 16, 16);
    DropAt("TVemlaListBox", 16, 120);
    Pick("Component", "Panel1");
    Pick("PropertyName", "BevelOuter");
    ASSERT_TRUE(window->Inspector().Inspect("Items", false));
    // The ellipsis button shares a parent cell with the row's editor and is found there by its
    // object name.
    QWidget* cell = window->Inspector().CurrentEditor()->parentWidget();
    auto* ellipsis = cell->findChild<QToolButton*>("Ellipsis");
    ASSERT_NE(ellipsis, nullptr);

    std::vector<std::string> shown;
    // Starts false, so the test also fails if the hook is never called.
    bool visible = false;
    // The hook runs while the dialog is open. It only records what it sees and then clicks BitBtn1
    // to end the dialog; the checks wait until the mouse click below has returned.
    vcl::Application->SetModalHook([&](vcl::TComponent* dialog) {
        auto* form = static_cast<vcl::TCustomForm*>(dialog);
        visible = vcl::QtWidgetOf(*form) != nullptr && vcl::QtWidgetOf(*form)->isVisible();
        auto* list = dynamic_cast<vcl::TCustomListBox*>(form->FindComponent("lbItems"));
        if (list) shown = list->GetItems()->ToVector();
        vcl::input::Click(*static_cast<vcl::TControl*>(form->FindComponent("BitBtn1")));
    });
    // Comparing the whole form text catches a change to any stored property, not just to Items.
    const std::string before = designer.FormText();
    QTest::mouseClick(ellipsis, Qt::LeftButton);
    Pump();
    EXPECT_TRUE(visible);
    EXPECT_EQ(shown, (std::vector<std::string>{"bvLowered", "bvNone", "bvRaised", "bvSpace"}));
    EXPECT_EQ(designer.FormText(), before);
    EXPECT_TRUE(told.empty());
}

TEST_F(WorkbenchView, SavedAndOpenedAgainTheFormComesBackOnTheSurface) {
    DropAt("TPanel", 16, 16);
    DropAt("TVemlaEdit", 16, 120);
    Pick("Component", "Panel1");
    Pick("PropertyName", "Caption");
    const auto dir =
        std::filesystem::temp_directory_path() / ("vemla-workbench-view-" + std::to_string(getpid()));
    // This dir is a local that hides the fixture's member, so TearDown does not remove it; the
    // last line of the test does.
    std::filesystem::create_directory(dir);
    const auto path = (dir / "saved.form").string();
    window->AskFileName = [&](bool) { return path; };
    EXPECT_TRUE(window->Save());
    EXPECT_FALSE(designer.Modified());
    EXPECT_EQ(window->windowTitle().toStdString(), "Form1 - saved.form");

    window->New();
    Pump();
    // Shows that the new form is empty, so the edit found later can only have come from the file.
    EXPECT_EQ(designer.FindComponent("VemlaEdit1"), nullptr);
    EXPECT_TRUE(window->OpenFile(path));
    Pump();
    auto* line = dynamic_cast<QLineEdit*>(WidgetOf("VemlaEdit1"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->window(), window.get()); // on the surface, not a window of its own
    // The value appears only if the link to Panel1 was saved and found again on loading.
    Advance(550);
    EXPECT_EQ(line->text(), "Panel1");
    EXPECT_EQ(window->Surface().FormWidget(), vcl::QtWidgetOf(*designer.Form()));

    EXPECT_FALSE(window->OpenFile(path + ".missing"));
    // A count of exactly one also shows that saving, the new form and the first opening reported
    // nothing.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told.front().find(".missing"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST_F(WorkbenchView, ClipboardCarriesFormTextRemovalIsRefusedAndClosingAsksToSave) {
    DropAt("TPanel", 16, 16);
    window->Copy();
    const std::string text = QApplication::clipboard()->text().toStdString();
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("object Panel1: TPanel\n", 0), 0u) << text;
    // The dropped panel is still selected; selecting the form makes the form the place to paste
    // into.
    designer.Select(designer.Form());
    window->Paste();
    EXPECT_NE(designer.FindComponent("Panel2"), nullptr);

    DropAt("TVemlaEdit", 16, 120);
    // The refused removal must leave the palette as it was, so its count is taken beforehand.
    const int pages = window->Palette().count();
    window->RemovePackage();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told.front().find("Form1 uses TVemlaEdit (VemlaEdit1)"), std::string::npos) << told.front();
    EXPECT_EQ(window->Palette().count(), pages);
    EXPECT_TRUE(host.Installed());

    int asked = 0;
    window->AskSave = [&](const std::string& name) {
        ++asked;
        EXPECT_EQ(name, "Form1");
        return TWorkbenchWindow::TAnswer::Cancel;
    };
    EXPECT_TRUE(designer.Modified());
    // close gives false when the window declines the close event, here because the answer was
    // Cancel.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window->isVisible());
    window->AskSave = [&](const std::string&) {
        ++asked;
        return TWorkbenchWindow::TAnswer::Discard;
    };
    EXPECT_TRUE(window->close());
    // The counter runs across both attempts: one question for each.
    EXPECT_EQ(asked, 2);
}

TEST_F(WorkbenchView, F9RunsTheFormInAWindowOfItsOwnAndClosingItReturnsToTheDesign) {
    DropAt("TPanel", 16, 16);
    DropAt("TVemlaEdit", 16, 120);
    Pick("Component", "Panel1");
    Pick("PropertyName", "Caption");
    Advance(550);
    // Taken once the binding has settled, so that any later difference would come from the run.
    const std::string before = designer.FormText();
    QTest::keyClick(window.get(), Qt::Key_F9);
    Pump();
    vcl::TCustomForm* running = designer.Running();
    ASSERT_NE(running, nullptr);
    QWidget* runWindow = vcl::QtWidgetOf(*running);
    ASSERT_NE(runWindow, nullptr);
    EXPECT_TRUE(runWindow->isWindow());
    EXPECT_TRUE(runWindow->isVisible());
    auto* edit = dynamic_cast<vcl::TCustomEdit*>(running->FindComponent("VemlaEdit1"));
    ASSERT_NE(edit, nullptr);
    Advance(550);
    EXPECT_EQ(edit->GetText(), "Panel1");
    // Text entered in the bound edit travels back to the panel, so the binding works in both
    // directions. This happens on the running form's own components; the design's text is compared
    // at the end.
    vcl::input::ReplaceText(*edit, "Running");
    EXPECT_EQ(static_cast<vcl::TControl*>(running->FindComponent("Panel1"))->GetCaption(), "Running");

    runWindow->close();
    // Closing passes through two queues: Qt delivers the close, the application handles its own
    // messages, and the second pump clears the widgets that are left.
    Pump();
    vcl::Application->ProcessMessages();
    Pump();
    EXPECT_EQ(designer.Running(), nullptr);
    EXPECT_EQ(designer.FormText(), before);
}

// Run -> Stop ends the running form, whatever it is (here one without a close box of its own).
TEST_F(WorkbenchView, RunStopEndsTheRunningForm) {
    ASSERT_TRUE(OpenText("boxless.form", R"(object Splash: TForm
  BorderIcons = []
  BorderStyle = bsNone
  Width = 200
  Height = 100
end
)"));
    QTest::keyClick(window.get(), Qt::Key_F9);
    Pump();
    ASSERT_NE(designer.Running(), nullptr);
    // A QPointer turns null when its widget is destroyed, so the last check can tell a deleted
    // window from a merely hidden one.
    QPointer<QWidget> runWindow = vcl::QtWidgetOf(*designer.Running());
    ASSERT_FALSE(runWindow.isNull());
    EXPECT_TRUE(runWindow->isVisible());
    window->activateWindow(); // a person goes back to the workbench's window
    Pump();
    QTest::keyClick(window.get(), Qt::Key_F2, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(designer.Running(), nullptr);
    EXPECT_TRUE(runWindow.isNull()); // its window is gone
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is constructed, so this must come first; the 1
    // overrides a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // One QApplication lives through all the tests, while each test makes and releases its own
    // TQtApplication within that time.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
