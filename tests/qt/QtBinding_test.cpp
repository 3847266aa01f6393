// The bound controls with real Qt widgets: a change of the bound property shows in the widget within
// one refresh interval, and what a person does in the widget (Qt's own key and mouse events) writes the
// property at once, exactly as the same actions through vcl::input do.
#include "QtFixture.h"

#include <QMouseEvent>
#include <QStyle>

#include <functional>
#include <sstream>

namespace qttest {
namespace {

using namespace vcl;

// --- the state of the form, as the model has it and as the widgets show it

std::string StatesOf(const TCheckListBox& list) {
    // One digit per item in list order: the enum value of the model's state. Four items with just
    // the last one checked give "0001". The digits must agree with the overload for the widget
    // below, since the two strings are compared.
    std::string s;
    for (int i = 0; i < list.GetItems()->Count(); ++i)
        s += std::to_string(static_cast<int>(list.GetState(i)));
    return s;
}

// The widget's counterpart of the model's state string. Qt numbers its states differently (Checked
// is 2, PartiallyChecked is 1), so a plain cast would swap the digits; the mapping turns them back
// into the model's 1 for checked and 2 for grayed.
std::string StatesOf(const QListWidget* list) {
    std::string s;
    for (int i = 0; i < list->count(); ++i)
        s += std::to_string(list->item(i)->checkState() == Qt::Checked            ? 1
                            : list->item(i)->checkState() == Qt::PartiallyChecked ? 2
                                                                                  : 0);
    return s;
}

// Counts the events the bound controls report.
struct TEventCounter : TObject {
    // Grows in the order of the calls and is emptied by ReadFormAgain. ModelState prints the whole
    // list, so the order and the number of events are compared along with the values.
    std::vector<std::string> Events;
    // The sender must be a component: the cast is unchecked, and the name is what tells the
    // controls apart in the log.
    void Change(TObject* s) { Events.push_back("Change:" + static_cast<TComponent*>(s)->GetName()); }
    void Click(TObject* s) { Events.push_back("Click:" + static_cast<TComponent*>(s)->GetName()); }
};

// The tests' view of the bound form: the model's state in one line, the widgets' in another.
class QtBinding : public QtBoundForm {
public:
    // The base SetUp comes first, because Watch looks the controls up on a form that must already
    // exist.
    void SetUp() override {
        QtBoundForm::SetUp();
        Watch();
    }

    // Attaches the counter to the controls of the form as it is now. The handlers go with the
    // controls, so a form read anew needs another call before its events are counted.
    void Watch() {
        // OnChange is set through the class that declares it, so the type of the control is tried
        // at run time. A control that is neither an edit nor a combo box would be passed over
        // silently. Combo1 also stands in the OnClick list below, so it can report both Change and
        // Click.
        for (const char* n : {"Edit1", "Combo1", "Spin1"}) {
            auto& c = Get<TControl>(n);
            if (auto* e = dynamic_cast<TCustomEdit*>(&c))
                e->SetOnChange(TNotifyEvent(&FCounter, &TEventCounter::Change));
            if (auto* cb = dynamic_cast<TCustomComboBox*>(&c))
                cb->SetOnChange(TNotifyEvent(&FCounter, &TEventCounter::Change));
        }
        for (const char* n : {"Combo1", "List1", "Check1", "Radio1", "Checks1"})
            Get<TControl>(n).SetOnClick(TNotifyEvent(&FCounter, &TEventCounter::Click));
    }

