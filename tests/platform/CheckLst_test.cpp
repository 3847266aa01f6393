/*
 * Checks the marks of a TCheckListBox: how they are set, how clicks change and report them, and
 * how they stay with their items. The fixture ties a list of three items to a log whose handlers
 * write down marks and selection as they stand at the moment of the call, so one string shows both
 * the order of events and the state each handler saw. Marks set in code must leave that log empty.
 * The last test attaches a headless widget set and compares the marks that the peer holds with
 * those of the list.
 */
#include "ControlsTestSupport.h"

#include <headless/HeadlessWidgetSet.h>
#include <vcl/CheckLst.h>
#include <vcl/Filer.h>
#include <vcl/Input.h>

namespace checklst_test {

using namespace vcl;
using controls_test::TEventLog;

// Records the marks and the selection each handler sees.
class TMarkLog : public TEventLog {
public:
    // Keeps a reference and owns nothing, so the list must outlive the log.
    explicit TMarkLog(TCheckListBox& list) : List(list) {}
    void Click(TObject*) { Events.push_back("Click " + Marks()); }
    void ClickCheck(TObject*) { Events.push_back("ClickCheck " + Marks()); }
    // "x-?@1": checked, unchecked, grayed, then the selected index.
    std::string Marks() const {
        std::string s;
        // The state itself is the index into the string, which relies on the values unchecked 0,
        // checked 1 and grayed 2.
        for (int i = 0; i < List.GetItems()->Count(); ++i) s += "-x?"[List.GetState(i)];
        return s + "@" + std::to_string(List.GetItemIndex());
    }
    TCheckListBox& List;
};

class CheckListBox : public ::testing::Test {
protected:
    CheckListBox() {
        List.SetName("List");
        List.GetItems()->SetCommaText("A,B,C");
        List.SetOnClick(TNotifyEvent(&Log, &TMarkLog::Click));
        List.SetOnClickCheck(TNotifyEvent(&Log, &TMarkLog::ClickCheck));
    }
    // Declared before Log, which refers to it, and so destroyed after it.
    TCheckListBox List{nullptr};
    TMarkLog Log{List};
};

TEST_F(CheckListBox, MarksSetInCodeReportNothing) {
    EXPECT_EQ(Log.Marks(), "---@-1"); // new items come unchecked
    List.SetChecked(0, true);
    List.SetState(2, cbGrayed); // also without AllowGrayed
    List.SetChecked(1, false);
    EXPECT_TRUE(List.GetChecked(0));
    // Item 2 is grayed, and grayed does not count as checked.
    EXPECT_FALSE(List.GetChecked(2));
    EXPECT_EQ(Log.Marks(), "x-?@-1");
    EXPECT_TRUE(Log.Events.empty());
    // Three items, so 3 is the first index past the end; -1 checks the other side.
    EXPECT_THROW(List.SetChecked(3, true), EListError);
    EXPECT_THROW((void)List.GetState(-1), EListError);
}

// Each click gives two events, ClickCheck and then Click, and both already show the new mark and
// selection. Without AllowGrayed a second click takes the mark off again.
TEST_F(CheckListBox, AClickOnABoxTogglesSelectsThenReports) {
    input::ClickCheck(List, 1);
    input::ClickCheck(List, 1);
    // The handlers see the new mark and the selected item.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"ClickCheck -x-@1", "Click -x-@1", "ClickCheck ---@1",
                                                    "Click ---@1"}));
    // With AllowGrayed the mark passes through grayed.
    List.SetAllowGrayed(true);
    std::string cycle;
    for (int i = 0; i < 4; ++i) {
        input::ClickCheck(List, 0);
        cycle += "-x?"[List.GetState(0)];
    }
    // Item 0 starts unchecked, so the four clicks give grayed, checked, unchecked, grayed. It
    // stays grayed, which is the first mark in the events checked below.
    EXPECT_EQ(cycle, "?x-?");
    // Space clicks the box of the selected item; a click on the text selects without marking.
    input::ClickItem(List, 2);
    // Drops what the earlier clicks logged, so that just the events of the key press are compared.
    Log.Events.clear();
    input::PressKey(List, VK_SPACE);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"ClickCheck ?-?@2", "Click ?-?@2"}));

    EXPECT_THROW(input::ClickCheck(List, 3), EStringListError);
    // A hidden list cannot be clicked, even at a valid index.
    List.SetVisible(false);
    EXPECT_THROW(input::ClickCheck(List, 0), EInvalidOperation);
}

