/*
 * Draws a string grid and turns clicks on it into calls on the model. The peer copies the layout,
 * look, texts and current cell it is given into the widget's public fields and asks for a repaint,
 * so paintEvent works from those copies and never calls the model. Painting and hit testing both
 * take their positions from Starts, computed anew from the sizes. A click changes nothing in the
 * widget: the highlight moves once SetCurrent is called.
 */
#include "QtGridsPeers.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

#include "QtWidgetSet.h"

namespace vcl::qtws {

namespace {
// The option's value is its bit number: an option of value 3 is tested with mask 8.
bool Has(Cardinal options, TGridOption option) {
    return (options & (1u << option)) != 0;
}
} // namespace

// Where each column (row) starts: the widths before it, each with its line.
std::vector<int> TQtGridWidget::Starts(const std::vector<Integer>& sizes) {
    std::vector<int> starts(sizes.size());
    long long at = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // The sum runs in 64 bits and each start is capped at half the int range, which leaves
        // room to add a cell's size to it.
        starts[i] = static_cast<int>(std::min<long long>(at, std::numeric_limits<int>::max() / 2));
        // Widths 64, 64 and 20 give starts 0, 65 and 130; the extra pixel holds the line after
        // each cell.
        at += static_cast<long long>(sizes[i]) + 1;
    }
    return starts;
}

// Both indices must lie within the size vectors, as nothing is checked here. The rectangle leaves
// out the cell's line.
QRect TQtGridWidget::CellRect(int col, int row) const {
    const std::vector<int> xs = Starts(ColWidths), ys = Starts(RowHeights);
    return QRect(xs[static_cast<std::size_t>(col)], ys[static_cast<std::size_t>(row)],
                 ColWidths[static_cast<std::size_t>(col)], RowHeights[static_cast<std::size_t>(row)]);
}

bool TQtGridWidget::CellAt(QPoint pos, int& col, int& row) const {
    // The last start at or before the point, if the point lies within that cell (or its line).
    auto find = [](const std::vector<Integer>& sizes, int p, int& at) {
        const std::vector<int> starts = Starts(sizes);
        // The first start beyond p is one past the cell sought. With starts 0, 65 and 130, p = 64
        // finds index 1, so the cell is 0. A negative p or an empty grid ends at begin().
        const auto it = std::upper_bound(starts.begin(), starts.end(), p);
        if (it == starts.begin()) return false;
        at = static_cast<int>(it - starts.begin()) - 1;
        // Inclusive, so the line belongs to the cell before it. After a last cell at 130 of width
        // 20, 150 still hits and 151 does not.
        return p <= starts[static_cast<std::size_t>(at)] + sizes[static_cast<std::size_t>(at)];
    };
    // When only the row misses, col has been written already; use neither unless the result is
    // true.
    return find(ColWidths, pos.x(), col) && find(RowHeights, pos.y(), row);
}

void TQtGridWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QColor line = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // Only the cells on the widget are painted, whatever the counts.
    const std::vector<int> xs = Starts(ColWidths), ys = Starts(RowHeights);
    for (int row = 0;
         row < static_cast<int>(RowHeights.size()) && ys[static_cast<std::size_t>(row)] < height(); ++row) {
        for (int col = 0;
             col < static_cast<int>(ColWidths.size()) && xs[static_cast<std::size_t>(col)] < width(); ++col) {
            const QRect r(xs[static_cast<std::size_t>(col)], ys[static_cast<std::size_t>(row)],
                          ColWidths[static_cast<std::size_t>(col)],
                          RowHeights[static_cast<std::size_t>(row)]);
            if (!r.intersects(rect())) continue;
            const bool fixed = col < FixedCols || row < FixedRows;
            if (fixed) {
                // A heading: raised, in the fixed colour.
                p.fillRect(r, FixedColor.isValid() ? FixedColor : palette().color(QPalette::Button));
                p.setPen(light);
                p.drawLine(r.topLeft(), r.topRight());
                p.drawLine(r.topLeft(), r.bottomLeft());
                p.setPen(dark);
                p.drawLine(r.bottomLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomRight());
            }
            if (!fixed) {
                p.setPen(line);
                // The line goes into the pixel Starts reserved: a cell at 65 of width 64 ends at
                // 128, its line is at 129 and the next cell starts at 130.
                if (Has(Options, goVertLine))
                    p.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom() + 1);
                if (Has(Options, goHorzLine))
                    p.drawLine(r.left(), r.bottom() + 1, r.right() + 1, r.bottom() + 1);
            }
            // The current cell, or with goRowSelect its whole row, in the highlight.
            const bool rowSelect = Has(Options, goRowSelect);
            // Headings stay out of the highlight, even in a selected row.
            const bool selected = !fixed && row == Row && (rowSelect || col == Col);
            // Without goRowSelect or goDrawFocusSelected the current cell is not filled; the
            // dotted frame alone marks it, while the grid has the focus.
            const bool filled = selected && (rowSelect || Has(Options, goDrawFocusSelected));
            if (filled) p.fillRect(r, palette().color(QPalette::Highlight));
            p.setPen(palette().color(filled ? QPalette::HighlightedText : QPalette::Text));
            // Cells grows only as texts are set, so it can be smaller than the layout; a missing
            // entry is left blank.
            if (static_cast<std::size_t>(row) < Cells.size() &&
                static_cast<std::size_t>(col) < Cells[static_cast<std::size_t>(row)].size()) {
                const QRect text = r.adjusted(2, 2, -2, -2);
                p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                           p.fontMetrics().elidedText(
                               Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)],
                               Qt::ElideRight, text.width()));
            }
            if (col == Col && row == Row && !fixed && hasFocus()) {
                p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
                // drawRect with a one-pixel pen reaches a pixel further right and down than its
                // rectangle, hence the -1.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
    }
}

