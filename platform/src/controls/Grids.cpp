// The grid model and the string grid.
#include <vcl/ComCtrlsPeers.h>
#include <vcl/Filer.h>
#include <vcl/Grids.h>
#include <vcl/Input.h>

#include <algorithm>

namespace vcl {

// The set type is built once, on the first call, and every later call returns the same pointer.
// The Options property below takes its type from here.
PTypeInfo TypeInfoGridOptions() {
    static const PTypeInfo info = MakeSetType("TGridOptions", TypeInfoOf<TGridOption>());
    return info;
}

// Gives no peer, so a widget set that gets this definition makes TStringGrid::CreatePeer return
// null.
std::unique_ptr<TStringGridPeer> TWidgetSet::CreateStringGridPeer(TStringGrid&) {
    return nullptr;
}

// clang-format off
VCL_PUBLISHED(TCustomGrid,
    Property("BorderStyle",      &TCustomGrid::GetBorderStyle,      &TCustomGrid::SetBorderStyle)
                                                                    .Type(TypeInfoBorderStyle()).Default(bsSingle).Public(),
    Property("ColCount",         &TCustomGrid::GetColCount,         &TCustomGrid::SetColCount).Default(5).Public(),
    Property("DefaultColWidth",  &TCustomGrid::GetDefaultColWidth,  &TCustomGrid::SetDefaultColWidth).Default(64).Public(),
    Property("DefaultRowHeight", &TCustomGrid::GetDefaultRowHeight, &TCustomGrid::SetDefaultRowHeight).Default(24).Public(),
    Property("DefaultDrawing",   &TCustomGrid::GetDefaultDrawing,   &TCustomGrid::SetDefaultDrawing).Default(true).Public(),
    Property("FixedColor",       &TCustomGrid::GetFixedColor,       &TCustomGrid::SetFixedColor)
                                                                    .Type(TypeInfoColor()).Default(clBtnFace).Public(),
    Property("FixedCols",        &TCustomGrid::GetFixedCols,        &TCustomGrid::SetFixedCols).Default(1).Public(),
    Property("RowCount",         &TCustomGrid::GetRowCount,         &TCustomGrid::SetRowCount).Default(5).Public(),
    Property("FixedRows",        &TCustomGrid::GetFixedRows,        &TCustomGrid::SetFixedRows).Default(1).Public(),
    Property("GridLineWidth",    &TCustomGrid::GetGridLineWidth,    &TCustomGrid::SetGridLineWidth).Default(1).Public(),
    Property("Options",          &TCustomGrid::GetOptions,          &TCustomGrid::SetOptions).Type(TypeInfoGridOptions())
                                 .Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                                       goRangeSelect}).Public(),
    Property("ScrollBars",       &TCustomGrid::GetScrollBars,       &TCustomGrid::SetScrollBars).Default(ssBoth).Public(),
    Event("OnSelectCell",        &TCustomGrid::FOnSelectCell).Public())

VCL_PUBLISHED(TStringGrid,
    Publish("Align"), Publish("BorderStyle"), Publish("Color"), Publish("ColCount"), Publish("Ctl3D"),
    Publish("DefaultColWidth"), Publish("DefaultRowHeight"), Publish("DefaultDrawing"), Publish("DragCursor"),
    Publish("DragMode"), Publish("Enabled"), Publish("FixedColor"), Publish("FixedCols"), Publish("RowCount"),
    Publish("FixedRows"), Publish("Font"), Publish("GridLineWidth"), Publish("Options"), Publish("ParentColor").Default(false),
    Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"),
    Publish("ScrollBars"), Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop").Default(true),
    Publish("Visible"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnSelectCell"),
    Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TStringGrid)

namespace input {
// The range check covers the whole grid, fixed cells included. A click on a fixed cell therefore
// passes here and is judged by MoveTo, which keeps the current cell where it was.
void ClickCell(TCustomGrid& grid, int col, int row) {
    detail::Reach(grid, "click a cell of");
    if (col < 0 || col >= grid.GetColCount() || row < 0 || row >= grid.GetRowCount())
        throw EStringListError("Grid index out of range (" + std::to_string(col) + ", " +
                               std::to_string(row) + ")");
    grid.UserClickCell(col, row);
}
} // namespace input

namespace {
// Valid indexes run from 0 to count - 1: with 5 columns, 4 passes while 5 and -1 throw.
void CheckIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}
} // namespace

