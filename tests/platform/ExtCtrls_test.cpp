/*
 * Checks a radio group's selection and a panel's frame through their setters, simulated clicks and
 * keys, form text, and the peers of a headless widget set. The radio group tests share a fixture
 * of three items and a log that records handler calls as strings such as Click(Group); counts add
 * up until a test clears the log. The streaming tests write a control to text, or take text given
 * by hand, and read it into a fresh control. The peer test needs its widget set installed before
 * handles are made, then compares what the peers hold with what the controls were given.
 */
#include "ControlsTestSupport.h"

#include <headless/HeadlessWidgetSet.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Input.h>

#include <climits>
#include <memory>

namespace extctrls_test {

using namespace vcl;
using controls_test::PublishedNames;
using controls_test::TEventLog;

// A descendant of the base publishes its own choice, as the bound radio group does.
class TMyRadioGroup : public TCustomRadioGroup {
    VCL_CLASS(TMyRadioGroup, TCustomRadioGroup)
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};
// ItemIndex is left out on purpose: the published test below expects to find it on TRadioGroup and
// not here.
VCL_PUBLISHED(TMyRadioGroup, Publish("Color"), Publish("Columns"), Publish("Items"), Publish("ParentColor"),
              Publish("TabStop"))

class RadioGroup : public ::testing::Test {
protected:
    RadioGroup() {
        Group.SetName("Group");
        Group.GetItems()->SetCommaText("A,B,C");
        Group.SetOnClick(TNotifyEvent(&Log, &TEventLog::Click));
        // Drops anything recorded during setup, so that a test's counts start at zero.
        Log.Events.clear();
    }
    // Declared before Group, so it is destroyed after it and the handler's target outlives the
    // control that calls it.
    TEventLog Log;
    TRadioGroup Group{nullptr};
};

TEST_F(RadioGroup, SetItemIndexClampsAndReportsOnlyChanges) {
    struct TStep {
        Integer Set;
        Integer Expected;
        bool Clicked;
    };
    // Each step starts from the index that the one before it left. With items 0 to 2, 7 moves the
    // selection from 1 to 2 and reports; INT_MAX then clamps to 2 again, which is no change and so
    // no report. Anything below -1 becomes -1, no selection.
    const TStep steps[] = {
        {1, 1, true},   {1, 1, false},   {7, 2, true}, {INT_MAX, 2, false},
        {-5, -1, true}, {-1, -1, false}, {0, 0, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Set);
        Log.Events.clear();
        Group.SetItemIndex(s.Set);
        EXPECT_EQ(Group.GetItemIndex(), s.Expected);
        EXPECT_EQ(Log.CountOf("Click"), s.Clicked ? 1 : 0);
    }
    // OnClick sees the new selection.
    Group.SetOnClick(TNotifyEvent(&Log, &TEventLog::Fail));
    // The handler throws after the index has moved from 0 to 2. The exception reaches the caller
    // and the new index stays; nothing is rolled back.
    EXPECT_THROW(Group.SetItemIndex(2), EInvalidOperation);
    EXPECT_EQ(Group.GetItemIndex(), 2);

    // Without items the last valid index is -1, so even 0 clamps to no selection.
    TRadioGroup empty(nullptr);
    empty.SetItemIndex(0);
    EXPECT_EQ(empty.GetItemIndex(), -1);
}

TEST_F(RadioGroup, APersonsClickSelectsAndReportsOnce) {
    input::ClickButton(Group, 2);
    EXPECT_EQ(Group.GetItemIndex(), 2);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Click(Group)"}));
    // The button that is already selected does not change: no report.
    input::ClickButton(Group, 2);
    EXPECT_EQ(Log.CountOf("Click"), 1);
    // Arrow keys move the selection as clicks do, and stop at the ends.
    input::PressKey(Group, VK_UP);
    // From 2 the three presses give 1, 0 and 0. The last changes nothing, so the count is one
    // click plus two moves, 3.
    input::PressKey(Group, VK_UP);
    input::PressKey(Group, VK_UP);
    EXPECT_EQ(Group.GetItemIndex(), 0);
    EXPECT_EQ(Log.CountOf("Click"), 3);

    // A click on a button that does not exist raises an error, unlike SetItemIndex, which clamps
    // the same numbers.
    EXPECT_THROW(input::ClickButton(Group, 3), EStringListError);
    EXPECT_THROW(input::ClickButton(Group, -1), EStringListError);
    Group.SetEnabled(false);
    // Button 1 exists and is not selected, so the refusal comes from the disabled state alone.
    EXPECT_THROW(input::ClickButton(Group, 1), EInvalidOperation);
    EXPECT_EQ(Group.GetItemIndex(), 0);
}

TEST_F(RadioGroup, ChangingItemsKeepsThePositionSilently) {
    Group.SetItemIndex(1);
    // Selecting 1 reported a click; the final count of zero covers the list changes alone.
    Log.Events.clear();
    Group.GetItems()->Insert(0, "Z"); // the selection is a position, not an item
    EXPECT_EQ(Group.GetItemIndex(), 1);
    // The list is now Z,A,B,C. Deleting from the end leaves Z,A, where position 1 is still valid
    // and now means A instead of B.
    Group.GetItems()->Delete(3);
    Group.GetItems()->Delete(2);
    EXPECT_EQ(Group.GetItemIndex(), 1);
    Group.GetItems()->Delete(1); // shorter than the selection: the last button
    EXPECT_EQ(Group.GetItemIndex(), 0);
    Group.GetItems()->Clear();
    EXPECT_EQ(Group.GetItemIndex(), -1);
    EXPECT_EQ(Log.CountOf("Click"), 0);
}

TEST_F(RadioGroup, ColumnsStayBetweenOneAndSixteen) {
    // The first element spells out std::pair so that the braced ones after it can be converted to
    // the same type.
    for (auto [set, expected] : {std::pair{0, 1}, {-3, 1}, {4, 4}, {17, 16}, {INT_MIN, 1}}) {
        Group.SetColumns(set);
        EXPECT_EQ(Group.GetColumns(), expected);
    }
}

TEST(RadioGroupStreaming, ASelectionReadBeforeTheItemsTakesEffectWhenLoaded) {
    // The writer puts ItemIndex before Items; the reader must not clamp it against an empty list.
    TRadioGroup original(nullptr);
    original.SetName("Choice");
    original.GetItems()->SetCommaText("One,Two,Three");
    original.SetItemIndex(2);
    original.SetColumns(2);
    const AnsiString text = WriteComponentToText(&original);
    EXPECT_NE(text.find("ItemIndex = 2"), std::string::npos);
    EXPECT_NE(text.find("Columns = 2"), std::string::npos);
    // Guards the premise of the test: with Items first, a reader that clamps at once would pass
    // too.
    EXPECT_LT(text.find("ItemIndex"), text.find("Items.Strings"));

    TEventLog log;
    TRadioGroup copy(nullptr);
    // Attached before reading, so that a report made during loading would be counted.
    copy.SetOnClick(TNotifyEvent(&log, &TEventLog::Click));
    ReadComponentFromText(text, &copy);
    EXPECT_EQ(copy.GetItemIndex(), 2);
    EXPECT_EQ(copy.GetItems()->GetCommaText(), "One,Two,Three");
    EXPECT_EQ(log.CountOf("Click"), 0); // loading reports nothing

    // A stored selection beyond the items is clamped once they are there.
    TRadioGroup clamped(nullptr);
    // With two items, 9 ends up as the last index, 1.
    ReadComponentFromText(
        "object G: TRadioGroup\n  ItemIndex = 9\n  Items.Strings = (\n    'x'\n    'y')\nend\n", &clamped);
    EXPECT_EQ(clamped.GetItemIndex(), 1);
}

TEST(RadioGroupPublished, BaseDeclaresDescendantsPublishWithThePlatformDefaults) {
    const auto base = PublishedNames(TWinControl::StaticClassInfo());
    // Equal lists mean that the custom base publishes nothing beyond what TWinControl does;
    // descendants choose for themselves.
    EXPECT_EQ(PublishedNames(TCustomRadioGroup::StaticClassInfo()), base);
    struct TCase {
        const char* Name;
        Integer Default;
    };
    for (PTypeInfo type : {TRadioGroup::StaticClassInfo(), TMyRadioGroup::StaticClassInfo()}) {
        // Defaults are compared as ordinals, so a Boolean appears as 0 or 1.
        for (const TCase& c : {TCase{"Columns", 1}, TCase{"ParentColor", 1}, TCase{"TabStop", 0},
                               TCase{"Color", static_cast<Integer>(clWindow)}}) {
            SCOPED_TRACE(type->Name.Str() + "." + c.Name);
            PPropInfo p = GetPropInfo(type, c.Name);
            // Stops the test here, because the next check dereferences the pointer.
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->Default, c.Default);
        }
    }
    PPropInfo itemIndex = GetPropInfo(TRadioGroup::StaticClassInfo(), "ItemIndex");
    ASSERT_NE(itemIndex, nullptr);
    EXPECT_EQ(itemIndex->Default, -1);
    EXPECT_EQ(GetPropInfo(TMyRadioGroup::StaticClassInfo(), "ItemIndex"), nullptr);
    EXPECT_EQ(GetClass("TRadioGroup"), TRadioGroup::StaticClass());
    EXPECT_EQ(GetClass("TPanel"), TPanel::StaticClass());
}