TEST_F(CheckListBox, MarksFollowTheirItems) {
    List.SetChecked(0, true);   // A
    List.SetState(2, cbGrayed); // C
    // Reads texts and marks together, so a mark that stays at its index while its item moves shows
    // at once.
    auto items = [&] { return List.GetItems()->GetCommaText() + " " + Log.Marks(); };
    List.GetItems()->Insert(1, "X");
    EXPECT_EQ(items(), "A,X,B,C x--?@-1");
    List.GetItems()->Delete(0);
    EXPECT_EQ(items(), "X,B,C --?@-1");
    List.GetItems()->Exchange(0, 2);
    EXPECT_EQ(items(), "C,B,X ?--@-1");
    List.SetChecked(2, true); // X
    // Sorting moves C, B, X with marks ?, -, x to B, C, X with -, ?, x.
    List.SetSorted(true);
    EXPECT_EQ(items(), "B,C,X -?x@-1");
    List.GetItems()->Add("A"); // sorted: goes first, unchecked
    EXPECT_EQ(items(), "A,B,C,X --?x@-1");
    // Clearing must drop the marks too, or Z would take over an old one at index 0.
    List.Clear();
    List.GetItems()->Add("Z");
    EXPECT_EQ(items(), "Z -@-1");
    EXPECT_TRUE(Log.Events.empty());
}

TEST_F(CheckListBox, FormFilesStoreItemsNotMarks) {
    // Both handlers are taken off before writing, so the text holds no event properties.
    List.SetOnClick(nullptr);
    List.SetOnClickCheck(nullptr);
    List.SetChecked(1, true);
    List.SetAllowGrayed(true);
    const AnsiString text = WriteComponentToText(&List);
    EXPECT_NE(text.find("AllowGrayed = True"), std::string::npos);
    EXPECT_EQ(text.find("Checked"), std::string::npos);
    TCheckListBox copy(nullptr);
    ReadComponentFromText(text, &copy);
    EXPECT_EQ(copy.GetItems()->GetCommaText(), "A,B,C");
    // Item 1 was checked when the text was written; the copy gets the item without its mark.
    EXPECT_FALSE(copy.GetChecked(1));
    EXPECT_EQ(GetClass("TCheckListBox"), TCheckListBox::StaticClass());
}

TEST_F(CheckListBox, ThePeerShowsTheMarks) {
    headless::THeadlessWidgetSet widgetSet;
    SetWidgetSet(&widgetSet);
    List.SetChecked(0, true);
    // The first mark is set before the handle exists and has to reach the peer when it is created.
    // The changes after the click helper test the other way, passing on to a live peer.
    List.HandleNeeded();
    auto* peer = headless::PeerOf(List);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->Kind(), "CheckListBox");
    EXPECT_EQ(peer->States, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbUnchecked}));
    input::ClickCheck(List, 2);
    List.GetItems()->Insert(0, "N");
    List.SetAllowGrayed(true);
    // Clicking item 2 gives x, -, x and the insertion puts an unchecked item in front. AllowGrayed
    // comes on after the click, so the click went straight to checked.
    EXPECT_EQ(peer->States, (std::vector<TCheckBoxState>{cbUnchecked, cbChecked, cbUnchecked, cbChecked}));
    EXPECT_EQ(peer->Items.size(), 4u);
    EXPECT_TRUE(peer->AllowGrayed);
    // The list belongs to the fixture and outlives the local widget set, so its handle must go
    // first, and the global pointer must be reset before the widget set is destroyed.
    List.DestroyHandle();
    SetWidgetSet(nullptr);
}

} // namespace checklst_test
