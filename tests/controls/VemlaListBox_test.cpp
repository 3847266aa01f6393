// The bound list box: the selected item is the one named by the property's value, in both directions.
#include "BoundCases.h"

namespace boundtest {
namespace {

using namespace vcl;
using vemla::TVemlaListBox;

class VemlaListBox : public TBoundTest {
protected:
    // Read from a form with the given lines; a property named here (not in the file) is filled in code.
    TVemlaListBox& LoadList(std::string_view fileLines, std::string_view fillProperty = {}) {
        Load(FormText("  object Ctl1: TVemlaListBox\n    Component = Bound1\n" + std::string(fileLines) +
                      "  end\n"));
        TVemlaListBox& list = Find<TVemlaListBox>("Ctl1");
        list.SetOnClick(TNotifyEvent(&FRecorder, &TRecorder::Clicked));
        if (!fillProperty.empty()) list.SetPropertyName(std::string(fillProperty));
        return list;
    }
    TBound& Bound() { return Find<TBound>("Bound1"); }
};

// The refresh selects the first item whose text is the name of the value, or none; a position would
// show another value in a sorted list, for a subrange type and for items kept from an older form.
TEST_F(VemlaListBox, TheRefreshSelectsTheItemNamedByTheValue) {
    struct TCase {
        const char* Name;
        const char* FileLines;
        const char* Fill;
        std::function<void(TBound&)> Value;
        int Index;
    } cases[] = {
        {"sorted list", "    Sorted = True\n", "Hue", [](TBound& b) { b.FHue = hueGreen; }, 2},
        {"subrange from 2", "", "CoolHue", [](TBound& b) { b.FCoolHue = hueBlue; }, 0},
        {"subrange, last", "", "CoolHue", [](TBound& b) { b.FCoolHue = hueYellow; }, 3},
        {"older items, name missing",
         "    PropertyName = 'Hue'\n    Items.Strings = (\n      'hueRed'\n      'hueGreen')\n", "",
         [](TBound& b) { b.FHue = hueBlue; }, -1},
        {"older items, reordered",
         "    PropertyName = 'Hue'\n    Items.Strings = (\n      'hueYellow'\n      'hueBlue'\n      "
         "'hueRed')\n",
         "", [](TBound& b) { b.FHue = hueBlue; }, 1},
        {"the first of equal items",
         "    PropertyName = 'Hue'\n    Items.Strings = (\n      'x'\n      'hueCyan'\n      'hueCyan')\n",
         "", [](TBound& b) { b.FHue = hueCyan; }, 1},
        {"a value outside the type", "", "Hue", [](TBound& b) { b.FHue = static_cast<THue>(8); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TVemlaListBox& list = LoadList(c.FileLines, c.Fill);
        TBound& bound = Bound();
        list.SetItemIndex(c.Index == 0 ? 1 : 0); // so the refresh must move the selection
        c.Value(bound);
        Tick(550);
        EXPECT_EQ(list.GetItemIndex(), c.Index);
        EXPECT_EQ(headless::PeerOf(list)->ItemIndex, c.Index);
        EXPECT_TRUE(bound.Writes.empty());
        EXPECT_EQ(FRecorder.Clicks, 0) << "selecting in code reports no click";
    }
}

TEST_F(VemlaListBox, AClickWritesTheOrdinalOfTheClickedNameAndTheSelectionStays) {
    TVemlaListBox& list = LoadList("    Sorted = True\n", "Hue");
    TBound& bound = Bound();
    input::ClickItem(list, 1); // "hueCyan" in the sorted list
    EXPECT_EQ(bound.FHue, hueCyan);
    Tick(550);
    EXPECT_EQ(list.GetItemIndex(), 1);
    EXPECT_EQ(bound.Writes, std::vector<std::string>{"Hue=3"});

    TVemlaListBox& sub = LoadList("", "CoolHue");
    input::ClickItem(sub, 0);
    EXPECT_EQ(Bound().FCoolHue, hueBlue);
    Tick(550);
    EXPECT_EQ(sub.GetItemIndex(), 0);
}

TEST_F(VemlaListBox, OnClickRunsAfterTheWrite) {
    TVemlaListBox& list = LoadList("", "Level");
    TBound& bound = Bound();
    std::vector<int> seen;
    FRecorder.OnEvent = [&] { seen.push_back(bound.FLevel); };
    input::ClickItem(list, 2);
    EXPECT_EQ(seen, std::vector<int>{lvHigh});
}

TEST_F(VemlaListBox, AClickWritesNothingWhenTheItemNamesNoElementOrTheListIsUnbound) {
    TVemlaListBox& list =
        LoadList("    PropertyName = 'Hue'\n    Items.Strings = (\n      'hueRed'\n      'purple')\n");
    TBound& bound = Bound();
    input::ClickItem(list, 1);
    EXPECT_TRUE(bound.Writes.empty());
    EXPECT_EQ(FRecorder.Clicks, 1) << "OnClick still fires";

    list.SetPropertyName("");
    list.GetItems()->Add("hueBlue");
    input::ClickItem(list, 0);
    EXPECT_TRUE(bound.Writes.empty());
    EXPECT_EQ(FRecorder.Clicks, 2);
}

} // namespace
} // namespace boundtest