    // The line that the two passes of the comparison test hold against each other. It covers the
    // bound properties, the state of the controls, the focus and the whole event log, so a step
    // that writes the right value but raises one event too many still differs.
    std::string ModelState() const {
        std::ostringstream s;
        auto& edit = Get<vemla::TVemlaEdit>("Edit1");
        auto& spin = Get<vemla::TVemlaSpinEdit>("Spin1");
        // Null when no control has the focus; the line then shows "-" in place of a name.
        TWinControl* focused = Form->GetFocusedControl();
        s << "Caption=" << Stage().GetCaption() << " Outer=" << Stage().GetBevelOuter()
          << " Inner=" << Stage().GetBevelInner() << " Align=" << Stage().GetAlignment()
          << " Enabled=" << Ticker().GetEnabled() << " Interval=" << Ticker().GetInterval()
          << " Icons=" << Form->GetBorderIcons().Bits() << " | Edit=" << edit.GetText() << "@"
          << edit.GetSelStart() << "+" << edit.GetSelLength()
          << " Combo=" << Get<TCustomComboBox>("Combo1").GetItemIndex()
          << " List=" << Get<TCustomListBox>("List1").GetItemIndex()
          << " Check=" << Get<TCustomCheckBox>("Check1").GetState() << " Spin=" << spin.GetText() << "@"
          << spin.GetSelStart() << "+" << spin.GetSelLength()
          << " Radio=" << Get<TCustomRadioGroup>("Radio1").GetItemIndex()
          << " Checks=" << StatesOf(Get<TCheckListBox>("Checks1")) << "/"
          << Get<TCheckListBox>("Checks1").GetItemIndex() << " Focus=" << (focused ? focused->GetName() : "-")
          << " | Events=";
        for (const auto& e : FCounter.Events) s << e << ",";
        return s.str();
    }

    // What the widgets show, in the terms of the model (so the two lines compare).
    std::string WidgetState() const {
        // The order of the fields, their labels and the separators must stay identical to those in
        // ShownState, because the two are compared as plain strings.
        std::ostringstream s;
        auto* le = WidgetOf<QLineEdit>(Get<TControl>("Edit1"));
        auto* combo = WidgetOf<QComboBox>(Get<TControl>("Combo1"));
        auto* list = WidgetOf<QListWidget>(Get<TControl>("List1"));
        auto* check = WidgetOf<QCheckBox>(Get<TControl>("Check1"));
        auto* spin = WidgetOf<qtws::TQtSpinWidget>(Get<TControl>("Spin1"));
        auto* checks = WidgetOf<QListWidget>(Get<TControl>("Checks1"));
        // Qt gives -1 as the start of a selection when nothing is selected, while the model gives
        // the caret's place. The cursor position stands in for it, so a caret after two characters
        // reads "2+0" on both sides.
        auto selection = [](QLineEdit* l) {
            const int start = l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
            return std::to_string(start) + "+" + std::to_string(l->selectionLength());
        };
        // Stays -1 when no button is checked, which is how the model's item index reads without a
        // choice.
        int radio = -1;
        const auto buttons = RadioButtons(Get<TControl>("Radio1"));
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) radio = static_cast<int>(i);
        // In Qt the current row and the selected row are separate things that can drift apart, so
        // both are printed. Anything but exactly one selected item counts as -1 and so shows up as
        // a difference.
        const int listSelected = list->selectedItems().size() == 1 ? list->row(list->selectedItems()[0]) : -1;
        s << "Edit=" << le->text().toStdString() << "@" << selection(le) << " Combo=" << combo->currentIndex()
          << " List=" << list->currentRow() << "/" << listSelected << " Check=" << check->checkState()
          << " Spin=" << spin->Edit()->text().toStdString() << "@" << selection(spin->Edit())
          << " Radio=" << radio << " Checks=" << StatesOf(checks) << "/" << checks->currentRow();
        return s.str();
    }

