/*
 * Checks list views and tree views from three sides: their published properties, their form-file
 * text and their headless peers. The streaming tests build or load a control, write it to text and
 * compare what is read back, and they also feed the reader broken binary item data. The peer test
 * installs a widget set, shows a form and then follows changes both ways, from control to peer and
 * from a click on the peer back to the control. The widget set is global, so the form and its
 * handles must be gone before it is taken away.
 */
#include "ControlsTestSupport.h"
#include "FormObjects.h"

#include <headless/HeadlessComCtrls.h>
#include <vcl/ComCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>

namespace comctrls_views_test {

using namespace vcl;
using controls_test::PublishedNames;
using controls_test::TEventLog;

// Drops as many leading names as TWinControl publishes, by count and not by comparing them. The
// type must therefore descend from TWinControl and list the inherited names first; TListColumn is
// no windowed control, so its names are compared whole through PublishedNames.
std::vector<std::string> OwnPublished(PTypeInfo type) {
    auto names = PublishedNames(type);
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(
                                                   PublishedNames(TWinControl::StaticClassInfo()).size()));
    return names;
}

TEST(ComCtrlsViewsPublished, ListViewTreeViewAndColumns) {
    EXPECT_EQ(OwnPublished(TListView::StaticClassInfo()),
              (std::vector<std::string>{
                  "Align",       "AllocBy",     "BorderStyle",    "Checkboxes",    "Color",
                  "ColumnClick", "Columns",     "Ctl3D",          "DragCursor",    "DragMode",
                  "Enabled",     "Font",        "GridLines",      "HideSelection", "HotTrack",
                  "Items",       "LargeImages", "MultiSelect",    "ReadOnly",      "RowSelect",
                  "ParentColor", "ParentFont",  "ParentShowHint", "PopupMenu",     "ShowColumnHeaders",
                  "ShowHint",    "SmallImages", "SortType",       "StateImages",   "TabOrder",
                  "TabStop",     "ViewStyle",   "Visible"}));
    EXPECT_EQ(PublishedNames(TListColumn::StaticClassInfo()),
              (std::vector<std::string>{"Alignment", "Caption", "Width"}));
    EXPECT_EQ(OwnPublished(TTreeView::StaticClassInfo()),
              (std::vector<std::string>{
                  "Align",         "AutoExpand",       "BorderStyle", "ChangeDelay",    "Color",
                  "Ctl3D",         "DragCursor",       "DragMode",    "Enabled",        "Font",
                  "HideSelection", "HotTrack",         "Images",      "Indent",         "Items",
                  "ParentColor",   "ParentCtl3D",      "ParentFont",  "ParentShowHint", "PopupMenu",
                  "ReadOnly",      "RightClickSelect", "RowSelect",   "ShowButtons",    "ShowHint",
                  "ShowLines",     "ShowRoot",         "SortType",    "StateImages",    "TabOrder",
                  "TabStop",       "ToolTips",         "Visible"}));
    struct TCase {
        PTypeInfo Type;
        const char* Name;
        const char* TypeName;
        Integer Default;
    };
    // The first element spells out TCase so that the type of the braced list can be deduced; the
    // others follow it. Properties that hold objects, such as Columns and Items, are expected to
    // have NoDefault, while ordinals have a number, such as 50 for a column's Width.
    for (const auto& c : {TCase{TListView::StaticClassInfo(), "ViewStyle", "TViewStyle", vsIcon},
                          {TListView::StaticClassInfo(), "ColumnClick", "Boolean", 1},
                          {TListView::StaticClassInfo(), "Columns", "TListColumns", NoDefault},
                          {TListView::StaticClassInfo(), "Items", "TListItems", NoDefault},
                          {TListView::StaticClassInfo(), "SmallImages", "TCustomImageList", NoDefault},
                          {TListView::StaticClassInfo(), "ParentColor", "Boolean", 0},
                          {TListColumn::StaticClassInfo(), "Width", "Integer", 50},
                          {TTreeView::StaticClassInfo(), "Indent", "Integer", NoDefault},
                          {TTreeView::StaticClassInfo(), "Items", "TTreeNodes", NoDefault},
                          {TTreeView::StaticClassInfo(), "ShowRoot", "Boolean", 1},
                          {TTreeView::StaticClassInfo(), "ToolTips", "Boolean", 1}}) {
        SCOPED_TRACE(c.Name);
        PPropInfo p = GetPropInfo(c.Type, c.Name);
        // Ends the test on a missing property, because the next checks read through p.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PropType->Name, c.TypeName);
        EXPECT_EQ(p->Default, c.Default);
    }
}

