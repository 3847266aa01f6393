// thermostat.form tested without windows: the headless widgetset records what each control would
// show, the manual clock moves time only when the test says so.
#include <gtest/gtest.h>

#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/Spin.h>

#include <headless/HeadlessWidgetSet.h>

#include <memory>

#include "Thermostat.h"

namespace {

using namespace vcl;

class ThermostatForm : public ::testing::Test {
protected:
    void SetUp() override {
        Application->UseManualClock();
        SetWidgetSet(&FWidgets); // before anything is shown
        FForm.reset(ReadComponentResFile(THERMOSTAT_FORM, nullptr));
        static_cast<TForm*>(FForm.get())->Show();
    }
    void TearDown() override {
        FForm.reset();
        SetWidgetSet(nullptr);
    }
    template <class T>
    T& Find(const char* name) {
        return dynamic_cast<T&>(*FForm->FindComponent(name));
    }
    // What the control's window would show.
    headless::THeadlessPeer& Shown(const char* name) { return *headless::PeerOf(Find<TControl>(name)); }

    home::TThermostat& Thermostat() { return Find<home::TThermostat>("Thermostat1"); }

    headless::THeadlessWidgetSet FWidgets;
    std::unique_ptr<TComponent, void (*)(TObject*)> FForm{nullptr, &Free};
};

TEST_F(ThermostatForm, ControlsFollowTheThermostat) {
    Application->AdvanceTime(550); // every control has refreshed at least once
    EXPECT_EQ(Shown("RoomEdit").Text, "Kitchen");
    EXPECT_EQ(Shown("TargetSpin").Text, "21");
    EXPECT_EQ(Shown("ModeGroup").ItemIndex, home::mdHeat);

    Thermostat().SetRoom("Hall");
    Thermostat().SetTarget(18);
    Thermostat().SetMode(home::mdCool);
    Application->AdvanceTime(549); // the edit and the radio group refresh every 550 ms
    EXPECT_EQ(Shown("RoomEdit").Text, "Kitchen");
    EXPECT_EQ(Shown("TargetSpin").Text, "18"); // the spin edit every 110 ms
    Application->AdvanceTime(1);
    EXPECT_EQ(Shown("RoomEdit").Text, "Hall");
    EXPECT_EQ(Shown("ModeGroup").ItemIndex, home::mdCool);
}

TEST_F(ThermostatForm, WhatAPersonDoesIsWrittenBack) {
    Application->AdvanceTime(550);
    input::ReplaceText(Find<TCustomEdit>("RoomEdit"), "Attic");
    input::SpinUp(Find<TSpinEdit>("TargetSpin"));
    input::ClickButton(Find<TCustomRadioGroup>("ModeGroup"), home::mdOff);
    EXPECT_EQ(Thermostat().GetRoom(), "Attic");
    EXPECT_EQ(Thermostat().GetTarget(), 22);
    EXPECT_EQ(Thermostat().GetMode(), home::mdOff);
}

} // namespace
