// Shared by the Qt widgetset's tests: a form with each bound control, shown with real Qt widgets on the
// offscreen platform, on the manual clock; and the helpers that find the widgets and drive Qt.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include <vcl/CheckLst.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/Spin.h>

#include <controls/VemlaCheckBox.h>
#include <controls/VemlaCheckListBox.h>
#include <controls/VemlaComboBox.h>
#include <controls/VemlaEdit.h>
#include <controls/VemlaListBox.h>
#include <controls/VemlaRadioGroup.h>
#include <controls/VemlaSpinEdit.h>

#include <qt/QtExtPeers.h>
#include <qt/QtWidgetSet.h>

namespace qttest {

// Frees a component as its owner would (BeforeDestruction first).
struct TFree {
    void operator()(vcl::TComponent* c) const { vcl::Free(c); }
};
template <class T>
using TOwned = std::unique_ptr<T, TFree>;

// The form of the tests: a panel (Stage), a timer (Ticker) and a list box (Sample) to bind to, and
// the seven bound controls, each bound to one of their properties or to the form's BorderIcons.
extern const char* const BoundFormText;

// Lets Qt deliver what is pending (posted events, deferred deletes of widgets given up).
void Pump();

// The widget of a control, as the widget type the peer uses.
template <class W>
W* WidgetOf(const vcl::TControl& control) {
    return dynamic_cast<W*>(vcl::QtWidgetOf(control));
}

// The radio buttons of a radio group's widget, in item order.
std::vector<QRadioButton*> RadioButtons(const vcl::TControl& radio);

// A fixture with the Qt widgetset installed and the manual clock at 0; the test owns what it shows.
class QtFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Moves the manual clock and lets Qt show what the models told it.
    void Advance(std::int64_t ms);

    std::unique_ptr<vcl::TQtApplication> FQt;
};

// The bound form, read and shown.
class QtBoundForm : public QtFixture {
public:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    T& Get(const char* name) const {
        auto* c = dynamic_cast<T*>(Form->FindComponent(name));
        if (c == nullptr) throw vcl::EComponentError(std::string("The test form has no ") + name);
        return *c;
    }
    vcl::TPanel& Stage() const { return Get<vcl::TPanel>("Stage"); }
    vcl::TTimer& Ticker() const { return Get<vcl::TTimer>("Ticker"); }

    TOwned<vcl::TCustomForm> Form;
};

} // namespace qttest