TEST(ComCtrlsViewsCorpus, ListViewColumnsAndItemsRoundTrip) {
    form_objects::TCorpusRoundTrip report({"object lvWizards: TListView"});
    // TabOrder is left out of the comparison: it depends on the neighbours the control had on its
    // form.
    report.ExpectSameStoredProperties("lvWizards", {"TabOrder"});
    auto* view = dynamic_cast<TListView*>(report.Form->FindComponent("lvWizards"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetColumns()->Count(), 2);
    EXPECT_EQ(view->GetColumns()->Items(1)->GetCaption(), "Wizard File");
    EXPECT_EQ(view->GetColumns()->Items(1)->GetWidth(), 350);

    // Items in the later layout (UTF-16 texts): read into items and written back as they were.
    form_objects::TCorpusRoundTrip icons({"object IconView: TListView", "Items.ItemData"});
    icons.ExpectSameStoredProperties("IconView", {"TabOrder"});
    auto* iconView = dynamic_cast<TListView*>(icons.Form->FindComponent("IconView"));
    ASSERT_NE(iconView, nullptr);
    ASSERT_EQ(iconView->GetItems()->Count(), 16);
    EXPECT_EQ(iconView->GetItems()->Item(0).Caption, "Documentation");
    EXPECT_EQ(iconView->GetItems()->Item(1).Caption, "Editor");
    EXPECT_EQ(iconView->GetItems()->Item(1).ImageIndex, 1);
}

TEST(ComCtrlsViewsCorpus, TreeViewNodesRoundTrip) {
    form_objects::TCorpusRoundTrip trip({"object tvMenu: TTreeView", "Items.Data"});
    trip.ExpectSameStoredProperties("tvMenu", {"Top", "Height", "TabOrder"});
    auto* tree = dynamic_cast<TTreeView*>(trip.Form->FindComponent("tvMenu"));
    ASSERT_NE(tree, nullptr);
    // The size is asserted before the reference to the first root is taken, as indexing an empty
    // vector would be undefined.
    ASSERT_EQ(tree->GetItems()->Roots().size(), 1u);
    const TTreeNode& root = tree->GetItems()->Roots()[0];
    EXPECT_EQ(root.Text, "Recent Files");
    EXPECT_EQ(root.ImageIndex, 2);
    ASSERT_EQ(root.Children.size(), 6u);
    EXPECT_EQ(root.Children[0].Text, "ProjectGroup");

    form_objects::TCorpusRoundTrip settings({"object tvMenuSelection: TTreeView", "Items.Data"});
    settings.ExpectSameStoredProperties("tvMenuSelection", {"Top", "Height", "TabOrder"});
    auto* menu = dynamic_cast<TTreeView*>(settings.Form->FindComponent("tvMenuSelection"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetItems()->Roots().size(), 8u);
    EXPECT_EQ(menu->GetItems()->Roots()[0].Text, "General settings");
}

TEST(ComCtrlsViewsStreaming, ItemsMadeInCodeAreWrittenInTheOriginalLayoutAndReadBack) {
    TListView view(nullptr);
    view.SetName("V");
    view.SetViewStyle(vsReport);
    view.GetColumns()->Add()->SetCaption("Name");
    view.GetItems()->Add({"one", {"1", "uno"}, 3});
    view.GetItems()->Add({"two", {}, -1});
    TTreeView tree(nullptr);
    tree.SetName("T");
    tree.GetItems()->SetRoots(
        {{"root", 1, 2, -1, -1, {{"leaf", 0, 0, -1, -1, {}}}}, {"second", 0, 0, -1, -1, {}}});

    // The copy starts without columns or items, so whatever it holds afterwards came from the
    // text. ToVector compares whole items, which covers the sub-items of \"one\" as well as the
    // item that has none.
    TListView viewCopy(nullptr);
    ReadComponentFromText(WriteComponentToText(&view), &viewCopy);
    EXPECT_EQ(viewCopy.GetItems()->ToVector(), view.GetItems()->ToVector());
    EXPECT_EQ(viewCopy.GetColumns()->Items(0)->GetCaption(), "Name");
    TTreeView treeCopy(nullptr);
    const AnsiString treeText = WriteComponentToText(&tree);
    EXPECT_NE(treeText.find("Items.Data = {"), std::string::npos);
    ReadComponentFromText(treeText, &treeCopy);
    EXPECT_EQ(treeCopy.GetItems()->Roots(), tree.GetItems()->Roots());
    // Count takes in nodes at every level: two roots and one leaf make 3, although Roots holds
    // only two entries.
    EXPECT_EQ(treeCopy.GetItems()->Count(), 3);

    // Empty lists store nothing.
    TTreeView empty(nullptr);
    EXPECT_EQ(WriteComponentToText(&empty).find("Items"), std::string::npos);
}

TEST(ComCtrlsViewsStreaming, MalformedItemDataIsRefusedNamingTheProperty) {
    struct TCase {
        const char* What;
        const char* Class;
        const char* Data;
    };
    const TCase cases[] = {
        {"tree ends inside a node", "TTreeView", "010000001D000000"},
        {"tree claims more nodes than its bytes", "TTreeView", "FFFFFF7F"},
        {"tree record shorter than its fields", "TTreeView",
         "01000000010000000000000000000000FFFFFFFFFFFFFFFF000000000000000000"},
        {"list claims more items than its bytes", "TListView", "0800000010000000"},
        {"list ends inside a caption", "TListView",
         "0000000001000000000000000000000000000000000000000000000005414243"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A new form for each case keeps the component of one failed read from being found in the
        // next.
        TForm form(nullptr);
        const std::string text = std::string("object F: TForm\n  object X: ") + c.Class +
                                 "\n    Items.Data = {" + c.Data + "}\n  end\nend\n";
        try {
            ReadComponentFromText(text, &form);
            ADD_FAILURE() << "read without complaint";
        } catch (const Exception& e) {
            // The message must give both the property and a line, so that someone with a long form
            // file can find the bad data.
            EXPECT_NE(e.Message().find("Items.Data"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("line"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(form.FindComponent("X"), nullptr); // nothing half-read is left
    }

    // Nodes nested deeper than the reader follows (each node one child, the last none): refused for
    // the depth alone. A little shallower reads.
    auto chain = [](int depth) {
        // Starts with a count of one root. Each pass of the loop then adds one record of 58 hex
        // digits, that is 29 bytes, whose child count is 1 while another level follows and 0 at
        // the last. A depth of 600 thus gives 4 + 600 * 29 = 17404 bytes that are consistent in
        // themselves, which leaves the depth as the one reason to refuse them.
        std::string data = "01000000";
        for (int i = 0; i < depth; ++i)
            data += std::string("19000000") + std::string(40, '0') +
                    (i + 1 < depth ? "01000000" : "00000000") + "00";
        return "object T: TTreeView\n  Items.Data = {" + data + "}\nend\n";
    };
    TTreeView deep(nullptr);
    try {
        ReadComponentFromText(chain(600), &deep);
        ADD_FAILURE() << "a tree 600 levels deep was read";
    } catch (const Exception& e) {
        // Looks for the word about levels, so that a refusal for some other reason does not pass
        // as the depth check.
        EXPECT_NE(e.Message().find("levels"), std::string::npos) << e.Message();
    }
    TTreeView shallow(nullptr);
    ReadComponentFromText(chain(400), &shallow);
    // Every level holds one node, so the count equals the depth and shows that nothing was cut
    // off.
    EXPECT_EQ(shallow.GetItems()->Count(), 400);
}

TEST(ComCtrlsViews, TheHeadlessPeersShowItemsAndNodesAndTakeClicks) {
    headless::THeadlessWidgetSet ws;
    // Has to come before Show, which is when the controls get their peers. The inner scope
    // destroys the form while the widget set is still installed.
    SetWidgetSet(&ws);
    {
        TForm form(nullptr);
        auto* view = new TListView(&form);
        view->SetParent(&form);
        view->GetColumns()->Add()->SetCaption("Name");
        view->GetItems()->Add({"a", {"x"}, 0});
        auto* tree = new TTreeView(&form);
        tree->SetParent(&form);
        tree->GetItems()->SetRoots({{"top", 0, 0, -1, -1, {}}});
        TEventLog log;
        view->SetOnClick(TNotifyEvent(&log, &TEventLog::Click));
        form.Show();
        auto* viewPeer = headless::PeerAs<headless::THeadlessListViewPeer>(*view);
        ASSERT_NE(viewPeer, nullptr);
        ASSERT_EQ(viewPeer->ListItems.size(), 1u);
        EXPECT_EQ(viewPeer->Columns[0].Caption, "Name");
        // Added while the form is showing: the peer's list has to grow from 1 to 2 without a new
        // Show.
        view->GetItems()->Add({"b", {}, 1});
        EXPECT_EQ(viewPeer->ListItems.size(), 2u);
        // Enters at the peer, as a person's click would. The control must take over the index and
        // fire OnClick, and the peer must end up on the same index.
        viewPeer->UserClicksItem(1);
        EXPECT_EQ(view->GetItemIndex(), 1);
        EXPECT_EQ(viewPeer->ItemIndex, 1);
        EXPECT_EQ(log.CountOf("Click"), 1);
        // Deleting the selected item leaves nothing selected.
        view->GetItems()->Delete(1);
        EXPECT_EQ(viewPeer->ItemIndex, -1);

        auto* treePeer = headless::PeerAs<headless::THeadlessTreeViewPeer>(*tree);
        ASSERT_NE(treePeer, nullptr);
        EXPECT_EQ(treePeer->Roots[0].Text, "top");
        // Nothing here sets the indent, so 19 is the tree's own starting value as handed to the
        // peer.
        EXPECT_EQ(treePeer->Indent, 19);
        form.DestroyHandle();
    }
    SetWidgetSet(nullptr);
}

} // namespace comctrls_views_test
