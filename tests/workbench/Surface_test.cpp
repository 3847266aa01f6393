// The form surface: dropping, selecting, moving and resizing on the grid, deleting, the clipboard and
// undo.
#include "PagesForm.h"
#include "WorkbenchFixture.h"

#include <algorithm>
#include <fstream>

#include <vcl/ComCtrls.h>
#include <vcl/Controls.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Menus.h>

namespace workbench_test {

namespace {

vcl::TRect BoundsOf(vcl::TComponent& c) {
    // Casting a reference throws std::bad_cast for a component that is no control, so a timer must
    // not be passed here. The result is in the parent's coordinates.
    return dynamic_cast<vcl::TControl&>(c).GetBoundsRect();
}

} // namespace

TEST_F(Workbench, DropsGetUniqueNamesSnappedPlacesAndTheContainerUnderTheCursor) {
    vcl::TComponent* panel = designer.Drop(Class("TPanel"), {21, 30}, {203, 100});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "Panel1");
    EXPECT_EQ(BoundsOf(*panel), vcl::Bounds(24, 32, 200, 104));
    EXPECT_TRUE(panel->Is(vcl::csDesigning));
    EXPECT_EQ(designer.Selection(), std::vector<vcl::TComponent*>{panel});

    // Inside the panel: its child, placed in the panel's coordinates.
    vcl::TComponent* edit = designer.Drop(Class("TVemlaEdit"), {24 + 43, 32 + 17});
    EXPECT_EQ(edit->GetName(), "VemlaEdit1");
    EXPECT_EQ(dynamic_cast<vcl::TControl*>(edit)->GetParent(), panel);
    EXPECT_EQ(BoundsOf(*edit).Left, 40);
    EXPECT_EQ(BoundsOf(*edit).Top, 16);
    EXPECT_EQ(designer.ContainerAt({30, 40}), panel);
    EXPECT_EQ(designer.ComponentAt({24 + 41, 32 + 17}), edit);

    EXPECT_EQ(designer.Drop(Class("TPanel"), {8, 200})->GetName(), "Panel2");
    EXPECT_EQ(designer.Drop(Class("TVemlaEdit"), {300, 200})->GetName(), "VemlaEdit2");

    // A non-visual component becomes an icon where it was dropped.
    vcl::TComponent* timer = designer.Drop(Class("TTimer"), {100, 150});
    EXPECT_EQ(timer->GetName(), "Timer1");
    EXPECT_TRUE(designer.HasIcon(timer));
    EXPECT_EQ(designer.ComponentAt({106, 156}), timer);

    // Renamed, it stays where it is; moved, it goes with the selection.
    designer.Select(timer);
    ASSERT_EQ(designer.SetRowValue("Name", "Blinker"), "");
    EXPECT_NE(designer.SetRowValue("Name", ""), ""); // it keeps a name: undo and the form's code need it
    EXPECT_EQ(timer->GetName(), "Blinker");
    EXPECT_EQ(designer.IconPosition(timer), vcl::Point(104, 152));
    designer.MoveSelection(16, 0, true);
    EXPECT_EQ(designer.IconPosition(timer), vcl::Point(120, 152));

    EXPECT_THROW(designer.Drop(vcl::TStringList::StaticClass(), {0, 0}), vcl::EComponentError);
    EXPECT_TRUE(designer.Modified());
}

