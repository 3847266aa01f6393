/*
 * Tests string grids from four sides: the published properties and defaults, the limits on counts
 * and fixed cells, the choice of a cell by mouse and keyboard, and storage in form text. The
 * selection test hangs two listeners on a shown grid: a gate that can refuse a cell, and a log
 * that counts clicks. The storage tests mostly write a grid to text, read it into a second grid
 * and write that again; equal texts show that nothing was lost. One test installs a headless
 * widget set and looks at what the grid passes to its peer, and the last one reads grids from a
 * corpus form.
 */
#include "ControlsTestSupport.h"
#include "FormObjects.h"

#include <headless/HeadlessComCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Grids.h>
#include <vcl/Input.h>

namespace grids_test {

using namespace vcl;
using controls_test::PublishedNames;
using controls_test::TEventLog;

// Answers OnSelectCell, refusing one cell.
class TCellGate : public TComponent {
    VCL_CLASS(TCellGate, TComponent)
public:
    TCellGate() : TComponent(nullptr) {}
    // Records the question before answering it, so refused cells are in Asked as well. It sets
    // allow either way and does not rely on the value the caller passed in.
    void SelectCell(TObject*, Integer col, Integer row, bool& allow) {
        Asked.push_back({col, row});
        allow = !(col == RefuseCol && row == RefuseRow);
    }
    std::vector<std::pair<Integer, Integer>> Asked;
    // Cells are numbered from 0, so -1 matches none: the gate allows whatever it is asked until
    // both fields are set.
    Integer RefuseCol = -1;
    Integer RefuseRow = -1;
};
VCL_PUBLISHED(TCellGate)

TEST(StringGridPublished, TheUsualSetWithThePlatformsDefaults) {
    auto names = PublishedNames(TStringGrid::StaticClassInfo());
    const auto base = PublishedNames(TWinControl::StaticClassInfo());
    // The inherited names come first, so cutting off as many as TWinControl has leaves the grid's
    // own. The cut goes by count and would go wrong if a derived class put its names in front.
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(base.size()));
    // The comparison includes the order. ColCount stands before FixedCols and RowCount before
    // FixedRows; a fixed count is refused unless it is below its total, so setting them in this
    // order lets the total grow first.
    EXPECT_EQ(names, (std::vector<std::string>{"Align",
                                               "BorderStyle",
                                               "Color",
                                               "ColCount",
                                               "Ctl3D",
                                               "DefaultColWidth",
                                               "DefaultRowHeight",
                                               "DefaultDrawing",
                                               "DragCursor",
                                               "DragMode",
                                               "Enabled",
                                               "FixedColor",
                                               "FixedCols",
                                               "RowCount",
                                               "FixedRows",
                                               "Font",
                                               "GridLineWidth",
                                               "Options",
                                               "ParentColor",
                                               "ParentCtl3D",
                                               "ParentFont",
                                               "ParentShowHint",
                                               "PopupMenu",
                                               "ScrollBars",
                                               "ShowHint",
                                               "TabOrder",
                                               "TabStop",
                                               "Visible"}));
    struct TCase {
        const char* Name;
        const char* TypeName;
        Integer Default;
    };
    // OnSelectCell is missing from the names above yet must be found here: PublishedNames leaves
    // events out, GetPropInfo does not. An event has no default value, hence NoDefault.
    for (const auto& c : {TCase{"ColCount", "Integer", 5},
                          {"DefaultColWidth", "Integer", 64},
                          {"DefaultRowHeight", "Integer", 24},
                          {"FixedColor", "TColor", clBtnFace},
                          {"FixedCols", "Integer", 1},
                          {"Options", "TGridOptions", 0x1F},
                          {"ParentColor", "Boolean", 0},
                          {"ScrollBars", "TScrollStyle", ssBoth},
                          {"TabStop", "Boolean", 1},
                          {"OnSelectCell", "TSelectCellEvent", NoDefault}}) {
        SCOPED_TRACE(c.Name);
        PPropInfo p = GetPropInfo(TStringGrid::StaticClassInfo(), c.Name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PropType->Name, c.TypeName);
        EXPECT_EQ(p->Default, c.Default);
    }
    EXPECT_EQ(GetClass("TStringGrid"), TStringGrid::StaticClass());
}

