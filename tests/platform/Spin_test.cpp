/*
 * Checks a spin edit whose text is its state: assigning a value limits it and writes it as text,
 * and reading the value parses that text again. The fixture attaches an event log to an unowned
 * control before a test body starts, so the expected Change lists run in order from the first
 * assignment on. Keys and buttons are simulated through the input helpers. Two tests without the
 * fixture cover the streamed form and the peer.
 */
#include "ControlsTestSupport.h"

#include <headless/HeadlessWidgetSet.h>
#include <vcl/Filer.h>
#include <vcl/Input.h>
#include <vcl/Spin.h>

#include <algorithm>
#include <climits>

namespace spin_test {

using namespace vcl;
using controls_test::PublishedNames;
using controls_test::TEventLog;

class SpinEdit : public ::testing::Test {
protected:
    SpinEdit() {
        Spin.SetName("Spin");
        Log.Watch(Spin);
    }
    // Declared before the control, so it is destroyed after it and outlives anything the control
    // may still report.
    TEventLog Log;
    TSpinEdit Spin{nullptr};
};

TEST_F(SpinEdit, SetValueShowsTheValueWithinTheLimitsUnlessTheyAreEqual) {
    EXPECT_EQ(Spin.GetText(), "0");
    struct TCase {
        Integer Min, Max, Value;
        const char* Shown;
    };
    // Equal limits mean no limits, which is why 0..0 takes -5 and 5..5 takes 99. The reversed pair
    // 10..5 pins the order of the checks: 7 is below the minimum and becomes 10 without then being
    // cut to 5, while 20 passes the minimum and is cut to 5.
    const TCase cases[] = {
        {0, 0, -5, "-5"},
        {0, 0, INT_MAX, "2147483647"},
        {0, 0, INT_MIN, "-2147483648"},
        {1, 10, 0, "1"},
        {1, 10, 11, "10"},
        {1, 10, 5, "5"},
        {5, 5, 99, "99"},
        {-3, -1, 0, "-1"},
        {10, 5, 7, "10"}, // limits the wrong way round
        {10, 5, 20, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Min) + ".." + std::to_string(c.Max) + " <- " + std::to_string(c.Value));
        Spin.SetMinValue(c.Min);
        Spin.SetMaxValue(c.Max);
        Spin.SetValue(c.Value);
        EXPECT_EQ(Spin.GetText(), c.Shown);
    }
}