TEST_F(Workbench, ShiftClickAndRubberBandSelectSeveralAndTheFormStandsAlone) {
    vcl::TComponent* a = designer.Drop(Class("TPanel"), {8, 8}, {64, 32});
    vcl::TComponent* b = designer.Drop(Class("TPanel"), {8, 80}, {64, 32});
    vcl::TComponent* c = designer.Drop(Class("TPanel"), {200, 80}, {64, 32});
    designer.Select(a);
    // Toggling adds at the end and removes what is already there, so the order of selection is
    // kept. That order matters to MoveSelection, which snaps the first.
    designer.ToggleSelection(b);
    EXPECT_EQ(designer.Selection(), (std::vector<vcl::TComponent*>{a, b}));
    designer.ToggleSelection(a);
    EXPECT_EQ(designer.Selection(), std::vector<vcl::TComponent*>{b});

    // The corners are put in order first, giving 0 to 180 by 0 to 120. That takes in a and b,
    // while c begins at 200.
    designer.SelectInRect(vcl::Rect(180, 120, 0, 0)); // drawn from bottom right to top left
    EXPECT_EQ(designer.Selection(), (std::vector<vcl::TComponent*>{a, b}));
    // The first panel ends at 72, left of this band. An empty result falls back to the form, so
    // the selection does not become empty.
    designer.SelectInRect(vcl::Rect(100, 0, 150, 20)); // touches nothing
    EXPECT_EQ(designer.Selection(), std::vector<vcl::TComponent*>{designer.Form()});
    // The form gives way as soon as a component is selected with it, even when the form is named
    // first.
    designer.Select({designer.Form(), c});
    EXPECT_EQ(designer.Selection(), std::vector<vcl::TComponent*>{c});
}

TEST_F(Workbench, MovingSnapsTheFirstAndKeepsTheOthersApartNudgingMovesOnePixel) {
    vcl::TComponent* a = designer.Drop(Class("TPanel"), {8, 8}, {64, 32});
    vcl::TComponent* b = designer.Drop(Class("TPanel"), {8, 80}, {64, 32});
    // Set directly on the control, so the designer has no chance to snap it.
    dynamic_cast<vcl::TControl*>(b)->SetLeft(13); // off the grid, as a form file may have it
    designer.Select({a, b});
    // The first goes from 8 + 21 = 29 to 32 and from 8 + 3 = 11 back to 8, a real shift of (24,
    // 0). The second gets that same shift and stays off the grid at 37.
    designer.MoveSelection(21, 3, true);
    EXPECT_EQ(BoundsOf(*a).Left, 32);
    EXPECT_EQ(BoundsOf(*a).Top, 8);
    EXPECT_EQ(BoundsOf(*b).Left, 13 + 24);
    EXPECT_EQ(BoundsOf(*b).Top, 80);
    // With snapping off the shift is applied as given, from (32, 8) to (33, 7), even though that
    // leaves the grid.
    designer.MoveSelection(1, -1, false);
    EXPECT_EQ(BoundsOf(*a).Left, 33);
    EXPECT_EQ(BoundsOf(*a).Top, 7);

    // The corner (30, 5) snaps to (32, 8) and the far one ends at (104, 48), so the width read
    // below is 104 - 32 = 72.
    designer.ResizeControl(dynamic_cast<vcl::TControl*>(a), vcl::Rect(30, 5, 101, 45), true);
    EXPECT_EQ(BoundsOf(*a), vcl::Rect(32, 8, 104, 48));
    // The Inspector shows the new bounds at once.
    designer.Select(a);
    EXPECT_EQ(designer.Inspector().FindRow("Width")->Value(), "72");
}