TEST(StringGrid, FixedRowsAndColumnsStayBelowTheCounts) {
    TStringGrid grid(nullptr);
    grid.SetName("Grid");
    // A new grid has 5 columns, so 4 is the highest fixed count it takes.
    EXPECT_THROW(grid.SetFixedCols(5), EInvalidOperation);
    EXPECT_THROW(grid.SetFixedRows(-1), EInvalidOperation);
    grid.SetFixedCols(3);
    grid.SetCol(4);
    // Fewer columns than fixed ones: the fixed ones give way; the current cell stays outside them.
    grid.SetColCount(2);
    // With 2 columns at most 2 - 1 = 1 can be fixed, so 3 drops to 1. The current column, 4 until
    // now, moves to 1, the one column left that is not fixed.
    EXPECT_EQ(grid.GetFixedCols(), 1);
    EXPECT_EQ(grid.GetCol(), 1);
    // A count of 0 is raised to 1 instead of raising an exception. The single column cannot be
    // fixed, so the current cell may now be in column 0.
    grid.SetColCount(0);
    EXPECT_EQ(grid.GetColCount(), 1);
    EXPECT_EQ(grid.GetFixedCols(), 0);
    EXPECT_EQ(grid.GetCol(), 0);
}

TEST(StringGrid, ThePersonsCellChoiceAsksFirstAndSkipsFixedCells) {
    TForm form(nullptr);
    auto* grid = new TStringGrid(&form);
    grid->SetName("Grid");
    grid->SetParent(&form);
    form.Show();
    TCellGate gate;
    TEventLog log;
    grid->SetOnSelectCell(TSelectCellEvent(&gate, &TCellGate::SelectCell));
    grid->SetOnClick(TNotifyEvent(&log, &TEventLog::Click));
    gate.RefuseCol = 3;
    gate.RefuseRow = 3;

    input::ClickCell(*grid, 2, 3);
    EXPECT_EQ(std::make_pair(grid->GetCol(), grid->GetRow()), std::make_pair(2, 3));
    // A fixed cell is never current, but the click is reported.
    input::ClickCell(*grid, 0, 0);
    EXPECT_EQ(std::make_pair(grid->GetCol(), grid->GetRow()), std::make_pair(2, 3));
    EXPECT_EQ(log.CountOf("Click"), 2);
    // Refused: it stays.
    input::PressKey(*grid, VK_RIGHT);
    // From (2, 3) the right arrow leads to (3, 3), the cell the gate refuses.
    EXPECT_EQ(grid->GetCol(), 2);
    input::PressKey(*grid, VK_UP);
    input::PressKey(*grid, VK_END);
    EXPECT_EQ(std::make_pair(grid->GetCol(), grid->GetRow()), std::make_pair(4, 2));
    // Column 0 is fixed, so Home stops at column 1.
    input::PressKey(*grid, VK_HOME);
    EXPECT_EQ(grid->GetCol(), 1);
    // The five questions are (2, 3), (3, 3) refused, (2, 2), (4, 2) and (1, 2). The click on the
    // fixed cell asked nothing.
    EXPECT_EQ(gate.Asked.size(), 5u);
    // The last column is 4, so column 5 does not exist and the click itself raises the error.
    EXPECT_THROW(input::ClickCell(*grid, 5, 0), EStringListError);
}

