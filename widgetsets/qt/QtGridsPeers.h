// The Qt peer of the string grid: a widget that draws the cells itself. Internal to the widgetset.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include <vcl/ComCtrlsPeers.h>

#include "QtPeer.h"

namespace vcl::qtws {

class TQtGridWidget final : public QWidget {
public:
    using QWidget::QWidget;
    Integer FixedCols = 0;
    Integer FixedRows = 0;
    std::vector<Integer> ColWidths;
    std::vector<Integer> RowHeights;
    Cardinal Options = 0; // bits of TGridOptions
    QColor FixedColor;
    Integer Col = -1;
    Integer Row = -1;
    std::vector<std::vector<QString>> Cells; // [row][col]

    // The cell at a point of the widget, false when there is none.
    bool CellAt(QPoint pos, int& col, int& row) const;
    QRect CellRect(int col, int row) const;
    static std::vector<int> Starts(const std::vector<Integer>& sizes);
    std::function<void(int, int)> OnClickCell;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class TQtStringGridPeer final : public TQtWinPeer<TStringGridPeer, TQtGridWidget> {
public:
    explicit TQtStringGridPeer(TStringGrid& grid);

    void SetLayout(Integer colCount, Integer rowCount, Integer fixedCols, Integer fixedRows,
                   const std::vector<Integer>& colWidths, const std::vector<Integer>& rowHeights) override;
    void SetLook(Cardinal options, TColor fixedColor) override;
    void SetCell(Integer col, Integer row, const AnsiString& text) override;
    void SetCurrent(Integer col, Integer row) override;
};

} // namespace vcl::qtws