// Inside a scroll box, controls lie inside its border and move with its scroll positions: the surface
// finds, frames and drops them where they show.
TEST_F(Workbench, AScrolledScrollBoxIsHitAndDroppedIntoWhereItsControlsShow) {
    auto* box = dynamic_cast<vcl::TScrollBox*>(designer.Drop(Class("TScrollBox"), {40, 40}, {200, 120}));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetBorderStyle(), vcl::bsSingle); // a 2-pixel border
    vcl::TComponent* edit = designer.Drop(Class("TVemlaEdit"), {40 + 2 + 16, 40 + 2 + 24});
    ASSERT_EQ(dynamic_cast<vcl::TControl*>(edit)->GetParent(), box);
    EXPECT_EQ(BoundsOf(*edit).Left, 16);
    EXPECT_EQ(BoundsOf(*edit).Top, 24);
    auto* far =
        dynamic_cast<vcl::TControl*>(designer.Drop(Class("TPanel"), {40 + 2 + 8, 40 + 2 + 8}, {16, 16}));
    far->SetTop(400);                          // beyond the box's height: the box scrolls
    box->GetVertScrollBar()->SetPosition(300); // the last: the panel's bottom at the box's
    ASSERT_EQ(box->GetVertScrollBar()->GetPosition(), 300);

    EXPECT_EQ(designer.BoundsOnForm(*far), vcl::Bounds(40 + 2 + 8, 40 + 2 + 400 - 300, 16, 16));
    EXPECT_EQ(designer.ComponentAt({40 + 2 + 12, 40 + 2 + 104}), far);
    // Scrolled out of view, the edit is no longer under its old place: the box is.
    EXPECT_EQ(designer.ComponentAt({40 + 2 + 20, 40 + 2 + 26}), box);
    // A drop lands in the box's content where it shows.
    vcl::TComponent* dropped = designer.Drop(Class("TVemlaEdit"), {40 + 2 + 104, 40 + 2 + 52});
    ASSERT_EQ(dynamic_cast<vcl::TControl*>(dropped)->GetParent(), box);
    EXPECT_EQ(BoundsOf(*dropped).Left, 104);
    EXPECT_EQ(BoundsOf(*dropped).Top, 52 + 300);
}

