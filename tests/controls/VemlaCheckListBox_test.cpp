// The bound check list box: item i stands for the element of ordinal MinValue + i, that is bit
// MinValue + i of the set's value, in the refresh and in the write-back.
#include "BoundCases.h"

namespace boundtest {
namespace {

using namespace vcl;
using vemla::TVemlaCheckListBox;

class VemlaCheckListBox : public TBoundTest {
protected:
    // The two parameters bind in different ways. A PropertyName inside fileLines is read with the
    // form and leaves the items as the form gives them; fillProperty is set after loading and
    // fills the items from the set's element type. Each line in fileLines must end with a line
    // break, because "end" follows directly.
    TVemlaCheckListBox& LoadList(std::string_view fileLines, std::string_view fillProperty = {}) {
        Load(FormText("  object Ctl1: TVemlaCheckListBox\n    Component = Bound1\n" + std::string(fileLines) +
                      "  end\n"));
        TVemlaCheckListBox& list = Find<TVemlaCheckListBox>("Ctl1");
        list.SetOnClick(TNotifyEvent(&FRecorder, &TRecorder::Clicked));
        if (!fillProperty.empty()) list.SetPropertyName(std::string(fillProperty));
        return list;
    }
    TBound& Bound() { return Find<TBound>("Bound1"); }
};

TEST_F(VemlaCheckListBox, ThreeElementsShowAndWriteTheirBits) {
    TVemlaCheckListBox& list = LoadList("", "Parts");
    TBound& bound = Bound();
    EXPECT_EQ(list.GetItems()->ToVector(), (std::vector<std::string>{"ptAlpha", "ptBeta", "ptGamma"}));
    // 5 is binary 101, so bits 0 and 2 are set: ptAlpha and ptGamma. Checking item 1 below adds 2
    // and gives 7.
    bound.FParts = TParts::FromBits(5);
    Tick(550);
    EXPECT_EQ(CheckedItems(list), "ptAlpha,ptGamma");
    EXPECT_TRUE(bound.Writes.empty());
    input::ClickCheck(list, 1);
    EXPECT_EQ(bound.FParts.Bits(), 7u);
    EXPECT_EQ(FRecorder.Clicks, 1);
}

TEST_F(VemlaCheckListBox, SetPropertyNameFillsAndChecksAtOnce) {
    TVemlaCheckListBox& list = LoadList("");
    // The value is in place before the name is set and no time is advanced, so the check mark must
    // come from SetPropertyName itself.
    Bound().FParts = TParts{ptBeta};
    list.SetPropertyName("Parts");
    EXPECT_EQ(CheckedItems(list), "ptBeta");
    EXPECT_TRUE(Bound().Writes.empty());
}

// For an element type from MinValue 2 the first item carries the name of ordinal 2 and stands for its
// bit, bit 2.
TEST_F(VemlaCheckListBox, ItemIStandsForBitMinValuePlusI) {
    TVemlaCheckListBox& list = LoadList("", "CoolHues");
    TBound& bound = Bound();
    EXPECT_EQ(list.GetItems()->ToVector(),
              (std::vector<std::string>{"hueBlue", "hueCyan", "hueMagenta", "hueYellow"}));
    // Bits 2 and 4 make 4 + 16 = 20. Clicking item 1 adds bit 2 + 1 = 3, worth 8, hence the 28
    // written.
    bound.FCoolHues = (1u << hueBlue) | (1u << hueMagenta);
    Tick(550);
    EXPECT_EQ(CheckedItems(list), "hueBlue,hueMagenta");
    input::ClickCheck(list, 1);
    EXPECT_EQ(bound.FCoolHues, (1u << hueBlue) | (1u << hueCyan) | (1u << hueMagenta));
    EXPECT_EQ(bound.Writes, std::vector<std::string>{"CoolHues=28"});
    Tick(550);
    EXPECT_EQ(CheckedItems(list), "hueBlue,hueCyan,hueMagenta") << "read back onto the same items";
}

// An item is checked exactly when its bit is set: a bit of the value beyond the items checks nothing,
// and the write-back writes exactly the checked items.
TEST_F(VemlaCheckListBox, TheRefreshTestsEachItemsBit) {
    TVemlaCheckListBox& list =
        LoadList("    PropertyName = 'Parts'\n    Items.Strings = (\n      'ptAlpha'\n      'ptBeta')\n");
    TBound& bound = Bound();
    // ptGamma is bit 2, and the form lists only two items, so no item stands for it.
    bound.FParts = TParts{ptGamma};
    Tick(550);
    EXPECT_EQ(CheckedItems(list), "");
    bound.FParts = TParts{ptBeta, ptGamma};
    Tick(550);
    EXPECT_EQ(CheckedItems(list), "ptBeta");
    // The value was 6 (bits 1 and 2). The write-back builds the set from the check marks alone, 1
    // + 2 = 3; adding the clicked bit to the old value would have given 7.
    input::ClickCheck(list, 0);
    EXPECT_EQ(bound.FParts.Bits(), 3u) << "the bit beyond the items is not written back";
}

// Item 31 is bit 31, the sign bit of the value; items from 32 on have no bit.
TEST_F(VemlaCheckListBox, Item31IsTheSignBitAndLaterItemsHaveNone) {
    TVemlaCheckListBox& list = LoadList("", "WideSet");
    TBound& bound = Bound();
    ASSERT_EQ(list.GetItems()->Count(), 34);
    EXPECT_EQ(list.GetItems()->Get(33), "w33");
    // Bits 0 and 31 are set. Bit 0 matters for item 32 as well: with a shift count taken modulo 32
    // that item would read bit 0 and show as checked.
    bound.FWideSet = 0x80000001u;
    Tick(550);
    EXPECT_EQ(CheckedItems(list), "w0,w31");

    input::ClickCheck(list, 32);
    EXPECT_EQ(bound.FWideSet, 0x80000001u) << "an item without a bit adds none";
    // Item 31 was checked by the refresh, so this click clears bit 31 and the next one sets it
    // again. Item 32 keeps its mark through both clicks and still adds nothing.
    input::ClickCheck(list, 31);
    EXPECT_EQ(bound.FWideSet, 0x00000001u);
    input::ClickCheck(list, 31);
    EXPECT_EQ(bound.FWideSet, 0x80000001u);
    Tick(550);
    EXPECT_EQ(CheckedItems(list), "w0,w31") << "item 32 is never checked by the refresh";
}

TEST_F(VemlaCheckListBox, ASetOfAnIntegerRangeIsListedByNumber) {
    TVemlaCheckListBox& list = LoadList("", "SmallInts");
    TBound& bound = Bound();
    EXPECT_EQ(list.GetItems()->ToVector(),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
    // 0x85 is 128 + 4 + 1, bits 7, 2 and 0. The range starts at 0, so item and bit numbers are
    // equal, and checking item 1 adds 2 to give 0x87.
    bound.FSmallInts = 0x85;
    Tick(550);
    EXPECT_EQ(CheckedItems(list), "0,2,7");
    input::ClickCheck(list, 1);
    EXPECT_EQ(bound.FSmallInts, 0x87u);
}

TEST_F(VemlaCheckListBox, TheTimerIsOffWhileTheClickWritesAndReports) {
    TVemlaCheckListBox& list = LoadList("", "Parts");
    TBound& bound = Bound();
    std::vector<bool> enabled;
    std::vector<unsigned> written;
    // Runs inside OnClick, so it samples the timer and the property in the middle of the click,
    // when the value is already written but the timer is not yet on again.
    FRecorder.OnEvent = [&] {
        enabled.push_back(list.RefreshTimer()->GetEnabled());
        written.push_back(bound.FParts.Bits());
    };
    input::ClickCheck(list, 2);
    EXPECT_EQ(enabled, std::vector<bool>{false});
    // The set starts empty, so checking item 2 writes just bit 2, which is 4.
    EXPECT_EQ(written, std::vector<unsigned>{4u}) << "OnClick sees the value written";
    EXPECT_TRUE(list.RefreshTimer()->GetEnabled());
}

TEST_F(VemlaCheckListBox, AnExceptionInTheClickLeavesTheTimerOffUntilTheNextClick) {
    TVemlaCheckListBox& list = LoadList("", "FragileParts");
    TBound& bound = Bound();
    bound.FailSet = true;
    EXPECT_THROW(input::ClickCheck(list, 0), EPropertyError);
    EXPECT_FALSE(list.RefreshTimer()->GetEnabled());
    bound.FailSet = false;
    input::ClickCheck(list, 1);
    EXPECT_TRUE(list.RefreshTimer()->GetEnabled());
    // The mark on item 0 outlived the failed write, since no refresh ran in between, so the second
    // click writes both items: 1 + 2 = 3.
    EXPECT_EQ(bound.FFragileParts.Bits(), 3u);
}

TEST_F(VemlaCheckListBox, AnUnboundClickReportsAndSwitchesTheTimerOn) {
    TVemlaCheckListBox& list = LoadList("    Items.Strings = (\n      'a'\n      'b')\n");
    TBound& bound = Bound();
    // Switched off by hand first, so that finding it on afterwards proves the click did it.
    list.RefreshTimer()->SetEnabled(false);
    input::ClickCheck(list, 0);
    EXPECT_EQ(FRecorder.Clicks, 1);
    EXPECT_TRUE(list.RefreshTimer()->GetEnabled());
    EXPECT_TRUE(bound.Writes.empty());
}

TEST_F(VemlaCheckListBox, AnEmptyListWhileBoundWritesTheEmptySet) {
    TVemlaCheckListBox& list = LoadList("    PropertyName = 'Parts'\n");
    TBound& bound = Bound();
    bound.FParts = TParts{ptBeta};
    Tick(550);
    EXPECT_EQ(list.GetItems()->Count(), 0);
    // There is no item to check, so the list itself is clicked. The write-back finds no check
    // marks and writes 0, which clears ptBeta from the property.
    input::Click(list);
    EXPECT_EQ(bound.Writes, std::vector<std::string>{"Parts=0"});
}

} // namespace
} // namespace boundtest