// Heading cells are reported like the others; a point outside the cells is ignored.
void TQtGridWidget::mousePressEvent(QMouseEvent* event) {
    int col = 0;
    int row = 0;
    if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), col, row) && OnClickCell)
        OnClickCell(col, row);
}

TQtStringGridPeer::TQtStringGridPeer(TStringGrid& grid)
    : TQtWinPeer(grid, new TQtGridWidget, QPalette::Base, QPalette::Text) {
    FWidget->setAutoFillBackground(true);
    Watch(FWidget);
    // The lambda holds the link, not the grid, and asks it for the control at each click, doing
    // nothing when there is none. Deliver passes an exception from the click to the application's
    // handler instead of letting it unwind through Qt's event code.
    FWidget->OnClickCell = [link = Link()](int col, int row) {
        if (auto* c = link->Control())
            Deliver(c, [c, col, row] { input::ClickCell(static_cast<TCustomGrid&>(*c), col, row); });
    };
}

// The lengths of the two vectors serve as the counts. Cells is left alone: texts outside a smaller
// layout are kept but not drawn.
void TQtStringGridPeer::SetLayout(Integer /*colCount*/, Integer /*rowCount*/, Integer fixedCols,
                                  Integer fixedRows, const std::vector<Integer>& colWidths,
                                  const std::vector<Integer>& rowHeights) {
    FWidget->FixedCols = fixedCols;
    FWidget->FixedRows = fixedRows;
    FWidget->ColWidths = colWidths;
    FWidget->RowHeights = rowHeights;
    FWidget->update();
}

void TQtStringGridPeer::SetLook(Cardinal options, TColor fixedColor) {
    FWidget->Options = options;
    // clNone and clDefault become an invalid colour, for which paintEvent takes the palette's
    // button colour.
    FWidget->FixedColor = ToQColor(fixedColor);
    FWidget->update();
}

// Indices count from 0 and must not be negative. The store grows just as far as needed: setting
// column 3 of row 2 in an empty one makes three rows, the last with four entries.
void TQtStringGridPeer::SetCell(Integer col, Integer row, const AnsiString& text) {
    auto& cells = FWidget->Cells;
    if (static_cast<std::size_t>(row) >= cells.size()) cells.resize(static_cast<std::size_t>(row) + 1);
    auto& line = cells[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= line.size()) line.resize(static_cast<std::size_t>(col) + 1);
    line[static_cast<std::size_t>(col)] = ToQ(text);
    FWidget->update();
}

// A row of -1 matches no cell, so nothing is highlighted. With goRowSelect the row alone decides
// the highlight, whatever the column.
void TQtStringGridPeer::SetCurrent(Integer col, Integer row) {
    FWidget->Col = col;
    FWidget->Row = row;
    FWidget->update();
}

} // namespace vcl::qtws

namespace vcl {

std::unique_ptr<TStringGridPeer> TQtWidgetSet::CreateStringGridPeer(TStringGrid& grid) {
    return std::make_unique<qtws::TQtStringGridPeer>(grid);
}

} // namespace vcl