TCustomGrid::TCustomGrid(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 320, 120);
    // Tab stop true and parent colour false are also the defaults that TStringGrid publishes for
    // these properties. Change them together, or the declared default no longer describes a new
    // grid.
    SetTabStop(true);
    // A grid paints its own cells in its own colour, whatever its parent's.
    SetParentColor(false);
}

namespace {
// Checks the upper limit only, and MaxCount itself is allowed. Values below 1 pass, because the
// count setters raise them to 1 afterwards.
void CheckCount(Integer value, const char* what) {
    if (value > TCustomGrid::MaxCount)
        throw EInvalidOperation("a grid has at most " + std::to_string(TCustomGrid::MaxCount) + " " + what +
                                " (" + std::to_string(value) + " asked for)");
}
} // namespace

// The limit is checked before anything is stored, so a refused count leaves the grid as it was. A
// count of 0 or less becomes 1: outside loading, 5 columns with 1 fixed set to 0 end as 1 column
// with none fixed.
void TCustomGrid::SetColCount(Integer value) {
    CheckCount(value, "columns");
    value = std::max<Integer>(value, 1);
    if (value == FColCount) return;
    FColCount = value;
    // FColWidths is either empty, meaning that each column has the default width, or holds one
    // entry per column. Resizing only a filled list keeps that rule; added columns start at the
    // default and dropped ones lose their width.
    if (!FColWidths.empty()) FColWidths.resize(static_cast<std::size_t>(value), FDefaultColWidth);
    // Fewer columns than fixed ones: the fixed ones give way, leaving one column to scroll.
    if (!Is(csLoading) && FFixedCols >= FColCount) FFixedCols = FColCount - 1;
    // Comes after the fixed count is settled, because the current column is clamped between the
    // two counts.
    ClampCurrent();
    LayoutChanged();
}

// Works as SetColCount does, for rows. The texts a TStringGrid holds are not cut with the rows, so
// they show again when the rows return, whereas the heights of returning rows start from the
// default.
void TCustomGrid::SetRowCount(Integer value) {
    CheckCount(value, "rows");
    value = std::max<Integer>(value, 1);
    if (value == FRowCount) return;
    FRowCount = value;
    if (!FRowHeights.empty()) FRowHeights.resize(static_cast<std::size_t>(value), FDefaultRowHeight);
    // 5 rows with 3 fixed, cut to 2, keep 1 fixed row and 1 to scroll.
    if (!Is(csLoading) && FFixedRows >= FRowCount) FFixedRows = FRowCount - 1;
    ClampCurrent();
    LayoutChanged();
}

// Throws on a bad value instead of adjusting it, unlike SetColCount. The check uses the column
// count held now, so when both are to grow, ColCount has to be set first. 5 columns accept 0 to 4
// fixed ones.
void TCustomGrid::SetFixedCols(Integer value) {
    if (value == FFixedCols) return;
    if (value < 0 || value >= FColCount)
        throw EInvalidOperation(GetName() + ": the fixed column count " + std::to_string(value) +
                                " must be less than the column count " + std::to_string(FColCount));
    FFixedCols = value;
    // More fixed columns can swallow the current one: with FCol at 1 and 3 columns fixed, FCol
    // moves to 3.
    ClampCurrent();
    LayoutChanged();
}

void TCustomGrid::SetFixedRows(Integer value) {
    if (value == FFixedRows) return;
    if (value < 0 || value >= FRowCount)
        throw EInvalidOperation(GetName() + ": the fixed row count " + std::to_string(value) +
                                " must be less than the row count " + std::to_string(FRowCount));
    FFixedRows = value;
    ClampCurrent();
    LayoutChanged();
}

// Drops the widths set for single columns, even when the value equals the old default, so there is
// no early return here. Widths of single columns have to be set after this.
void TCustomGrid::SetDefaultColWidth(Integer value) {
    FColWidths.clear();
    FDefaultColWidth = value;
    LayoutChanged();
}

// Drops the heights of single rows in the same way.
void TCustomGrid::SetDefaultRowHeight(Integer value) {
    FRowHeights.clear();
    FDefaultRowHeight = value;
    LayoutChanged();
}

Integer TCustomGrid::GetColWidth(int col) const {
    CheckIndex(col, FColCount);
    return FColWidths.empty() ? FDefaultColWidth : FColWidths[static_cast<std::size_t>(col)];
}

void TCustomGrid::SetColWidth(int col, Integer value) {
    CheckIndex(col, FColCount);
    // The first width set for a single column fills the list from the default: 5 columns at 64
    // with column 2 set to 100 give 64, 64, 100, 64, 64.
    if (FColWidths.empty()) FColWidths.assign(static_cast<std::size_t>(FColCount), FDefaultColWidth);
    FColWidths[static_cast<std::size_t>(col)] = value;
    LayoutChanged();
}