TEST(StringGridStreaming, ColumnWidthsAreStoredOnceAnyIsSet) {
    TStringGrid grid(nullptr);
    grid.SetName("G");
    grid.SetColCount(3);
    EXPECT_EQ(WriteComponentToText(&grid).find("ColWidths"), std::string::npos);
    // Set to the default, the widths are kept, and stored, all of them.
    grid.SetColWidth(1, 64);
    // One height differs, yet the whole list is stored: 30 for row 0, then 24 for the other four
    // of the default five rows.
    grid.SetRowHeight(0, 30);
    const AnsiString text = WriteComponentToText(&grid);
    auto stored = form_objects::StoredProperties(text, "G");
    EXPECT_EQ(stored["ColWidths"], "(\n64\n64\n64)");
    EXPECT_EQ(stored["RowHeights"], "(\n30\n24\n24\n24\n24)");

    TStringGrid copy(nullptr);
    ReadComponentFromText(text, &copy);
    EXPECT_TRUE(copy.HasColWidths());
    EXPECT_EQ(copy.GetRowHeight(0), 30);
    // The copy was never given a name in code; equal texts also show that reading took over the
    // name G.
    EXPECT_EQ(WriteComponentToText(&copy), text);
    // A new default discards them.
    copy.SetDefaultColWidth(40);
    EXPECT_FALSE(copy.HasColWidths());
    EXPECT_EQ(copy.GetColWidth(2), 40);

    // A list longer or shorter than the columns covers what it can.
    TStringGrid odd(nullptr);
    ReadComponentFromText(
        "object G: TStringGrid\n  ColCount = 3\n  ColWidths = (\n    10\n    20\n    30\n    40)\nend\n",
        &odd);
    EXPECT_EQ(odd.GetColWidth(2), 30);
    // Reads into the same grid again. Column 1 must come back at the default 64, not at the 20
    // left by the longer list.
    ReadComponentFromText("object G: TStringGrid\n  ColCount = 3\n  ColWidths = (\n    10)\nend\n", &odd);
    EXPECT_EQ(odd.GetColWidth(1), 64);
}

// The texts go into form files column by column, each with its place, behind their number; cells
// beyond the counts come back too.
TEST(StringGridStreaming, CellsAreStoredColumnByColumnWithTheirPlaces) {
    TStringGrid grid(nullptr);
    grid.SetName("G");
    grid.SetColCount(2);
    grid.SetRowCount(2);
    EXPECT_EQ(WriteComponentToText(&grid).find("Cells"), std::string::npos);
    // The cells are set out of order, so that the order in the text must come from the writer.
    grid.SetCell(1, 0, "b");
    grid.SetCell(0, 1, "it's");
    grid.SetCell(0, 0, "a");
    grid.SetCell(3, 7, "far");
    const AnsiString text = WriteComponentToText(&grid);
    // The leading 4 is the number of texts; column, row and text follow for each, as in 0, 1,
    // 'it''s'. A quote inside a text is doubled.
    EXPECT_EQ(form_objects::StoredProperties(text, "G")["Cells"],
              "(\n4\n0\n0\n'a'\n0\n1\n'it''s'\n1\n0\n'b'\n3\n7\n'far')");

    TStringGrid copy(nullptr);
    ReadComponentFromText(text, &copy);
    EXPECT_EQ(copy.GetCell(0, 1), "it's");
    EXPECT_EQ(copy.GetCell(3, 7), "far");
    EXPECT_EQ(WriteComponentToText(&copy), text);
}