    // The same from the model, for comparison with WidgetState.
    std::string ShownState() const {
        // Model values written in the widgets' terms, to be read beside WidgetState. Event log,
        // focus and bound properties are left out, as the widgets have nothing to set against
        // them.
        std::ostringstream s;
        auto& edit = Get<vemla::TVemlaEdit>("Edit1");
        auto& spin = Get<vemla::TVemlaSpinEdit>("Spin1");
        // Printed twice below, once against the widget's current row and once against its selected
        // row: the model has one index for both.
        const int list = Get<TCustomListBox>("List1").GetItemIndex();
        // Qt's number for a checked box is 2, where the model's own enum has 1. The model's other
        // states are written as 0 here.
        const int check = Get<TCustomCheckBox>("Check1").GetState() == cbChecked ? 2 : 0;
        s << "Edit=" << edit.GetText() << "@" << edit.GetSelStart() << "+" << edit.GetSelLength()
          << " Combo=" << Get<TCustomComboBox>("Combo1").GetItemIndex() << " List=" << list << "/" << list
          << " Check=" << check << " Spin=" << spin.GetText() << "@" << spin.GetSelStart() << "+"
          << spin.GetSelLength() << " Radio=" << Get<TCustomRadioGroup>("Radio1").GetItemIndex()
          << " Checks=" << StatesOf(Get<TCheckListBox>("Checks1")) << "/"
          << Get<TCheckListBox>("Checks1").GetItemIndex();
        return s.str();
    }

    // Brings the test back to a fresh start, so that a second pass begins where the first began.
    // The order matters: the form and its widgets must go while the Qt application still exists,
    // and the new form can be read only after the new application has been made.
    void ReadFormAgain() {
        Form.reset();
        Pump();
        FCounter.Events.clear();
        Application->ResetForTests();
        // The old application is destroyed before the next one is built. Assigning straight from
        // make_unique would construct the second while the first is alive, and Qt allows one
        // application object at a time.
        FQt.reset();
        int argc = 0;
        FQt = std::make_unique<TQtApplication>(argc, nullptr);
        Form.reset(static_cast<TCustomForm*>(ReadComponentFromText(BoundFormText)));
        Form->Show();
        Pump();
        // The controls are new objects without handlers; without this call the second pass would
        // log no events and differ from the first.
        Watch();
    }

    TEventCounter FCounter;
};

TEST_F(QtBinding, ABoundPropertysChangeShowsInTheWidgetWithinOneInterval) {
    // Interval is the time in milliseconds that must be enough for one refresh of the control.
    // Change works on the bound component and not on the control, so that Shown can become true
    // only by way of the refresh.
    struct TCase {
        const char* Control;
        std::int64_t Interval;
        std::function<void(QtBinding&)> Change;
        std::function<bool(QtBinding&)> Shown;
    };
    // The cases run one after another on the same form, and a change made by one stays in place
    // for those after it. This works because each case changes a property of its own.
    const TCase cases[] = {
        {"Edit1", 550, [](QtBinding& t) { t.Stage().SetCaption("Moved"); },
         [](QtBinding& t) { return WidgetOf<QLineEdit>(t.Get<TControl>("Edit1"))->text() == "Moved"; }},
        {"Combo1", 550, [](QtBinding& t) { t.Stage().SetBevelOuter(bvNone); },
         [](QtBinding& t) {
             // Both the index and the text are checked: bvNone is the first element, so index 0
             // has to go with its name.
             auto* c = WidgetOf<QComboBox>(t.Get<TControl>("Combo1"));
             return c->currentIndex() == 0 && c->currentText() == "bvNone";
         }},
        {"List1", 550, [](QtBinding& t) { t.Stage().SetBevelInner(bvRaised); },
         [](QtBinding& t) {
             // Being current is not enough: the new row must be selected and the first row must
             // not be.
             auto* l = WidgetOf<QListWidget>(t.Get<TControl>("List1"));
             return l->currentRow() == 2 && l->item(2)->isSelected() && !l->item(0)->isSelected();
         }},
        {"Check1", 110, [](QtBinding& t) { t.Ticker().SetEnabled(false); },
         [](QtBinding& t) {
             return WidgetOf<QCheckBox>(t.Get<TControl>("Check1"))->checkState() == Qt::Unchecked;
         }},
        {"Spin1", 110, [](QtBinding& t) { t.Ticker().SetInterval(725); },
         [](QtBinding& t) {
             return WidgetOf<qtws::TQtSpinWidget>(t.Get<TControl>("Spin1"))->Edit()->text() == "725";
         }},
        {"Radio1", 550, [](QtBinding& t) { t.Stage().SetAlignment(taLeftJustify); },
         [](QtBinding& t) {
             const auto b = RadioButtons(t.Get<TControl>("Radio1"));
             return b[0]->isChecked() && !b[1]->isChecked() && !b[2]->isChecked();
         }},
        {"Checks1", 550, [](QtBinding& t) { t.Form->SetBorderIcons(TBorderIcons{biHelp}); },
         [](QtBinding& t) { return StatesOf(WidgetOf<QListWidget>(t.Get<TControl>("Checks1"))) == "0001"; }},
    };
    // Every control has refreshed once; from here the next tick of each is less than an interval away.
    Advance(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Control);
        // The widget must not show the new value beforehand, or the check after the refresh would
        // prove nothing.
        ASSERT_FALSE(c.Shown(*this));
        c.Change(*this);
        // Handles pending events without moving the time on, so a value that shows up here did not
        // come from the refresh.
        Pump();
        EXPECT_FALSE(c.Shown(*this)) << "shown before any refresh";
        Advance(c.Interval);
        EXPECT_TRUE(c.Shown(*this)) << WidgetState();
        EXPECT_EQ(WidgetState(), ShownState());
    }
}