Integer TCustomGrid::GetRowHeight(int row) const {
    CheckIndex(row, FRowCount);
    return FRowHeights.empty() ? FDefaultRowHeight : FRowHeights[static_cast<std::size_t>(row)];
}

void TCustomGrid::SetRowHeight(int row, Integer value) {
    CheckIndex(row, FRowCount);
    // Filled on first use like FColWidths; from then on GetRowHeight reads the list and not the
    // default.
    if (FRowHeights.empty()) FRowHeights.assign(static_cast<std::size_t>(FRowCount), FDefaultRowHeight);
    FRowHeights[static_cast<std::size_t>(row)] = value;
    LayoutChanged();
}

void TCustomGrid::SetBorderStyle(TBorderStyle value) {
    FBorderStyle = value;
}

// The colour reaches the peer through LayoutChanged, which sends all sizes again too; the early
// return spares that for an unchanged colour.
void TCustomGrid::SetFixedColor(TColor value) {
    if (value == FFixedColor) return;
    FFixedColor = value;
    LayoutChanged();
}

// A negative width is stored as 0.
void TCustomGrid::SetGridLineWidth(Integer value) {
    FGridLineWidth = std::max<Integer>(value, 0);
}

void TCustomGrid::SetOptions(TGridOptions value) {
    if (value == FOptions) return;
    FOptions = value;
    LayoutChanged();
}

// Brings the current cell back among the scrolling cells after a count has changed: with 1 fixed
// column and FCol at 4, a cut to 3 columns gives FCol 2. It sets the fields directly, so
// OnSelectCell is not asked and cannot refuse. Each fixed count must be below its total, since
// std::clamp needs its lower bound not to exceed the upper.
void TCustomGrid::ClampCurrent() {
    // During loading the counts arrive one at a time and may not fit each other yet, so the
    // clamping waits for Loaded.
    if (Is(csLoading) || Is(csReading)) return;
    FCol = std::clamp(FCol, FFixedCols, FColCount - 1);
    FRow = std::clamp(FRow, FFixedRows, FRowCount - 1);
    UpdatePeerCurrent();
}

void TCustomGrid::Loaded() {
    // The inherited call goes first, since ClampCurrent does nothing while the loading or reading
    // state is still set.
    TWinControl::Loaded();
    ClampCurrent();
}

// The answer starts as true, so a handler that leaves it alone permits the move.
bool TCustomGrid::SelectCell(Integer col, Integer row) {
    bool allow = true;
    FOnSelectCell(this, col, row, allow);
    return allow;
}

// Returns true only when the current cell really changed. The handler is asked last, so it hears
// only of scrolling cells other than the current one, and while it runs FCol and FRow still hold
// the old cell.
bool TCustomGrid::MoveTo(Integer col, Integer row) {
    if (col < FFixedCols || col >= FColCount || row < FFixedRows || row >= FRowCount) return false;
    if (col == FCol && row == FRow) return false;
    if (!SelectCell(col, row)) return false;
    FCol = col;
    FRow = row;
    UpdatePeerCurrent();
    return true;
}

// The result of MoveTo is dropped: a column that is fixed, out of range or refused by the handler
// leaves the current cell unchanged, without an exception.
void TCustomGrid::SetCol(Integer value) {
    MoveTo(value, FRow);
}

void TCustomGrid::SetRow(Integer value) {
    MoveTo(FCol, value);
}

// Click runs whether or not the cell moved, so a click on the current cell or a fixed one still
// counts. The keyboard differs: KeyAction clicks only after a move.
void TCustomGrid::UserClickCell(int col, int row) {
    MoveTo(col, row);
    Click();
}

// Claims the arrow keys whatever the shift state. Home and End, which KeyAction also handles, are
// left to the inherited answer.
bool TCustomGrid::WantsKey(Word key, TShiftState shift) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
           TWinControl::WantsKey(key, shift);
}

// Works out a target cell without checking it and leaves the limits to MoveTo. Left in the first
// scrolling column aims at FFixedCols - 1, which MoveTo refuses, so nothing moves and no Click
// follows.
void TCustomGrid::KeyAction(Word key, TShiftState shift) {
    Integer col = FCol;
    Integer row = FRow;
    switch (key) {
    case VK_LEFT:
        --col;
        break;
    case VK_RIGHT:
        ++col;
        break;
    case VK_UP:
        --row;
        break;
    case VK_DOWN:
        ++row;
        break;
    // Home and End stay in the current row; Home stops at the first scrolling column, not at
    // column 0.
    case VK_HOME:
        col = FFixedCols;
        break;
    case VK_END:
        col = FColCount - 1;
        break;
    default:
        TWinControl::KeyAction(key, shift);
        return;
    }
    if (MoveTo(col, row)) Click();
}

