// The bound radio group: button p stands for the ordinal MinValue + p, in both directions.
#include "BoundCases.h"

namespace boundtest {
namespace {

using namespace vcl;
using vemla::TVemlaRadioGroup;

class VemlaRadioGroup : public TBoundTest {
protected:
    TVemlaRadioGroup& LoadGroup(std::string_view fileLines, std::string_view fillProperty = {}) {
        Load(FormText("  object Ctl1: TVemlaRadioGroup\n    Component = Bound1\n" + std::string(fileLines) +
                      "  end\n"));
        TVemlaRadioGroup& group = Find<TVemlaRadioGroup>("Ctl1");
        group.SetOnClick(TNotifyEvent(&FRecorder, &TRecorder::Clicked));
        if (!fillProperty.empty()) group.SetPropertyName(std::string(fillProperty));
        return group;
    }
    TBound& Bound() { return Find<TBound>("Bound1"); }
};

TEST_F(VemlaRadioGroup, OneButtonPerElementAndTheValueSelectsItsButton) {
    TVemlaRadioGroup& group = LoadGroup("", "Level");
    TBound& bound = Bound();
    EXPECT_EQ(group.GetItems()->ToVector(), LevelNames());
    bound.FLevel = lvExtra;
    Tick(550);
    EXPECT_EQ(group.GetItemIndex(), 3);
    EXPECT_EQ(FRecorder.Clicks, 1) << "the platform reports the refresh's selection as a click";
    EXPECT_TRUE(bound.Writes.empty()) << "which writes nothing back";
}

TEST_F(VemlaRadioGroup, AClickWritesThePositionAsTheOrdinalAfterOnClick) {
    TVemlaRadioGroup& group = LoadGroup("", "Level");
    TBound& bound = Bound();
    Tick(550);
    std::vector<int> seen;
    FRecorder.OnEvent = [&] { seen.push_back(bound.FLevel); };
    input::ClickButton(group, 1);
    EXPECT_EQ(bound.FLevel, lvMiddle);
    EXPECT_EQ(bound.Writes, std::vector<std::string>{"Level=1"});
    EXPECT_EQ(seen, std::vector<int>{lvLow}) << "OnClick comes first and sees the old value";
}

// For a type from MinValue 2, the first button is labelled with the name of ordinal 2 and stands for
// it: the refresh selects it for 2, a click on it writes 2.
TEST_F(VemlaRadioGroup, AButtonStandsForMinValuePlusItsPosition) {
    TVemlaRadioGroup& group = LoadGroup("", "CoolHue");
    TBound& bound = Bound();
    EXPECT_EQ(group.GetItems()->ToVector(),
              (std::vector<std::string>{"hueBlue", "hueCyan", "hueMagenta", "hueYellow"}));
    bound.FCoolHue = hueBlue;
    Tick(550);
    EXPECT_EQ(group.GetItemIndex(), 0);
    bound.FCoolHue = hueYellow;
    Tick(550);
    EXPECT_EQ(group.GetItemIndex(), 3);
    EXPECT_TRUE(bound.Writes.empty());

    input::ClickButton(group, 1);
    EXPECT_EQ(bound.FCoolHue, hueCyan);
    input::ClickButton(group, 0);
    EXPECT_EQ(bound.FCoolHue, hueBlue);
    EXPECT_EQ(bound.Writes, (std::vector<std::string>{"CoolHue=3", "CoolHue=2"}));
    Tick(550);
    EXPECT_EQ(group.GetItemIndex(), 0) << "read back onto the same button";
}

TEST_F(VemlaRadioGroup, AButtonBeyondTheTypeWritesNothing) {
    TVemlaRadioGroup& group = LoadGroup(std::string("    PropertyName = 'Level'\n") + StoredLevelItems);
    TBound& bound = Bound();
    input::ClickButton(group, 4); // "stale"
    EXPECT_TRUE(bound.Writes.empty());
    EXPECT_EQ(FRecorder.Clicks, 1) << "OnClick still fires";
}

// Items kept from an older form may have fewer buttons than the type has elements: a value without
// its button selects none rather than a button that stands for another value.
TEST_F(VemlaRadioGroup, AValueWithoutItsButtonSelectsNone) {
    TVemlaRadioGroup& group =
        LoadGroup("    PropertyName = 'Level'\n    Items.Strings = (\n      'lvLow'\n      'lvMiddle')\n");
    TBound& bound = Bound();
    bound.FLevel = lvMiddle;
    Tick(550);
    ASSERT_EQ(group.GetItemIndex(), 1);
    bound.FLevel = lvExtra;
    Tick(550);
    EXPECT_EQ(group.GetItemIndex(), -1);
    bound.FLevel = static_cast<TLevel>(-3);
    Tick(550);
    EXPECT_EQ(group.GetItemIndex(), -1);
    EXPECT_TRUE(bound.Writes.empty());
    EXPECT_TRUE(FRecorder.Errors.empty());
}

TEST_F(VemlaRadioGroup, AnUnboundGroupStillReportsClicksAndWritesNothing) {
    TVemlaRadioGroup& group = LoadGroup(std::string(StoredLevelItems));
    TBound& bound = Bound();
    input::ClickButton(group, 2);
    EXPECT_EQ(FRecorder.Clicks, 1);
    EXPECT_TRUE(bound.Writes.empty());
    Tick(5 * 550);
    EXPECT_EQ(group.GetItemIndex(), 2) << "an unbound group is not refreshed";
}

} // namespace
} // namespace boundtest