// What the surface shows of page controls is their active pages: the controls of the others are not
// hit (though later in the list, on top), while a control the program hides still is. Selecting a
// control on a page that is not showing brings its pages forward, and the form is then modified.
TEST_F(Workbench, OnlyActivePagesAreHitAndSelectingOnAnotherPageBringsItForward) {
    const std::string path = TempFile("pages.form");
    std::ofstream(path, std::ios::binary) << PagesForm;
    designer.Open(path);
    ASSERT_FALSE(designer.Modified());
    auto centre = [&](const char* name) {
        const vcl::TRect r = designer.BoundsOnForm(dynamic_cast<vcl::TControl&>(Get(name)));
        return vcl::Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    };
    auto& pages = dynamic_cast<vcl::TPageControl&>(Get("Pages"));
    auto& inner = dynamic_cast<vcl::TPageControl&>(Get("Inner"));
    EXPECT_EQ(designer.ControlAt(centre("FirstButton")), &Get("FirstButton"));
    EXPECT_EQ(designer.ControlAt(centre("HiddenButton")), &Get("HiddenButton"));
    EXPECT_TRUE(dynamic_cast<vcl::TControl&>(Get("HiddenButton")).IsDesignVisible());
    EXPECT_FALSE(dynamic_cast<vcl::TControl&>(Get("Second")).IsDesignVisible());
    EXPECT_EQ(designer.ContainerAt(vcl::Point(centre("FirstButton").X + 150, centre("FirstButton").Y)),
              &Get("First"));
    // Of the pages of a container the program lacks, the first shows.
    EXPECT_TRUE(dynamic_cast<vcl::TControl&>(Get("PageOne")).IsDesignVisible());
    EXPECT_FALSE(dynamic_cast<vcl::TControl&>(Get("PageTwo")).IsDesignVisible());
    EXPECT_EQ(designer.ControlAt(centre("Book")), &Get("PageOne"));
    // The Inspector's list names them by the file's classes.
    const std::vector<std::string> entries = designer.ComponentSelectorEntries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Book: TSomeonesNotebook"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "PageTwo: TSomeonesPage"), entries.end());

    designer.Select(&Get("DeepButton"));
    EXPECT_EQ(pages.GetActivePage(), &Get("Second"));
    EXPECT_EQ(inner.GetActivePage(), &Get("InnerB"));
    EXPECT_TRUE(designer.Modified());
    EXPECT_EQ(designer.ControlAt(centre("SecondButton")), &Get("SecondButton"));
    EXPECT_EQ(designer.ControlAt(centre("DeepButton")), &Get("DeepButton"));
    EXPECT_FALSE(dynamic_cast<vcl::TControl&>(Get("First")).IsDesignVisible());

    designer.ShowPage(dynamic_cast<vcl::TTabSheet&>(Get("First")));
    EXPECT_EQ(pages.GetActivePage(), &Get("First"));
    EXPECT_EQ(inner.GetActivePage(), &Get("InnerB")); // the inner control keeps its page
    EXPECT_EQ(designer.ControlAt(centre("FirstButton")), &Get("FirstButton"));

    // A page is where its page control puts it: dragging it or its handles moves nothing.
    const vcl::TRect page = BoundsOf(Get("First"));
    designer.Select(&Get("First"));
    designer.MoveSelection(16, 16, true);
    designer.ResizeControl(&dynamic_cast<vcl::TControl&>(Get("First")), vcl::Bounds(0, 0, 50, 50), true);
    EXPECT_EQ(BoundsOf(Get("First")), page);

    // A page deleted comes back at its place among the pages.
    designer.Select(&Get("First"));
    designer.DeleteSelection();
    EXPECT_EQ(designer.FindComponent("FirstButton"), nullptr);
    ASSERT_EQ(pages.TabPages().size(), 1u);
    designer.Undo();
    ASSERT_EQ(pages.TabPages().size(), 2u);
    EXPECT_EQ(pages.TabPages().front(), &Get("First"));
    EXPECT_EQ(dynamic_cast<vcl::TControl&>(Get("FirstButton")).GetParent(), &Get("First"));

    // A page copied and pasted with its page control selected is a new page of it, its controls
    // renamed; a button pasted there goes onto the active page.
    designer.Select(&Get("First"));
    const std::string copied = designer.CopySelection();
    designer.Select(&pages);
    const std::vector<vcl::TComponent*> pasted = designer.Paste(copied);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted.front()->GetName(), "First1");
    ASSERT_EQ(pages.TabPages().size(), 3u);
    EXPECT_EQ(pages.TabPages().back(), pasted.front());
    EXPECT_EQ(dynamic_cast<vcl::TControl&>(Get("FirstButton1")).GetParent(), pasted.front());
    designer.Select(&Get("SecondButton"));
    const std::string button = designer.CopySelection();
    designer.Select(&pages);
    const std::vector<vcl::TComponent*> pastedButton = designer.Paste(button);
    ASSERT_EQ(pastedButton.size(), 1u);
    EXPECT_EQ(dynamic_cast<vcl::TControl*>(pastedButton.front())->GetParent(), pages.GetActivePage());
    designer.Undo();
    designer.Undo();
    EXPECT_EQ(designer.FindComponent("First1"), nullptr);
    EXPECT_EQ(designer.FindComponent("FirstButton1"), nullptr);
    designer.Redo();
    ASSERT_NE(designer.FindComponent("First1"), nullptr);
    EXPECT_EQ(dynamic_cast<vcl::TTabSheet*>(designer.FindComponent("First1"))->GetPageControl(), &pages);
    designer.Undo();

    // A new page goes last, shows, and is selected; undo takes it away, redo brings it back.
    vcl::TTabSheet* added = designer.NewPage(pages);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), "TabSheet1");
    EXPECT_EQ(added->GetCaption(), "TabSheet1");
    EXPECT_EQ(pages.TabPages().back(), added);
    EXPECT_EQ(pages.GetActivePage(), added);
    EXPECT_EQ(designer.Selection(), std::vector<vcl::TComponent*>{added});
    EXPECT_EQ(designer.Drop(Class("TButton"), vcl::Point(centre("Pages").X, centre("Pages").Y))->GetName(),
              "Button1");
    EXPECT_EQ(dynamic_cast<vcl::TControl&>(Get("Button1")).GetParent(), added);
    designer.Undo();
    designer.Undo();
    EXPECT_EQ(designer.FindComponent("TabSheet1"), nullptr);
    EXPECT_EQ(pages.TabPages().size(), 2u);
    designer.Redo();
    ASSERT_NE(designer.FindComponent("TabSheet1"), nullptr);
    EXPECT_EQ(pages.TabPages().back(), designer.FindComponent("TabSheet1"));
    EXPECT_EQ(pages.GetActivePage(), designer.FindComponent("TabSheet1"));
}