void TCustomGrid::DefineProperties(TFiler& filer) {
    TWinControl::DefineProperties(filer);
    // One helper serves both lists through member pointers, so each call below must pass the list,
    // count and default of the same direction.
    auto sizes = [&](std::string_view name, std::vector<Integer> TCustomGrid::*field,
                     Integer TCustomGrid::*count, Integer TCustomGrid::*deflt) {
        filer.DefineProperty(
            name,
            [this, field, count, deflt](TReader& reader) {
                // Read into a local list first, so an exception in the middle of reading leaves
                // the stored sizes untouched. The length is then fitted to the count held at that
                // moment: with 5 columns of 64, a list of 100, 80 becomes 100, 80, 64, 64, 64.
                std::vector<Integer> values;
                reader.ReadListBegin();
                while (!reader.EndOfList()) values.push_back(reader.ReadInteger());
                reader.ReadListEnd();
                // A list of another length than the grid's sizes what it covers; the rest keep the default.
                values.resize(static_cast<std::size_t>(this->*count), this->*deflt);
                this->*field = std::move(values);
                LayoutChanged();
            },
            [this, field](TWriter& writer) {
                writer.WriteListBegin();
                for (Integer v : this->*field) writer.WriteInteger(v);
                writer.WriteListEnd();
            },
            !(this->*field).empty());
    };
    sizes("ColWidths", &TCustomGrid::FColWidths, &TCustomGrid::FColCount, &TCustomGrid::FDefaultColWidth);
    sizes("RowHeights", &TCustomGrid::FRowHeights, &TCustomGrid::FRowCount, &TCustomGrid::FDefaultRowHeight);
}

// Sends the complete layout on each call, with one size per column and row and the defaults filled
// in, so the peer need not know that an empty list stands for the default.
void TCustomGrid::LayoutChanged() {
    UpdatePeer<TStringGridPeer>([&](TStringGridPeer& p) {
        std::vector<Integer> widths;
        std::vector<Integer> heights;
        for (int c = 0; c < FColCount; ++c) widths.push_back(GetColWidth(c));
        for (int r = 0; r < FRowCount; ++r) heights.push_back(GetRowHeight(r));
        p.SetLayout(FColCount, FRowCount, FFixedCols, FFixedRows, widths, heights);
        p.SetLook(FOptions.Bits(), FFixedColor);
    });
}

void TCustomGrid::UpdatePeerCurrent() const {
    UpdatePeer<TStringGridPeer>([&](TStringGridPeer& p) { p.SetCurrent(FCol, FRow); });
}

void TCustomGrid::InitializePeer() {
    TWinControl::InitializePeer();
    // A new peer gets the counts before the current cell that lies within them.
    LayoutChanged();
    UpdatePeerCurrent();
}

// ---------------------------------------------------------------------------------------------------
// TStringGrid

TStringGrid::TStringGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

// FCells is indexed by row, then column, the reverse of the parameters, and its rows can differ in
// length. A place that holds nothing, negative ones included, reads as an empty text, where
// SetCell throws for a negative index.
AnsiString TStringGrid::GetCell(int col, int row) const {
    if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= FCells.size()) return {};
    const auto& cells = FCells[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)] : AnsiString();
}

// Storage grows only as far as needed: on an empty grid, a text at column 3, row 2 makes three
// rows, of which the last has 4 places and the others none. The position may lie beyond the grid's
// counts, and the text is kept all the same.
void TStringGrid::SetCell(int col, int row, const AnsiString& value) {
    if (col < 0 || row < 0)
        throw EListError("Grid index out of range (" + std::to_string(col) + ", " + std::to_string(row) +
                         ")");
    if (static_cast<std::size_t>(row) >= FCells.size()) FCells.resize(static_cast<std::size_t>(row) + 1);
    auto& cells = FCells[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= cells.size()) cells.resize(static_cast<std::size_t>(col) + 1);
    cells[static_cast<std::size_t>(col)] = value;
    // The peer hears only of cells inside the grid; a text stored outside is sent by LayoutChanged
    // once the counts reach it.
    if (col < GetColCount() && row < GetRowCount())
        UpdatePeer<TStringGridPeer>([&](TStringGridPeer& p) { p.SetCell(col, row, value); });
}