// ---------------------------------------------------------------------------------------------------
// Panel

TEST(Panel, DefaultsAreThoseOfAPanelAndAreNotStored) {
    TPanel panel(nullptr);
    EXPECT_EQ(panel.GetAlignment(), taCenter);
    EXPECT_EQ(panel.GetBevelOuter(), bvRaised);
    EXPECT_EQ(panel.GetBevelInner(), bvNone);
    EXPECT_EQ(panel.GetColor(), clBtnFace);
    EXPECT_EQ(panel.GetWidth(), 185);
    EXPECT_EQ(panel.GetHeight(), 41);
    const AnsiString text = WriteComponentToText(&panel);
    // These are substring searches: Bevel covers BevelInner, BevelOuter and BevelWidth at once.
    for (const char* absent : {"Color", "ParentColor", "Bevel", "Alignment", "Caption", "BorderStyle"}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(text.find(absent), std::string::npos);
    }
    panel.SetBevelInner(bvLowered);
    panel.SetAlignment(taLeftJustify);
    const AnsiString changed = WriteComponentToText(&panel);
    EXPECT_NE(changed.find("BevelInner = bvLowered"), std::string::npos);
    EXPECT_NE(changed.find("Alignment = taLeftJustify"), std::string::npos);
}

TEST(Panel, AlignedChildrenStayInsideTheFrame) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 100, 50);
    // Declared after its parent, so it is destroyed first, while the panel still exists.
    TPanel child(nullptr);
    child.SetParent(&panel);
    child.SetAlign(alClient);
    EXPECT_EQ(child.GetBoundsRect(), Bounds(1, 1, 98, 48)); // the raised outer bevel

    panel.SetBevelInner(bvLowered);
    panel.SetBevelWidth(2);
    panel.SetBorderWidth(3);
    // Two visible bevels of 2 plus a border of 3 make 7 on each side, so the client child gets 100
    // - 14 = 86 by 50 - 14 = 36. The setters realign it without a further call.
    EXPECT_EQ(panel.FrameWidth(), 7);
    EXPECT_EQ(child.GetBoundsRect(), Bounds(7, 7, 86, 36));

    panel.SetBevelOuter(bvNone);
    panel.SetBevelInner(bvNone);
    // A bevel set to bvNone takes no room whatever BevelWidth says; only the border of 3 remains.
    EXPECT_EQ(child.GetBoundsRect(), Bounds(3, 3, 94, 44));

    // Out-of-range widths are corrected; a frame wider than the panel leaves no room, without overflow.
    panel.SetBevelWidth(0);
    EXPECT_EQ(panel.GetBevelWidth(), 1);
    panel.SetBorderWidth(-4);
    EXPECT_EQ(panel.GetBorderWidth(), 0);
    panel.SetBevelOuter(bvRaised);
    panel.SetBorderWidth(INT_MAX);
    // Border INT_MAX plus the raised bevel of 1 saturates instead of wrapping, and the child's
    // size stops at 0 rather than going negative.
    EXPECT_EQ(panel.FrameWidth(), INT_MAX);
    EXPECT_EQ(child.GetWidth(), 0);
    EXPECT_EQ(child.GetHeight(), 0);
}

