// The string grid: a table of texts with fixed (heading) rows and columns.
//
// The current cell (Col, Row) lies outside the fixed rows and columns. A person's click or arrow key
// asks OnSelectCell (which may refuse), then moves the current cell and reports OnClick; assigning
// Col or Row in code asks OnSelectCell too but reports no click.
//
// Column widths and row heights are DefaultColWidth and DefaultRowHeight until one is assigned; from
// then on the grid keeps a width for every column (and a height for every row) and form files store
// them all ("ColWidths = (64 30 64)"). A new default discards the individual sizes.
#pragma once

#include <memory>
#include <vector>

#include <vcl/Controls.h>
#include <vcl/StdCtrls.h>

namespace vcl {

class TCustomGrid;
class TStringGrid;

namespace input {
// A person's click on the cell (col, row). EStringListError for a cell outside the grid.
void ClickCell(TCustomGrid& grid, int col, int row);
} // namespace input

VCL_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
         goDrawFocusSelected, goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs,
         goRowSelect, goAlwaysShowEditor, goThumbTracking)
using TGridOptions = TSet<TGridOption>;
// The set type "TGridOptions".
PTypeInfo TypeInfoGridOptions();
// TScrollStyle is the memo's (StdCtrls.h).
// (Sender, ACol, ARow, CanSelect)
VCL_EVENT_TYPE(TSelectCellEvent, TObject*, Integer, Integer, bool&);

// The grid model: sizes of rows and columns, fixed ones, the current cell.
class TCustomGrid : public TWinControl {
    VCL_CLASS(TCustomGrid, TWinControl)
public:
    // 320 x 120, five columns and rows, one of each fixed, TabStop.
    explicit TCustomGrid(TComponent* AOwner);

    // At least 1 each, and more than the fixed ones (which shrink to fit); at most MaxCount
    // (EInvalidOperation beyond: a grid of more lines than any screen shows is a damaged file).
    static constexpr Integer MaxCount = 1000000;
    Integer GetColCount() const { return FColCount; }
    void SetColCount(Integer value);
    Integer GetRowCount() const { return FRowCount; }
    void SetRowCount(Integer value);
    // 0..ColCount-1 (RowCount-1); EInvalidOperation beyond.
    Integer GetFixedCols() const { return FFixedCols; }
    void SetFixedCols(Integer value);
    Integer GetFixedRows() const { return FFixedRows; }
    void SetFixedRows(Integer value);
    Integer GetDefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(Integer value);
    Integer GetDefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(Integer value);
    // EListError outside the columns (rows).
    Integer GetColWidth(int col) const;
    void SetColWidth(int col, Integer value);
    Integer GetRowHeight(int row) const;
    void SetRowHeight(int row, Integer value);
    // Whether individual sizes are kept (and stored).
    bool HasColWidths() const { return !FColWidths.empty(); }
    bool HasRowHeights() const { return !FRowHeights.empty(); }

    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool GetDefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool value) { FDefaultDrawing = value; }
    TColor GetFixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor value);
    Integer GetGridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(Integer value);
    TGridOptions GetOptions() const { return FOptions; }
    void SetOptions(TGridOptions value);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value) { FScrollBars = value; }

    // The current cell. Assigning asks OnSelectCell; a refused or fixed cell changes nothing.
    Integer GetCol() const { return FCol; }
    void SetCol(Integer value);
    Integer GetRow() const { return FRow; }
    void SetRow(Integer value);

    TSelectCellEvent GetOnSelectCell() const { return FOnSelectCell; }
    void SetOnSelectCell(TSelectCellEvent value) { FOnSelectCell = value; }

    // ColWidths and RowHeights, stored while individual sizes are kept.
    void DefineProperties(TFiler& filer) override;
    // The current cell goes where the file's fixed rows and columns allow.
    void Loaded() override;
    bool WantsKey(Word key, TShiftState shift) const override;

protected:
    friend void input::ClickCell(TCustomGrid& grid, int col, int row);

    // Asks OnSelectCell.
    virtual bool SelectCell(Integer col, Integer row);
    // A person's click on a cell: a cell outside the fixed ones becomes current (when SelectCell
    // allows), then Click().
    virtual void UserClickCell(int col, int row);
    // The arrows move the current cell, Home and End to the first and last column, as clicks do.
    void KeyAction(Word key, TShiftState shift) override;

    // Tells the peer the layout (counts, fixed, sizes) / the current cell.
    virtual void LayoutChanged();
    void UpdatePeerCurrent() const;
    void InitializePeer() override;

    TSelectCellEvent FOnSelectCell;

private:
    bool MoveTo(Integer col, Integer row); // asks, stores, tells the peer
    void ClampCurrent();

    Integer FColCount = 5;
    Integer FRowCount = 5;
    Integer FFixedCols = 1;
    Integer FFixedRows = 1;
    Integer FDefaultColWidth = 64;
    Integer FDefaultRowHeight = 24;
    std::vector<Integer> FColWidths;  // empty: all DefaultColWidth
    std::vector<Integer> FRowHeights; // empty: all DefaultRowHeight
    TBorderStyle FBorderStyle = bsSingle;
    bool FDefaultDrawing = true;
    TColor FFixedColor = clBtnFace;
    Integer FGridLineWidth = 1;
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TScrollStyle FScrollBars = ssBoth;
    Integer FCol = 1;
    Integer FRow = 1;
};

// A grid of texts, one per cell, kept for cells beyond the current counts too.
class TStringGrid : public TCustomGrid {
    VCL_CLASS(TStringGrid, TCustomGrid)
public:
    explicit TStringGrid(TComponent* AOwner);

    // Empty for a cell that was never given a text.
    AnsiString GetCell(int col, int row) const;
    void SetCell(int col, int row, const AnsiString& value);
    // Form files hold the texts as the property "Cells": the number of cells, then each cell's
    // column, row and text, column by column. A file's cells may lie beyond the counts, but they stay
    // within MaxFileCells places, counted row by row up to each row's last text.
    static constexpr std::size_t MaxFileCells = 1u << 20;
    void DefineProperties(TFiler& filer) override;

protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void LayoutChanged() override;

private:
    std::vector<std::vector<AnsiString>> FCells; // [row][col], grown on demand
};

} // namespace vcl