// One step of a person's work, done twice: with Qt's events on the widgets, and with vcl::input on
// the models. Time is moved the same way for both.
struct TStep {
    // Both functions take the fixture as an argument and look up their controls when they run.
    // Nothing in a step may hold on to a control or widget, since the form is replaced between the
    // two passes.
    const char* What;
    std::function<void(QtBinding&)> Qt;
    std::function<void(QtBinding&)> Input;
};

// The point is in the coordinates of the list's viewport, so the click has to be sent to
// viewport() and not to the list itself.
QPoint ItemCenter(QListWidget* list, int row) {
    return list->visualItemRect(list->item(row)).center();
}

// A point on a check box's or radio button's caption, where a click hits the button.
QPoint OnCaption(QWidget* button) {
    return QPoint(8, button->height() / 2);
}

// The steps build on each other: the text, the current item and the focus left by one are the
// start of the next. Inserting or reordering steps therefore changes the values expected at the
// end of the test that runs them.
std::vector<TStep> Steps() {
    auto edit = [](QtBinding& t) { return WidgetOf<QLineEdit>(t.Get<TControl>("Edit1")); };
    auto E = [](QtBinding& t) -> vemla::TVemlaEdit& { return t.Get<vemla::TVemlaEdit>("Edit1"); };
    // Gives the same function to both passes, so refreshes fall at the same places among the
    // steps.
    auto later = [](std::int64_t ms) { return [ms](QtBinding& t) { t.Advance(ms); }; };
    return {
        {"select all in the edit and type",
         [=](QtBinding& t) {
             QTest::keyClick(edit(t), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(edit(t), "Hi there");
         },
         [=](QtBinding& t) {
             E(t).SelectAll();
             input::TypeText(E(t), "Hi there");
         }},
        {"wait", later(600), later(600)},
        {"backspace the text away",
         [=](QtBinding& t) {
             // Eight presses, one for each character of "Hi there". The seventh leaves "H" and the
             // eighth empties the edit. The final caption "Hey, hi" depends on "H" being the text
             // that the following wait brings back.
             for (int i = 0; i < 8; ++i) QTest::keyClick(edit(t), Qt::Key_Backspace);
         },
         [=](QtBinding& t) {
             for (int i = 0; i < 8; ++i) input::PressKey(E(t), VK_BACK);
         }},
        {"wait for the refresh to bring the last written text back", later(600), later(600)},
        {"go home, step right and type",
         [=](QtBinding& t) {
             // Home and one step right put the caret behind the returned "H", so typing "ey, hi"
             // makes "Hey, hi".
             QTest::keyClick(edit(t), Qt::Key_Home);
             QTest::keyClick(edit(t), Qt::Key_Right);
             QTest::keyClicks(edit(t), "ey, hi");
         },
         [=](QtBinding& t) {
             input::PressKey(E(t), VK_HOME);
             input::PressKey(E(t), VK_RIGHT);
             input::TypeText(E(t), "ey, hi");
         }},
        {"wait", later(1200), later(1200)},
        {"the combo box's down key",
         [](QtBinding& t) { QTest::keyClick(WidgetOf<QComboBox>(t.Get<TControl>("Combo1")), Qt::Key_Up); },
         [](QtBinding& t) { input::PressKey(t.Get<TWinControl>("Combo1"), VK_UP); }},
        {"a click on the first item of the list box",
         [](QtBinding& t) {
             auto* l = WidgetOf<QListWidget>(t.Get<TControl>("List1"));
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, ItemCenter(l, 0));
         },
         [](QtBinding& t) { input::ClickItem(t.Get<TCustomListBox>("List1"), 0); }},
        {"the list box's down key",
         [](QtBinding& t) { QTest::keyClick(WidgetOf<QListWidget>(t.Get<TControl>("List1")), Qt::Key_Down); },
         [](QtBinding& t) { input::PressKey(t.Get<TWinControl>("List1"), VK_DOWN); }},
        {"a click on the check box",
         [](QtBinding& t) {
             auto* c = WidgetOf<QCheckBox>(t.Get<TControl>("Check1"));
             QTest::mouseClick(c, Qt::LeftButton, {}, OnCaption(c));
         },
         [](QtBinding& t) { input::Toggle(t.Get<TCustomCheckBox>("Check1")); }},
        {"space on the check box",
         [](QtBinding& t) { QTest::keyClick(WidgetOf<QCheckBox>(t.Get<TControl>("Check1")), Qt::Key_Space); },
         [](QtBinding& t) { input::PressKey(t.Get<TWinControl>("Check1"), VK_SPACE); }},
        {"a click on the spin edit's up button",
         [](QtBinding& t) {
             auto* s = WidgetOf<qtws::TQtSpinWidget>(t.Get<TControl>("Spin1"));
             // ButtonRect(true) is the up button's place in the spin widget's own coordinates, so
             // the click goes to the widget itself.
             QTest::mouseClick(s, Qt::LeftButton, {}, s->ButtonRect(true).center());
         },
         [](QtBinding& t) { input::SpinUp(t.Get<TSpinEdit>("Spin1")); }},
        {"the spin edit's down key",
         [](QtBinding& t) {
             QTest::keyClick(WidgetOf<qtws::TQtSpinWidget>(t.Get<TControl>("Spin1")), Qt::Key_Down);
         },
         [](QtBinding& t) { input::PressKey(t.Get<TWinControl>("Spin1"), VK_DOWN); }},
        {"select all in the spin edit and type a number",
         [](QtBinding& t) {
             auto* s = WidgetOf<qtws::TQtSpinWidget>(t.Get<TControl>("Spin1"));
             // The keys are sent to the spin widget, not to the line edit inside it. Ctrl+A
             // selects the old number, so "340" replaces it instead of being added to it.
             QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(s, "340");
         },
         [](QtBinding& t) {
             auto& s = t.Get<TSpinEdit>("Spin1");
             s.SelectAll();
             input::TypeText(s, "340");
         }},
        {"a click on the radio group's first button",
         [](QtBinding& t) {
             auto b = RadioButtons(t.Get<TControl>("Radio1"));
             // The first button stands for taLeftJustify. The Right key of the next step moves on
             // to the second, which is why the test ends with taRightJustify.
             QTest::mouseClick(b[0], Qt::LeftButton, {}, OnCaption(b[0]));
         },
         [](QtBinding& t) { input::ClickButton(t.Get<TCustomRadioGroup>("Radio1"), 0); }},
        {"the radio group's right key",
         [](QtBinding& t) { QTest::keyClick(RadioButtons(t.Get<TControl>("Radio1"))[0], Qt::Key_Right); },
         [](QtBinding& t) { input::PressKey(t.Get<TWinControl>("Radio1"), VK_RIGHT); }},
        {"a click on the box of the check list box's last item",
         [](QtBinding& t) {
             auto* l = WidgetOf<qtws::TQtListWidget>(t.Get<TControl>("Checks1"));
             // Row 3 is the fourth item, biHelp. The click must land on the box itself to change
             // the mark.
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->CheckRect(3).center());
         },
         [](QtBinding& t) { input::ClickCheck(t.Get<TCheckListBox>("Checks1"), 3); }},
        {"a click on the text of the check list box's second item",
         [](QtBinding& t) {
             auto* l = WidgetOf<qtws::TQtListWidget>(t.Get<TControl>("Checks1"));
             const QRect r = l->visualItemRect(l->item(1));
             // Ten pixels in from the right end of the row, well away from the check box, so the
             // click makes the second item current. The space key in the next step then acts on
             // that item.
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 10, r.center().y()));
         },
         [](QtBinding& t) { input::ClickItem(t.Get<TCustomListBox>("Checks1"), 1); }},
        {"space on the check list box",
         [](QtBinding& t) {
             QTest::keyClick(WidgetOf<QListWidget>(t.Get<TControl>("Checks1")), Qt::Key_Space);
         },
         [](QtBinding& t) { input::PressKey(t.Get<TWinControl>("Checks1"), VK_SPACE); }},
        {"wait", later(1200), later(1200)},
    };
}