// A tool bar gets buttons and separators at its end, in the order they were added.
TEST_F(Workbench, NewButtonsAndSeparatorsGoToTheEndOfAToolBar) {
    auto* bar = dynamic_cast<vcl::TToolBar*>(designer.Drop(Class("TToolBar"), {8, 8}));
    ASSERT_NE(bar, nullptr);
    vcl::TToolButton* first = designer.NewToolButton(*bar, false);
    vcl::TToolButton* separator = designer.NewToolButton(*bar, true);
    vcl::TToolButton* last = designer.NewToolButton(*bar, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(separator, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(bar->Buttons(), (std::vector<vcl::TToolButton*>{first, separator, last}));
    EXPECT_EQ(first->GetName(), "ToolButton1");
    EXPECT_EQ(separator->GetName(), "ToolButton2");
    EXPECT_EQ(separator->GetStyle(), vcl::tbsSeparator);
    EXPECT_EQ(separator->GetWidth(), 8);
    EXPECT_EQ(last->GetLeft(), first->GetWidth() + 8);
    EXPECT_EQ(designer.Selection(), std::vector<vcl::TComponent*>{last});
    EXPECT_NE(designer.FormText().find("    Style = tbsSeparator\n"), std::string::npos)
        << designer.FormText();
    designer.Undo();
    EXPECT_EQ(designer.FindComponent("ToolButton3"), nullptr);
    EXPECT_EQ(bar->Buttons().size(), 2u);
}

// Menus get items and items get sub-items; deleting an item takes its sub-items with it, and undo
// brings the whole branch back where it was.
TEST_F(Workbench, MenuItemsAreAddedUnderTheirMenuOrItemAndGoWithTheirParent) {
    auto* menu = dynamic_cast<vcl::TMainMenu*>(designer.Drop(Class("TMainMenu"), {8, 8}));
    ASSERT_NE(menu, nullptr);
    vcl::TMenuItem* file = designer.NewMenuItem(*menu);
    vcl::TMenuItem* open = designer.NewMenuItem(*file);
    vcl::TMenuItem* recent = designer.NewMenuItem(*open);
    vcl::TMenuItem* help = designer.NewMenuItem(*menu);
    ASSERT_TRUE(file && open && recent && help);
    EXPECT_EQ(file->GetName(), "MenuItem1");
    EXPECT_EQ(file->GetCaption(), "MenuItem1");
    EXPECT_EQ(menu->GetItems()->Count(), 2);
    EXPECT_EQ(menu->GetItems()->Items(1), help);
    EXPECT_EQ(open->GetParentItem(), file);
    EXPECT_EQ(recent->GetParentItem(), open);
    EXPECT_EQ(designer.Selection(), std::vector<vcl::TComponent*>{help});
    EXPECT_THROW(designer.NewMenuItem(*designer.Form()), vcl::EComponentError);

    designer.Select(file);
    designer.DeleteSelection();
    EXPECT_EQ(designer.FindComponent("MenuItem1"), nullptr);
    EXPECT_EQ(designer.FindComponent("MenuItem2"), nullptr);
    EXPECT_EQ(designer.FindComponent("MenuItem3"), nullptr);
    EXPECT_EQ(menu->GetItems()->Count(), 1);
    EXPECT_EQ(designer.FormText().find("MenuItem2"), std::string::npos) << designer.FormText();
    designer.Undo();
    ASSERT_EQ(menu->GetItems()->Count(), 2);
    EXPECT_EQ(menu->GetItems()->Items(0)->GetName(), "MenuItem1");
    ASSERT_EQ(menu->GetItems()->Items(0)->Count(), 1);
    EXPECT_EQ(menu->GetItems()->Items(0)->Items(0)->GetName(), "MenuItem2");
    EXPECT_EQ(menu->GetItems()->Items(0)->Items(0)->Items(0)->GetName(), "MenuItem3");
    // Undoing the additions takes them away again, last first.
    designer.Undo();
    designer.Undo();
    EXPECT_EQ(designer.FindComponent("MenuItem4"), nullptr);
    EXPECT_EQ(designer.FindComponent("MenuItem3"), nullptr);
    designer.Redo();
    ASSERT_NE(designer.FindComponent("MenuItem3"), nullptr);
    EXPECT_EQ(dynamic_cast<vcl::TMenuItem*>(designer.FindComponent("MenuItem3"))->GetParentItem(),
              designer.FindComponent("MenuItem2"));
}

TEST_F(Workbench, DeletingAContainerTakesItsControlsAndUndoBringsBackTheBinding) {
    designer.Drop(Class("TPanel"), {8, 8}, {200, 100});
    // At (16, 16) the button falls inside the panel and becomes its child, while the edit at 160
    // lies below the panel and survives its deletion.
    designer.Drop(Class("TButton"), {16, 16});
    vcl::TComponent* edit = designer.Drop(Class("TVemlaEdit"), {8, 160});
    designer.Select(edit);
    ASSERT_EQ(designer.SetRowValue("Component", "Panel1"), "");
    ASSERT_EQ(designer.SetRowValue("PropertyName", "Caption"), "");

    designer.Select(&Get("Panel1"));
    designer.DeleteSelection();
    EXPECT_EQ(designer.FindComponent("Panel1"), nullptr);
    EXPECT_EQ(designer.FindComponent("Button1"), nullptr);
    EXPECT_EQ(designer.Selection(), std::vector<vcl::TComponent*>{designer.Form()});
    // Losing the component also empties the name stored beside it, which is why Undo has to
    // restore both.
    EXPECT_EQ(Str("VemlaEdit1", "PropertyName"), "");

    // One step restores the panel, its child and the edit's binding together. They are then looked
    // up by name, not through pointers from before the deletion.
    designer.Undo();
    ASSERT_NE(designer.FindComponent("Panel1"), nullptr);
    EXPECT_EQ(dynamic_cast<vcl::TControl&>(Get("Button1")).GetParent(), &Get("Panel1"));
    // The height is 104, not 100: the drop had already snapped it.
    EXPECT_EQ(BoundsOf(Get("Panel1")), vcl::Bounds(8, 8, 200, 104));
    EXPECT_EQ(vcl::GetObjectProp(&Get("VemlaEdit1"), vcl::GetPropInfo(&Get("VemlaEdit1"), "Component")),
              &Get("Panel1"));
    EXPECT_EQ(Str("VemlaEdit1", "PropertyName"), "Caption");

    designer.Redo();
    EXPECT_EQ(designer.FindComponent("Button1"), nullptr);
    designer.Select(designer.Form());
    designer.DeleteSelection(); // the form itself is never deleted
    EXPECT_NE(designer.Form(), nullptr);
}

TEST_F(Workbench, PastedComponentsAreRenamedAndTheirReferencesFollow) {
    designer.Drop(Class("TPanel"), {8, 8}, {200, 100});
    vcl::TComponent* edit = designer.Drop(Class("TVemlaEdit"), {16, 16});
    designer.Select(edit);
    designer.SetRowValue("Component", "Panel1");
    designer.SetRowValue("PropertyName", "Caption");
    designer.Select(&Get("Panel1"));

    const std::string clip = designer.CopySelection();
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the panel.
    EXPECT_EQ(clip.rfind("object Panel1: TPanel\n", 0), 0u) << clip;
    EXPECT_NE(clip.find("  object VemlaEdit1: TVemlaEdit\n"), std::string::npos) << clip;
    EXPECT_NE(clip.find("Component = Panel1"), std::string::npos) << clip;

    designer.Select(designer.Form());
    const std::vector<vcl::TComponent*> pasted = designer.Paste(clip);
    // Only the outermost component is returned; the edit comes in as the panel's child.
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted.front()->GetName(), "Panel2");
    // The copied reference said Panel1, but Panel1 was pasted along and became Panel2, so the new
    // edit points to the copy and not to the original.
    EXPECT_EQ(vcl::GetObjectProp(&Get("VemlaEdit2"), vcl::GetPropInfo(&Get("VemlaEdit2"), "Component")),
              &Get("Panel2"));
    EXPECT_EQ(dynamic_cast<vcl::TControl&>(Get("VemlaEdit2")).GetParent(), &Get("Panel2"));
    EXPECT_EQ(designer.Selection(), pasted);

    // Only the edit: it stays bound to the panel it named, into the selected panel.
    designer.Select(&Get("VemlaEdit1"));
    // Cutting frees the name, so the edit comes back as VemlaEdit1, where a copy beside the
    // original would need a new number.
    const std::string one = designer.CutSelection();
    EXPECT_EQ(designer.FindComponent("VemlaEdit1"), nullptr);
    designer.Select(&Get("Panel2"));
    vcl::TComponent* back = designer.Paste(one).front();
    EXPECT_EQ(back->GetName(), "VemlaEdit1");
    EXPECT_EQ(dynamic_cast<vcl::TControl*>(back)->GetParent(), &Get("Panel2"));

    EXPECT_ANY_THROW(designer.Paste("this is no form text"));
    // A paste that fails must leave the components already on the form in place.
    EXPECT_NE(designer.FindComponent("Panel2"), nullptr);
}

TEST_F(Workbench, UndoAndRedoWalkDropsMovesResizesAndValuesFiftyStepsDeep) {
    vcl::TComponent* panel = designer.Drop(Class("TPanel"), {8, 8}, {64, 32});
    designer.MoveSelection(16, 0, true);
    designer.ResizeControl(dynamic_cast<vcl::TControl*>(panel), vcl::Bounds(24, 8, 128, 64), true);
    ASSERT_EQ(designer.SetRowValue("Caption", "Hello"), "");
    // The fifth and last step: drop, move, resize, caption, name. The undos below take them back
    // in reverse, and the loop redoes all five.
    ASSERT_EQ(designer.SetRowValue("Name", "Stage"), "");
    EXPECT_EQ(designer.UndoLabel(), "Set Name");

    designer.Undo(); // name
    EXPECT_NE(designer.FindComponent("Panel1"), nullptr);
    designer.Undo(); // caption
    EXPECT_EQ(Str("Panel1", "Caption"), "Panel1");
    designer.Undo(); // size
    EXPECT_EQ(BoundsOf(Get("Panel1")), vcl::Bounds(24, 8, 64, 32));
    designer.Undo(); // move
    EXPECT_EQ(BoundsOf(Get("Panel1")), vcl::Bounds(8, 8, 64, 32));
    designer.Undo(); // drop
    EXPECT_EQ(designer.FindComponent("Panel1"), nullptr);
    EXPECT_FALSE(designer.CanUndo());

    for (int i = 0; i < 5; ++i) designer.Redo();
    EXPECT_EQ(Str("Stage", "Caption"), "Hello");
    EXPECT_EQ(BoundsOf(Get("Stage")), vcl::Bounds(24, 8, 128, 64));
    EXPECT_FALSE(designer.CanRedo());

    // A new step drops what could be redone.
    designer.Undo();
    // Undoing the rename brought back the name Panel1, so the component is looked up under that
    // name.
    designer.Select(&Get("Panel1"));
    designer.SetRowValue("Tag", "1");
    EXPECT_FALSE(designer.CanRedo());

    designer.Select(&Get("Panel1"));
    // Starts at 2 because Tag is already 1. Each value is its own step, so 55 undos lead from 60
    // back to 5, and the history must hold at least that many.
    for (int i = 2; i <= 60; ++i) designer.SetRowValue("Tag", std::to_string(i));
    for (int i = 0; i < 55; ++i) designer.Undo();
    EXPECT_EQ(Ord("Panel1", "Tag"), 5);
}

} // namespace workbench_test
