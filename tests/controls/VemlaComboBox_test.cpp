// The bound combo box: an enumeration shown and entered by the name of its value.
#include "BoundCases.h"

namespace boundtest {
namespace {

using namespace vcl;
using vemla::TVemlaComboBox;

// Checks a combo box bound to an enumeration property: the list it is filled with, the name it
// shows for the current value, and the ordinal it writes once its text names an element. LoadCombo
// reads a form, attaches the recorder to OnChange and then names the property, so a test starts
// with a filled list. From there a test either sets a field of Bound1 and calls Tick, which lets
// the refresh carry the value to the control, or acts on the control through input. Setting a
// field bypasses the Writes log, so an entry there comes from the control.
class VemlaComboBox : public TBoundTest {
protected:
    // Read from a form without a PropertyName, so that naming the property in code runs the fill.
    TVemlaComboBox& LoadCombo(std::string_view property, std::string_view more = {}) {
        // The extra text lands inside the Ctl1 object, so it must be whole property lines, each
        // with its own newline, such as "    Sorted = True\n".
        Load(FormText("  object Ctl1: TVemlaComboBox\n    Component = Bound1\n" + std::string(more) +
                      "  end\n"));
        TVemlaComboBox& combo = Find<TVemlaComboBox>("Ctl1");
        // Attached before the property is named, so a change reported during the fill is recorded
        // too.
        combo.SetOnChange(TNotifyEvent(&FRecorder, &TRecorder::Changed));
        combo.SetPropertyName(std::string(property));
        return combo;
    }
    TBound& Bound() { return Find<TBound>("Bound1"); }
};

TEST_F(VemlaComboBox, TheFillListsTheElementNamesFromMinValueUp) {
    // CoolHue is a subrange that begins at ordinal 2, so its list opens with hueBlue and not with
    // hueRed. Solo covers a type with a single element.
    struct TCase {
        const char* Property;
        std::vector<std::string> Items;
    } cases[] = {
        {"Hue", {"hueRed", "hueGreen", "hueBlue", "hueCyan", "hueMagenta", "hueYellow"}},
        {"CoolHue", {"hueBlue", "hueCyan", "hueMagenta", "hueYellow"}},
        {"Active", {"False", "True"}},
        {"Solo", {"soOnly"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Property);
        TVemlaComboBox& combo = LoadCombo(c.Property);
        EXPECT_EQ(combo.GetItems()->ToVector(), c.Items);
        // The peer is the widget's own copy of the list; comparing both catches items that reach
        // the component but not the screen.
        EXPECT_EQ(headless::PeerOf(combo)->Items, c.Items);
        EXPECT_TRUE(Bound().Writes.empty());
    }
}

TEST_F(VemlaComboBox, ASortedListTakesTheNamesInTheSortedOrder) {
    TVemlaComboBox& combo = LoadCombo("Hue", "    Sorted = True\n");
    EXPECT_EQ(combo.GetItems()->ToVector(), (std::vector<std::string>{"hueBlue", "hueCyan", "hueGreen",
                                                                      "hueMagenta", "hueRed", "hueYellow"}));
    // hueGreen is ordinal 1 but stands at position 2 in the sorted list. Using the ordinal as a
    // position would show hueCyan instead.
    Bound().FHue = hueGreen;
    Tick(550);
    EXPECT_EQ(combo.GetText(), "hueGreen");
}

TEST_F(VemlaComboBox, ChoosingAnItemWritesItsOrdinalAfterOnChange) {
    TVemlaComboBox& combo = LoadCombo("Hue");
    TBound& bound = Bound();
    std::vector<int> seen;
    FRecorder.OnEvent = [&] { seen.push_back(bound.FHue); };
    input::SelectItem(combo, 3);
    EXPECT_EQ(bound.FHue, hueCyan);
    EXPECT_EQ(bound.Writes, std::vector<std::string>{"Hue=3"});
    EXPECT_EQ(seen, std::vector<int>{hueRed}) << "OnChange sees the value before the write";
}

// A person's choice from the open list whose OnClick or OnChange frees the combo box or its form: the
// choice ends there, without closing the freed list or reporting anything more.
TEST_F(VemlaComboBox, ChoosingAnItemWhoseHandlerFreesTheComboBoxEndsTheChoice) {
    for (bool onClick : {false, true})
        for (bool wholeForm : {false, true}) {
            SCOPED_TRACE(std::string(onClick ? "OnClick" : "OnChange") + " frees the " +
                         (wholeForm ? "form" : "combo box"));
            TVemlaComboBox& combo = LoadCombo("Hue");
            TBound& bound = Bound();
            bound.Writes.clear();
            int events = 0;
            FRecorder.OnEvent = [&] {
                // Only the first event frees anything. A further one would free the same object
                // twice, so it is just counted and fails the check on events.
                if (events++ > 0) return;
                if (wholeForm)
                    Free(std::exchange(FForm, nullptr)); // Bound1 goes with it
                else
                    Free(&combo);
            };
            // OnChange is detached here so that the free happens in OnClick and nowhere earlier.
            if (onClick) {
                combo.SetOnChange(TNotifyEvent());
                combo.SetOnClick(TNotifyEvent(&FRecorder, &TRecorder::Clicked));
            }
            EXPECT_NO_THROW(input::SelectItem(combo, 2));
            // The handler refers to locals of this pass, so it is removed before they go out of
            // scope.
            FRecorder.OnEvent = nullptr;
            EXPECT_EQ(events, 1);
            // Bound1 lives on the form, so it may be looked at only in the passes that free the
            // combo box alone.
            if (!wholeForm) {
                EXPECT_EQ(FForm->FindComponent("Ctl1"), nullptr);
                EXPECT_TRUE(bound.Writes.empty()) << "the freed control writes nothing";
            }
        }
}

TEST_F(VemlaComboBox, ATextNamingNoElementWritesNothingUntilItDoes) {
    TVemlaComboBox& combo = LoadCombo("Hue");
    TBound& bound = Bound();
    input::ReplaceText(combo, "purple");
    EXPECT_TRUE(bound.Writes.empty());
    EXPECT_EQ(combo.GetText(), "purple");
    Tick(550);
    EXPECT_EQ(combo.GetText(), "hueRed") << "the next tick shows the value's name again";

    input::ClearText(combo);
    EXPECT_TRUE(bound.Writes.empty()) << "an empty text writes nothing";
    // The seven keystrokes pass through "H", "HU" and so on, none of which names an element. Only
    // the last completes hueCyan, so a single write of ordinal 3 is logged.
    input::TypeText(combo, "HUEcyan");
    EXPECT_EQ(bound.Writes, std::vector<std::string>{"Hue=3"}) << "only the complete name, in any case";
}

TEST_F(VemlaComboBox, ARefreshReportsItsChangeButNeverWritesBack) {
    TVemlaComboBox& combo = LoadCombo("Level");
    TBound& bound = Bound();
    bound.FLevel = lvExtra;
    Tick(550);
    EXPECT_EQ(combo.GetText(), "lvExtra");
    EXPECT_EQ(headless::PeerOf(combo)->Text, "lvExtra");
    EXPECT_GE(FRecorder.Changes, 1);
    EXPECT_TRUE(bound.Writes.empty());
}

TEST_F(VemlaComboBox, AnEmptyNameEmptiesTheListAndTheText) {
    TVemlaComboBox& combo = LoadCombo("Level");
    Tick(550);
    ASSERT_EQ(combo.GetText(), "lvLow");
    combo.SetPropertyName("");
    EXPECT_EQ(combo.GetItems()->Count(), 0);
    EXPECT_EQ(combo.GetText(), "");
    EXPECT_TRUE(Bound().Writes.empty());
}

TEST_F(VemlaComboBox, AValueOutsideTheTypeShowsAnEmptyText) {
    TVemlaComboBox& combo = LoadCombo("Level");
    // The first tick puts lvLow in the text, so the empty text below has to come from the refresh.
    // Level has the ordinals 0 to 3, and 9 has no name.
    Tick(550);
    Bound().FLevel = static_cast<TLevel>(9);
    Tick(550);
    EXPECT_EQ(combo.GetText(), "");
    EXPECT_TRUE(Bound().Writes.empty());
}

} // namespace
} // namespace boundtest