// A file that asks for more lines than any screen shows, or puts a text far outside, is refused with
// the property's place rather than filling the memory.
TEST(StringGridStreaming, CountsAndCellsBeyondTheLimitAreRefused) {
    const char* forms[] = {
        "object G: TStringGrid\n  ColCount = 2000000000\nend\n",
        "object G: TStringGrid\n  RowCount = 1000001\nend\n",
        "object G: TStringGrid\n  Cells = (\n    1\n    0\n    2000000000\n    'x')\nend\n",
        "object G: TStringGrid\n  Cells = (\n    1\n    -1\n    0\n    'x')\nend\n",
        // each within the limit, together gigabytes
        ("object G: TStringGrid\n  Cells = (\n    2\n    999999\n    0\n    'x'\n    999999\n    1\n    "
         "'x')\nend\n"),
    };
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        // A fresh grid for each form, so the counts of 5 checked below are the defaults and not
        // what an earlier read left.
        TStringGrid grid(nullptr);
        EXPECT_THROW(ReadComponentFromText(form, &grid), EReadError);
        EXPECT_EQ(grid.GetColCount(), 5);
        EXPECT_EQ(grid.GetRowCount(), 5);
    }
    TStringGrid grid(nullptr);
    // Set in code, a count over the limit raises EInvalidOperation; the same mistake in a form
    // text surfaces as EReadError. The limit itself is still accepted.
    EXPECT_THROW(grid.SetRowCount(TCustomGrid::MaxCount + 1), EInvalidOperation);
    grid.SetRowCount(TCustomGrid::MaxCount);
    EXPECT_EQ(grid.GetRowCount(), TCustomGrid::MaxCount);
}

TEST(StringGrid, TheHeadlessPeerShowsLayoutCellsAndCurrentCell) {
    // Declared outside the inner block, so the widget set outlives the form and the peers made
    // from it.
    headless::THeadlessWidgetSet ws;
    SetWidgetSet(&ws);
    {
        TForm form(nullptr);
        auto* grid = new TStringGrid(&form);
        grid->SetParent(&form);
        // Set before the form is shown: the peer has to receive texts that were there before it,
        // while "after" below reaches it as a later change.
        grid->SetCell(1, 1, "before");
        grid->SetCell(9, 9, "outside"); // kept, not shown
        form.Show();
        auto* peer = headless::PeerAs<headless::THeadlessStringGridPeer>(*grid);
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(std::make_pair(peer->ColCount, peer->FixedRows), std::make_pair(5, 1));
        EXPECT_EQ(peer->CellText(1, 1), "before");
        EXPECT_EQ(peer->CellText(9, 9), "");
        grid->SetCell(2, 3, "after");
        EXPECT_EQ(peer->CellText(2, 3), "after");
        grid->SetColWidth(0, 20);
        EXPECT_EQ(peer->ColWidths, (std::vector<Integer>{20, 64, 64, 64, 64}));
        peer->UserClicksCell(3, 2);
        EXPECT_EQ(std::make_pair(peer->Col, peer->Row), std::make_pair(3, 2));
        grid->SetColCount(10);
        // Ten columns now reach column 9, but there are still 5 rows; the text stays kept outside
        // the grid.
        EXPECT_EQ(grid->GetCell(9, 9), "outside");
        form.DestroyHandle();
    }
    // The widget set is a local of this test, so it is taken out before it goes away and later
    // tests do not find a dangling pointer.
    SetWidgetSet(nullptr);
}

TEST(GridsCorpus, StringGridsRoundTrip) {
    form_objects::TCorpusRoundTrip trip({"object GLTableb: TStringGrid"});
    int grids = 0;
    for (TComponent* c : trip.Form->ComponentList()) {
        if (dynamic_cast<TStringGrid*>(c) == nullptr) continue;
        ++grids;
        // Siblings of classes the platform lacks were stepped over: the tab order closes up.
        trip.ExpectSameStoredProperties(c->GetName(), {"TabOrder"});
    }
    // Without this the loop would pass even if the form held no grid at all.
    EXPECT_GE(grids, 4);
    auto* table = dynamic_cast<TStringGrid*>(trip.Form->FindComponent("GLTableb"));
    ASSERT_NE(table, nullptr);
    // 24 is not the default width of 64, so it must have come from the form.
    EXPECT_EQ(table->GetColWidth(4), 24);
    EXPECT_TRUE(table->GetOptions().Contains(goRowSelect));
}

} // namespace grids_test