TEST_F(QtBinding, QtEventsWriteThePropertyAtOnceJustAsInputDoes) {
    // One list serves both passes, so the n-th state recorded with Qt belongs to the n-th step
    // done through input.
    const std::vector<TStep> steps = Steps();
    Advance(1000);
    std::vector<std::string> withQt;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.What);
        s.Qt(*this);
        Pump();
        // Taken after Pump, when the events that the step left in the queue have been handled; the
        // second pass records at the same point.
        withQt.push_back(ModelState());
        // The widgets show what the model has, after every step: no echo, no drift.
        EXPECT_EQ(WidgetState(), ShownState());
    }

    ReadFormAgain();
    // The same wait as before the first pass, so both passes start at the same distance from the
    // next refresh.
    Advance(1000);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].What);
        steps[i].Input(*this);
        Pump();
        // The event log in the line is cumulative, so one event too many or too few fails this
        // step and also those after it. The first step reported is the one to look at.
        EXPECT_EQ(withQt[i], ModelState());
    }
    // The work wrote what a person expects: the edit's text, the choices, the marks.
    EXPECT_EQ(Stage().GetCaption(), "Hey, hi");
    EXPECT_EQ(Ticker().GetInterval(), 340u);
    EXPECT_EQ(Stage().GetAlignment(), taRightJustify);
    EXPECT_TRUE(Form->GetBorderIcons().Contains(biHelp));
}

