// The bound check box: checked while the ordinal is not 0; a click writes 1 or 0 where the type has it.
#include "BoundCases.h"

namespace boundtest {
namespace {

using namespace vcl;
using vemla::TVemlaCheckBox;

// The tests change the bound value through the F... fields, not the setters, so an entry in Writes
// can only come from the control.
class VemlaCheckBox : public TBoundTest {
protected:
    // Each call reads a new form, so both the box and Bound() must be fetched again afterwards.
    // The click handler is attached after loading, so clicks raised while the form is read are not
    // counted. An empty property name leaves the box unbound.
    TVemlaCheckBox& LoadBox(std::string_view property) {
        Load(FormText("  object Ctl1: TVemlaCheckBox\n    Component = Bound1\n    PropertyName = '" +
                      std::string(property) + "'\n  end\n"));
        TVemlaCheckBox& box = Find<TVemlaCheckBox>("Ctl1");
        box.SetOnClick(TNotifyEvent(&FRecorder, &TRecorder::Clicked));
        return box;
    }
    TBound& Bound() { return Find<TBound>("Bound1"); }
};

// Showing an enumeration at ordinal 2 must not turn it into 1.
TEST_F(VemlaCheckBox, ShowingAnOrdinalOfTwoLeavesItTwo) {
    TVemlaCheckBox& box = LoadBox("Level");
    TBound& bound = Bound();
    bound.FLevel = lvHigh;
    Tick(110);
    EXPECT_TRUE(box.GetChecked());
    EXPECT_EQ(headless::PeerOf(box)->State, cbChecked);
    EXPECT_EQ(bound.FLevel, lvHigh);
    EXPECT_TRUE(bound.Writes.empty());
    EXPECT_EQ(FRecorder.Clicks, 1) << "the platform reports the refresh's change as a click";
    // Ten more rounds give a write-back triggered by the refresh's own click time to show up as
    // Level=1.
    Tick(10 * 110);
    EXPECT_EQ(bound.FLevel, lvHigh);

    // The box starts checked, so the first toggle writes 0 and the second writes 1; the earlier
    // ordinal 2 is not restored.
    input::Toggle(box);
    EXPECT_EQ(bound.FLevel, lvLow);
    input::Toggle(box);
    EXPECT_EQ(bound.FLevel, lvMiddle) << "a click that checks writes 1";
    EXPECT_EQ(bound.Writes, (std::vector<std::string>{"Level=0", "Level=1"}));
}

TEST_F(VemlaCheckBox, FollowsABoolean) {
    TVemlaCheckBox& box = LoadBox("Active");
    TBound& bound = Bound();
    bound.FActive = true;
    Tick(110);
    EXPECT_TRUE(box.GetChecked());
    bound.FActive = false;
    Tick(110);
    EXPECT_FALSE(box.GetChecked());
    EXPECT_TRUE(bound.Writes.empty());
}

// A click writes 1 or 0 only where the type has that ordinal.
TEST_F(VemlaCheckBox, AClickWritesOnlyAnOrdinalOfTheType) {
    struct TCase {
        const char* Property;
        std::vector<std::string> Writes; // after checking, then unchecking
    } cases[] = {
        {"Solo", {"Solo=0"}}, // a single element, ordinal 0 only
        {"CoolHue", {}},      // ordinals 2..5: neither 0 nor 1
        {"Active", {"Active=1", "Active=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Property);
        TVemlaCheckBox& box = LoadBox(c.Property);
        TBound& bound = Bound();
        // CoolHue starts at ordinal 2, which counts as checked, so the box is brought to unchecked
        // first and the writes of that step are dropped. No time passes between the toggles below:
        // a refresh would undo a check mark that could not be written, such as that of Solo, whose
        // value stays 0.
        if (box.GetChecked()) input::Toggle(box);
        bound.Writes.clear();
        input::Toggle(box);
        EXPECT_TRUE(box.GetChecked());
        input::Toggle(box);
        EXPECT_FALSE(box.GetChecked());
        EXPECT_EQ(bound.Writes, c.Writes);
    }
}

TEST_F(VemlaCheckBox, HasTwoStatesOnly) {
    TVemlaCheckBox& box = LoadBox("Active");
    EXPECT_FALSE(box.GetAllowGrayed());
    std::vector<TCheckBoxState> states;
    // Four toggles make two full cycles, so a grayed state anywhere in the cycle would shift the
    // sequence.
    for (int i = 0; i < 4; ++i) {
        input::Toggle(box);
        states.push_back(box.GetState());
    }
    EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbChecked, cbUnchecked}));
}

TEST_F(VemlaCheckBox, AnUnboundBoxTogglesAndReportsButWritesNothing) {
    TVemlaCheckBox& box = LoadBox("");
    TBound& bound = Bound();
    input::Toggle(box);
    EXPECT_TRUE(box.GetChecked());
    EXPECT_EQ(FRecorder.Clicks, 1);
    Tick(10 * 110);
    EXPECT_TRUE(box.GetChecked()) << "not refreshed while unbound";
    EXPECT_TRUE(bound.Writes.empty());
}

TEST_F(VemlaCheckBox, ANewNameTakesEffectAtTheNextTick) {
    TVemlaCheckBox& box = LoadBox("Active");
    TBound& bound = Bound();
    Tick(110);
    // Active is still false and Level is now 3, so a check mark can only come from reading the new
    // property.
    bound.FLevel = lvExtra;
    box.SetPropertyName("Level");
    EXPECT_FALSE(box.GetChecked()) << "no refresh at once";
    Tick(110);
    EXPECT_TRUE(box.GetChecked());
    EXPECT_TRUE(bound.Writes.empty());
}

TEST_F(VemlaCheckBox, AnotherComponentKeepsTheCheckMark) {
    TVemlaCheckBox& box = LoadBox("Active");
    Bound().FActive = true;
    Tick(110);
    // Dropping the component also clears the property name, but the mark left by the last refresh
    // stays.
    box.SetComponent(nullptr);
    EXPECT_EQ(box.GetPropertyName(), "");
    EXPECT_TRUE(box.GetChecked());
}

} // namespace
} // namespace boundtest