TEST_F(SpinEdit, GetValueParsesTheTextAndFallsBackToMinValue) {
    // A minimum other than 0 tells the fallback apart from a failed parse that yields 0: "12a"
    // must read as 3, not as 12, and so must 99999999999, which does not fit in 32 bits.
    Spin.SetMinValue(3);
    Spin.SetMaxValue(9);
    struct TCase {
        const char* Text;
        Integer Value;
    };
    // The text itself is not limited: a number beyond MaxValue reads as it stands.
    const TCase cases[] = {{"42", 42}, {" 7 ", 7}, {"-12", -12}, {"$10", 16},        {"", 3},
                           {"-", 3},   {"12a", 3}, {"abc", 3},   {"99999999999", 3}, {"1.5", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Spin.SetText(c.Text);
        EXPECT_EQ(Spin.GetValue(), c.Value);
    }
}

TEST_F(SpinEdit, AssigningReportsAChangeOnlyWhenTheTextChanges) {
    Spin.SetValue(0); // already shown
    Spin.SetText("0");
    EXPECT_EQ(Log.CountOf("Change"), 0);
    Spin.SetValue(5);
    Spin.SetText("6");
    Spin.SetMaxValue(4);
    Spin.SetMinValue(1);
    Spin.SetValue(100); // shown as 4
    // Lowering MaxValue below the shown 6 and then assigning 100 give one change between them, the
    // one to 4.
    EXPECT_EQ(Log.Only("Change"),
              (std::vector<std::string>{"Change(Spin:5)", "Change(Spin:6)", "Change(Spin:4)"}));
    Spin.SetValue(4);
    EXPECT_EQ(Log.CountOf("Change"), 3);
}

TEST_F(SpinEdit, TheButtonsStepByIncrementWithinLimitsAndRange) {
    Spin.SetIncrement(5);
    Spin.SetMaxValue(10);
    Spin.SetValue(8);
    // 8 + 5 would be 13, so the step stops at 10; the three steps down then reach 5, 0 and nothing
    // further.
    input::SpinUp(Spin);
    EXPECT_EQ(Spin.GetValue(), 10);
    input::SpinUp(Spin); // at the limit: the text stays, nothing is reported
    input::SpinDown(Spin);
    input::SpinDown(Spin);
    input::SpinDown(Spin);
    EXPECT_EQ(Spin.GetValue(), 0);
    EXPECT_EQ(Log.Only("Change"), (std::vector<std::string>{"Change(Spin:8)", "Change(Spin:10)",
                                                            "Change(Spin:5)", "Change(Spin:0)"}));

    // No limits: the 32-bit range holds the value, without overflowing.
    Spin.SetMaxValue(0);
    Spin.SetIncrement(INT_MAX);
    Spin.SetValue(INT_MAX - 1);
    input::SpinUp(Spin);
    EXPECT_EQ(Spin.GetValue(), INT_MAX);
    Spin.SetIncrement(INT_MIN); // a negative increment turns the buttons round
    Spin.SetValue(INT_MIN + 1);
    input::SpinUp(Spin);
    EXPECT_EQ(Spin.GetValue(), INT_MIN);
    // Negating the increment first would overflow, as 32 bits hold no +2147483648; the direct
    // subtraction gives exactly 0.
    input::SpinDown(Spin); // Value - INT_MIN
    EXPECT_EQ(Spin.GetText(), "0");

    // A text that is no number steps from MinValue; the arrow keys are the buttons.
    Spin.SetIncrement(1);
    Spin.SetMinValue(3);
    Spin.SetMaxValue(9);
    Spin.SetText("abc");
    input::PressKey(Spin, VK_UP);
    EXPECT_EQ(Spin.GetText(), "4");
    input::PressKey(Spin, VK_DOWN);
    input::PressKey(Spin, VK_DOWN);
    EXPECT_EQ(Spin.GetText(), "3");

    Spin.SetReadOnly(true);
    // Read-only makes the button do nothing, whereas a disabled control makes the simulated click
    // throw.
    input::SpinUp(Spin);
    EXPECT_EQ(Spin.GetText(), "3");
    Spin.SetReadOnly(false);
    Spin.SetEnabled(false);
    EXPECT_THROW(input::SpinUp(Spin), EInvalidOperation);
}

TEST_F(SpinEdit, TypingTakesDigitsAndSignsOnlyAndNothingWithoutEditor) {
    Spin.SetText("");
    Log.Events.clear();
    input::TypeText(Spin, "1a2 -x+");
    // The filter looks at single keys, not at the result: 1, 2, - and + pass with one change each,
    // although 12-+ is no number.
    EXPECT_EQ(Spin.GetText(), "12-+");
    EXPECT_EQ(Log.CountOf("Change"), 4);
    input::TypeText(Spin, "\b\b");
    EXPECT_EQ(Spin.GetText(), "12");

    Spin.SetEditorEnabled(false);
    input::TypeText(Spin, "3\b");
    input::PressKey(Spin, VK_DELETE);
    EXPECT_EQ(Spin.GetText(), "12");
    input::SpinUp(Spin); // the buttons still work
    EXPECT_EQ(Spin.GetText(), "13");
}

TEST(SpinEditStreaming, LimitsAreReadBeforeTheValueAndAlwaysStored) {
    EXPECT_EQ(GetClass("TSpinEdit"), TSpinEdit::StaticClass());
    const auto names = PublishedNames(TSpinEdit::StaticClassInfo());
    // Position in publishing order, the order in which properties are written. Value is cut to the
    // limits when it is assigned, so limits read after it would come too late.
    auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("MaxValue"), at("Value"));
    EXPECT_LT(at("MinValue"), at("Value"));
    EXPECT_EQ(std::find(names.begin(), names.end(), "Text"), names.end()); // Value stands for it
    EXPECT_EQ(GetPropInfo(TSpinEdit::StaticClassInfo(), "Increment")->Default, 1);
    EXPECT_EQ(GetPropInfo(TSpinEdit::StaticClassInfo(), "EditorEnabled")->Default, 1);

    TSpinEdit spin(nullptr);
    spin.SetName("Spin1");
    const AnsiString text = WriteComponentToText(&spin);
    for (const char* stored : {"MaxValue = 0", "MinValue = 0", "Value = 0"}) {
        SCOPED_TRACE(stored);
        EXPECT_NE(text.find(stored), std::string::npos);
    }
    EXPECT_EQ(text.find("Increment"), std::string::npos);

    TSpinEdit read(nullptr);
    ReadComponentFromText("object S: TSpinEdit\n  MaxValue = 10\n  MinValue = 1\n  Value = 50\nend\n", &read);
    EXPECT_EQ(read.GetValue(), 10);
}

TEST(SpinEditPeer, ThePeerShowsTextLimitsAndIncrement) {
    headless::THeadlessWidgetSet widgetSet;
    SetWidgetSet(&widgetSet);
    {
        // The inner block destroys the control, and its peer with it, while the widget set is
        // still installed.
        TSpinEdit spin(nullptr);
        spin.SetMinValue(-2);
        spin.SetMaxValue(8);
        // Creates the peer, which must pick up the text and limits set before it existed; the
        // setters further down reach a living peer.
        spin.HandleNeeded();
        auto* peer = headless::PeerOf(spin);
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(peer->Kind(), "SpinEdit");
        EXPECT_EQ(peer->Text, "0");
        EXPECT_EQ(peer->MinValue, -2);
        EXPECT_EQ(peer->MaxValue, 8);
        spin.SetIncrement(2);
        input::SpinUp(spin);
        EXPECT_EQ(peer->Increment, 2);
        EXPECT_EQ(peer->Text, "2");
        spin.SetMaxValue(1);
        EXPECT_EQ(peer->MaxValue, 1);
    }
    SetWidgetSet(nullptr);
}

} // namespace spin_test