TEST_F(QtBinding, TheRefreshLeavesTheCaretAndTheSelectionOfThePersonAlone) {
    Stage().SetCaption("Hello world");
    // Long enough for two refreshes at the 550 ms that the first test allows for one, so the new
    // caption is in the widget before the keys are sent.
    Advance(1200);
    auto& edit = Get<vemla::TVemlaEdit>("Edit1");
    auto* le = WidgetOf<QLineEdit>(edit);
    ASSERT_EQ(le->text(), "Hello world");
    // Caret after "He", then two refreshes: the caret stays, the next key goes there.
    QTest::keyClick(le, Qt::Key_Home);
    QTest::keyClick(le, Qt::Key_Right);
    QTest::keyClick(le, Qt::Key_Right);
    Advance(1200);
    EXPECT_EQ(le->cursorPosition(), 2);
    QTest::keyClicks(le, "X");
    EXPECT_EQ(Stage().GetCaption(), "HeXllo world");
    // The caret was at 2 and the "X" moved it to 3. A caret put back to the start or the end by a
    // refresh would have given another text as well.
    EXPECT_EQ(le->cursorPosition(), 3);

    // A word selected with the mouse is the model's selection too: typing replaces it.
    const int x = 4 + le->fontMetrics().horizontalAdvance("HeXllo wo");
    QTest::mouseDClick(le, Qt::LeftButton, {}, QPoint(x, le->height() / 2));
    ASSERT_EQ(le->selectedText(), "world");
    EXPECT_EQ(edit.GetSelText(), "world");
    // Two more refreshes, this time with a selection standing: it must survive them, or typing
    // "there" would insert rather than replace.
    Advance(1200);
    EXPECT_EQ(le->selectedText(), "world");
    QTest::keyClicks(le, "there");
    EXPECT_EQ(Stage().GetCaption(), "HeXllo there");
    EXPECT_EQ(le->text(), "HeXllo there");
}