TEST(Panel, OnResizeFollowsSizeChangesOnly) {
    TEventLog log;
    TPanel panel(nullptr);
    // The log's Click handler serves as a plain counter here, so Click entries stand for resizes.
    panel.SetOnResize(TNotifyEvent(&log, &TEventLog::Click));
    panel.SetLeft(10);
    EXPECT_EQ(log.CountOf("Click"), 0);
    panel.SetWidth(200);
    // Moves the panel and changes its height from 41 to 60 in one call, which counts as one
    // resize.
    panel.SetBounds(5, 5, 200, 60);
    EXPECT_EQ(log.CountOf("Click"), 2);
}

// ---------------------------------------------------------------------------------------------------
// Peers

class ExtCtrlsPeers : public ::testing::Test {
protected:
    ExtCtrlsPeers() { SetWidgetSet(&WidgetSet); }
    // Runs after the test's local controls are gone and before the WidgetSet member is destroyed,
    // so the global pointer never outlives its object.
    ~ExtCtrlsPeers() override { SetWidgetSet(nullptr); }
    headless::THeadlessWidgetSet WidgetSet;
};

TEST_F(ExtCtrlsPeers, RadioGroupAndPanelTellTheirPeersEveryChange) {
    TPanel panel(nullptr);
    TRadioGroup group(nullptr);
    group.SetParent(&panel);
    group.GetItems()->SetCommaText("A,B");
    group.SetItemIndex(1);
    group.SetColumns(2);
    panel.SetBevelInner(bvLowered);
    // Everything above was set before any handle was requested, so the peers must receive it on
    // creation. Asking the panel for its handle brings the child group's peer along.
    panel.HandleNeeded();

    auto* groupPeer = headless::PeerOf(group);
    auto* panelPeer = headless::PeerOf(panel);
    ASSERT_NE(groupPeer, nullptr);
    ASSERT_NE(panelPeer, nullptr);
    EXPECT_EQ(groupPeer->Kind(), "RadioGroup");
    EXPECT_EQ(groupPeer->Items, (std::vector<AnsiString>{"A", "B"}));
    EXPECT_EQ(groupPeer->ItemIndex, 1);
    EXPECT_EQ(groupPeer->Columns, 2);
    EXPECT_EQ(panelPeer->BevelInner, static_cast<Integer>(bvLowered));
    EXPECT_EQ(panelPeer->Alignment, taCenter);

    // From here on changes must reach the existing peers: the pointers taken above are kept, so a
    // control that replaced its peer would break these checks.
    group.GetItems()->Add("C");
    // Index 2 is valid only because C was just added.
    input::ClickButton(group, 2);
    EXPECT_EQ(groupPeer->Items.size(), 3u);
    EXPECT_EQ(groupPeer->ItemIndex, 2);
    group.GetItems()->Clear();
    EXPECT_TRUE(groupPeer->Items.empty());
    EXPECT_EQ(groupPeer->ItemIndex, -1);
    panel.SetAlignment(taRightJustify);
    panel.SetBevelWidth(3);
    EXPECT_EQ(panelPeer->Alignment, taRightJustify);
    EXPECT_EQ(panelPeer->BevelWidth, 3);
}

} // namespace extctrls_test
