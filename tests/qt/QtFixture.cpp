/*
 * Builds and tears down the world each Qt widget test runs in: application state reset, Qt
 * widgetset installed, and for QtBoundForm a form read from text and shown. Setup goes base first,
 * then the form; teardown goes in reverse, so the form is freed while its widgetset still exists.
 * Time moves through Advance, which runs the schedule and then pumps Qt, so a test can look at
 * widgets straight after it.
 */
#include "QtFixture.h"

namespace qttest {

// Check1 and Spin1 name Ticker before it is declared, and Checks1 names the root itself, so
// reading this also exercises references resolved late.
const char* const BoundFormText = R"(object QtTestForm: TForm
  Left = 40
  Top = 40
  Caption = 'Bound controls'
  ClientHeight = 420
  ClientWidth = 520
  Font.Height = -12
  Font.Name = 'Sans Serif'
  object Stage: TPanel
    Left = 8
    Top = 8
    Width = 300
    Height = 40
    Caption = 'Start'
    Color = clYellow
    TabOrder = 0
  end
  object Sample: TListBox
    Left = 320
    Top = 8
    Width = 190
    Height = 60
    Items.Strings = (
      'one'
      'two'
      'three')
    TabOrder = 1
  end
  object Edit1: TVemlaEdit
    Left = 8
    Top = 60
    Width = 200
    Height = 24
    Component = Stage
    PropertyName = 'Caption'
    TabOrder = 2
  end
  object Combo1: TVemlaComboBox
    Left = 8
    Top = 92
    Width = 200
    Height = 24
    Style = csDropDownList
    Component = Stage
    Items.Strings = (
      'bvNone'
      'bvLowered'
      'bvRaised')
    PropertyName = 'BevelOuter'
    TabOrder = 3
  end
  object List1: TVemlaListBox
    Left = 8
    Top = 124
    Width = 200
    Height = 64
    Component = Stage
    Items.Strings = (
      'bvNone'
      'bvLowered'
      'bvRaised')
    PropertyName = 'BevelInner'
    TabOrder = 4
  end
  object Check1: TVemlaCheckBox
    Left = 8
    Top = 196
    Width = 200
    Height = 24
    Caption = 'Ticking'
    Component = Ticker
    PropertyName = 'Enabled'
    TabOrder = 5
  end
  object Spin1: TVemlaSpinEdit
    Left = 8
    Top = 228
    Width = 120
    Height = 24
    Component = Ticker
    Increment = 50
    PropertyName = 'Interval'
    TabOrder = 6
  end
  object Radio1: TVemlaRadioGroup
    Left = 220
    Top = 92
    Width = 290
    Height = 60
    Caption = 'Alignment'
    Columns = 3
    Component = Stage
    Items.Strings = (
      'taLeftJustify'
      'taRightJustify'
      'taCenter')
    PropertyName = 'Alignment'
    TabOrder = 7
  end
  object Checks1: TVemlaCheckListBox
    Left = 220
    Top = 160
    Width = 290
    Height = 80
    Component = QtTestForm
    Items.Strings = (
      'biSystemMenu'
      'biMinimize'
      'biMaximize'
      'biHelp')
    PropertyName = 'BorderIcons'
    TabOrder = 8
  end
  object Ticker: TTimer
    Interval = 250
  end
end
)";

void Pump() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Last, so that widgets given up by handlers in the two calls above go in this same pump.
    vcl::TQtApplication::FlushDeletedWidgets();
}

std::vector<QRadioButton*> RadioButtons(const vcl::TControl& radio) {
    std::vector<QRadioButton*> out;
    // A control without a widget gives an empty vector, so check the size before indexing. Only
    // direct children are searched.
    if (QWidget* w = vcl::QtWidgetOf(radio))
        for (QObject* o : w->children())
            if (auto* b = dynamic_cast<QRadioButton*>(o)) out.push_back(b);
    return out;
}

void QtFixture::SetUp() {
    vcl::Application->ResetForTests();
    int argc = 0;
    FQt = std::make_unique<vcl::TQtApplication>(argc, nullptr);
}

void QtFixture::TearDown() {
    // The widgetset goes before the final pump, which needs only static calls.
    FQt.reset();
    Pump();
    vcl::Application->ResetForTests();
}

void QtFixture::Advance(std::int64_t ms) {
    // Zero is useful too: it runs messages already due, such as a form's release.
    vcl::Application->AdvanceTime(ms);
    Pump();
}

void QtBoundForm::SetUp() {
    QtFixture::SetUp();
    // The cast is unchecked: the text's root object must be a form.
    Form.reset(static_cast<vcl::TCustomForm*>(vcl::ReadComponentFromText(BoundFormText)));
    Form->Show();
    Pump();
}

void QtBoundForm::TearDown() {
    Form.reset();
    QtFixture::TearDown();
}

} // namespace qttest