TEST_F(QtBinding, TypingAnElementsNameIntoAnEditableComboBoxWritesIt) {
    auto& combo = Get<vemla::TVemlaComboBox>("Combo1");
    // In this style the text can be typed, so an incomplete element name becomes possible.
    combo.SetStyle(csDropDown);
    auto* w = WidgetOf<QComboBox>(combo);
    ASSERT_TRUE(w->isEditable());
    Advance(600);
    ASSERT_EQ(w->lineEdit()->text(), "bvRaised");
    // Selecting the old "bvRaised" first makes the typed letters replace it.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, "bvNo");
    // Not an element's name yet: nothing written, the text is the person's.
    EXPECT_EQ(Stage().GetBevelOuter(), bvRaised);
    EXPECT_EQ(w->lineEdit()->text(), "bvNo");
    // The two letters complete "bvNone", and the property is written by the keys themselves, with
    // no time passing.
    QTest::keyClicks(w, "ne");
    EXPECT_EQ(Stage().GetBevelOuter(), bvNone);
    Advance(600);
    EXPECT_EQ(w->lineEdit()->text(), "bvNone");
    // "bvNone" has six characters, so the caret is still at the end of what was typed after a
    // refresh, in the widget and in the model.
    EXPECT_EQ(w->lineEdit()->cursorPosition(), 6);
    EXPECT_EQ(combo.GetSelStart(), 6);
    EXPECT_EQ(WidgetState(), ShownState());
}

TEST_F(QtBinding, ChoosingFromTheOpenListOfTheComboBoxWritesTheChoice) {
    auto& combo = Get<vemla::TVemlaComboBox>("Combo1");
    auto* w = WidgetOf<QComboBox>(combo);
    int dropDowns = 0;
    // A handler must be a method of an object, hence this small class. Count has to point at the
    // counter before the handler is attached, as DropDown increments through it unchecked.
    struct TSink : TObject {
        int* Count;
        void DropDown(TObject*) { ++*Count; }
    } sink;
    sink.Count = &dropDowns;
    combo.SetOnDropDown(TNotifyEvent(&sink, &TSink::DropDown));

    Advance(600);
    ASSERT_EQ(w->currentIndex(), 2); // bvRaised
    // Opening the list is the person's: the model hears of it (OnDropDown, DroppedDown).
    QTest::mouseClick(w, Qt::LeftButton);
    Pump();
    EXPECT_EQ(dropDowns, 1);
    EXPECT_TRUE(combo.GetDroppedDown());
    ASSERT_TRUE(w->view()->isVisible());

    // Qt's own list chooses: a key up from the current item, then Return.
    QAbstractItemView* view = w->view();
    // The open list is a widget of its own, so the keys go to its view and not to the combo box.
    // Up moves from index 2 to index 1, and Return accepts it, which writes bvLowered and closes
    // the list.
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    Pump();
    EXPECT_EQ(Stage().GetBevelOuter(), bvLowered);
    EXPECT_EQ(combo.GetItemIndex(), 1);
    EXPECT_EQ(w->currentIndex(), 1);
    EXPECT_FALSE(combo.GetDroppedDown());
    EXPECT_FALSE(w->view()->isVisible());
}

} // namespace
} // namespace qttest