void TStringGrid::DefineProperties(TFiler& filer) {
    TCustomGrid::DefineProperties(filer);
    auto filled = [](const AnsiString& c) { return !c.empty(); };
    // With no text in any cell, the last argument below is false, as it is for the size lists when
    // they are empty.
    const bool any = std::any_of(FCells.begin(), FCells.end(), [&](const std::vector<AnsiString>& cells) {
        return std::any_of(cells.begin(), cells.end(), filled);
    });
    filer.DefineProperty(
        "Cells",
        [this](TReader& reader) {
            // The texts are held row by row up to the last column given, so a file could make a few
            // cells far apart take gigabytes: what it gives stays within MaxFileCells places.
            std::size_t places = 0;
            // Reading adds to the texts already held and does not clear them, so those places
            // count towards the limit from the start.
            for (const auto& cells : FCells) places += cells.size();
            reader.ReadListBegin();
            reader.ReadInteger(); // the count: the list itself says where it ends
            while (!reader.EndOfList()) {
                // Each entry is column, row, text, in the order the writer below puts them.
                const Integer col = reader.ReadInteger();
                const Integer row = reader.ReadInteger();
                const AnsiString text = reader.ReadString();
                // Has to precede the conversion to std::size_t, which would turn a negative index
                // into a huge one.
                if (col < 0 || row < 0 || col >= MaxCount || row >= MaxCount)
                    throw EReadError("the cell (" + std::to_string(col) + ", " + std::to_string(row) +
                                     ") lies outside any grid");
                const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(col);
                const std::size_t held = r < FCells.size() ? FCells[r].size() : 0;
                // Counts only the places this cell would add to its row: a row holding 2 places
                // grows by 4 for a text at column 5, and by none for one at column 1.
                places += c >= held ? c + 1 - held : 0;
                // Checked before SetCell, so the row is not enlarged for a cell that goes over the
                // limit.
                if (places > MaxFileCells)
                    throw EReadError("the cells given reach over more than " + std::to_string(MaxFileCells) +
                                     " places (at the cell (" + std::to_string(col) + ", " +
                                     std::to_string(row) + "))");
                SetCell(col, row, text);
            }
            reader.ReadListEnd();
        },
        [this, filled](TWriter& writer) {
            // The widest row bounds the column loop below, since rows differ in length. The limits
            // come from FCells and not from the grid's counts, so texts outside the grid are
            // written too.
            std::size_t columns = 0, count = 0;
            for (const auto& cells : FCells) {
                columns = std::max(columns, cells.size());
                count += static_cast<std::size_t>(std::count_if(cells.begin(), cells.end(), filled));
            }
            writer.WriteListBegin();
            writer.WriteInteger(static_cast<Int64>(count));
            // Goes column by column: texts at (0, 0), (1, 0) and (0, 1), given as column and row,
            // are written as the count 3, then 0 0, 0 1 and 1 0, each followed by its text.
            for (std::size_t col = 0; col < columns; ++col)
                for (std::size_t row = 0; row < FCells.size(); ++row) {
                    // Skips the same empty texts that the count above leaves out, so the count
                    // matches the entries written.
                    if (col >= FCells[row].size() || FCells[row][col].empty()) continue;
                    writer.WriteInteger(static_cast<Int64>(col));
                    writer.WriteInteger(static_cast<Int64>(row));
                    writer.WriteString(FCells[row][col]);
                }
            writer.WriteListEnd();
        },
        any);
}

std::unique_ptr<TControlPeer> TStringGrid::CreatePeer() {
    return WidgetSet().CreateStringGridPeer(*this);
}

void TStringGrid::LayoutChanged() {
    // The peer gets the new counts first, so that the cells sent next fall inside its layout.
    TCustomGrid::LayoutChanged();
    // Cells that the new counts bring into the grid show what they kept.
    UpdatePeer<TStringGridPeer>([&](TStringGridPeer& p) {
        // Neither the stored rows nor the grid's rows may be exceeded: with 7 rows held and 5 in
        // the grid, 5 are sent; with 2 held, 2.
        const auto rows = std::min(FCells.size(), static_cast<std::size_t>(GetRowCount()));
        for (std::size_t r = 0; r < rows; ++r) {
            const auto cols = std::min(FCells[r].size(), static_cast<std::size_t>(GetColCount()));
            for (std::size_t c = 0; c < cols; ++c)
                if (!FCells[r][c].empty())
                    p.SetCell(static_cast<Integer>(c), static_cast<Integer>(r), FCells[r][c]);
        }
    });
}

} // namespace vcl
