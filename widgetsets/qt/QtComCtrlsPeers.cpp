#include "QtComCtrlsPeers.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>

#include "QtWidgetSet.h"

namespace vcl::qtws {

// ---------------------------------------------------------------------------------------------------
// Page control

void TQtTabBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int index = tabAt(event->position().toPoint());
    if (index >= 0 && OnClickTab) OnClickTab(index);
}

TQtPageControlWidget::TQtPageControlWidget() : Tabs(new TQtTabBar(this)) {
    Tabs->setDrawBase(false);
    Tabs->setExpanding(false);
    Tabs->setFocusPolicy(Qt::NoFocus);
}

void TQtPageControlWidget::Arrange() {
    // The model's display area begins after the row of tabs and a frame of 4 pixels: the tabs fill the
    // row, and the frame is drawn around what is left.
    const int row = TabHeight + 2;
    const QRect r = rect();
    switch (Position) {
    case 1:
        Tabs->setGeometry(2, r.height() - row - 2, r.width() - 4, row);
        break;
    case 2:
        Tabs->setGeometry(2, 2, row, r.height() - 4);
        break;
    case 3:
        Tabs->setGeometry(r.width() - row - 2, 2, row, r.height() - 4);
        break;
    default:
        Tabs->setGeometry(2, 2, r.width() - 4, row);
        break;
    }
    update();
}

void TQtPageControlWidget::resizeEvent(QResizeEvent*) {
    Arrange();
}

void TQtPageControlWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int row = TabHeight + 2;
    QRect r = rect();
    switch (Position) {
    case 1:
        r.setBottom(r.bottom() - row);
        break;
    case 2:
        r.setLeft(r.left() + row);
        break;
    case 3:
        r.setRight(r.right() - row);
        break;
    default:
        r.setTop(r.top() + row);
        break;
    }
    frame.rect = r;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

TQtPageControlPeer::TQtPageControlPeer(TPageControl& pages) : TQtWinPeer(pages, new TQtPageControlWidget) {
    Watch(FWidget);
    FWidget->Tabs->OnClickTab = [link = Link()](int index) {
        if (auto* c = link->Control())
            Deliver(c, [c, index] { input::SelectTab(static_cast<TPageControl&>(*c), index); });
    };
}

void TQtPageControlPeer::SetFont(const TFont& font) {
    TQtWinPeer::SetFont(font);
    FWidget->Tabs->setFont(FWidget->font());
}

void TQtPageControlPeer::SetTabs(const std::vector<AnsiString>& captions) {
    const QSignalBlocker block(FWidget->Tabs);
    QTabBar* tabs = FWidget->Tabs;
    while (tabs->count() > static_cast<int>(captions.size())) tabs->removeTab(tabs->count() - 1);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const QString text = WithoutAccelerators(ToQ(captions[i]));
        if (static_cast<int>(i) < tabs->count())
            tabs->setTabText(static_cast<int>(i), text);
        else
            tabs->addTab(text);
    }
}

void TQtPageControlPeer::SetTabIndex(Integer index) {
    const QSignalBlocker block(FWidget->Tabs);
    // A tab bar always shows one tab as current; with no active page it shows the first.
    FWidget->Tabs->setCurrentIndex(index);
}

void TQtPageControlPeer::SetTabLook(Integer position, Integer /*style*/, Integer tabHeight) {
    static const QTabBar::Shape shapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth,
                                            QTabBar::RoundedWest, QTabBar::RoundedEast};
    FWidget->Position = position >= 0 && position < 4 ? position : 0;
    FWidget->Tabs->setShape(shapes[FWidget->Position]);
    FWidget->TabHeight = tabHeight > 0 ? tabHeight : 20;
    FWidget->Arrange();
}

// ---------------------------------------------------------------------------------------------------
// Tool bar and buttons

void TQtToolBarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Mid);
    // An etched edge: the outer line, then the inner, along each side named in the borders.
    auto edge = [&](int style, int offset) {
        if (style == 0) return;
        const QColor first = style == 2 ? shadow : light;
        const QColor second = style == 2 ? light : shadow;
        const QRect r = rect().adjusted(offset, offset, -offset, -offset);
        p.setPen(first);
        if (Borders & 1u) p.drawLine(r.topLeft(), r.bottomLeft());
        if (Borders & 2u) p.drawLine(r.topLeft(), r.topRight());
        p.setPen(second);
        if (Borders & 4u) p.drawLine(r.topRight(), r.bottomRight());
        if (Borders & 8u) p.drawLine(r.bottomLeft(), r.bottomRight());
    };
    edge(Outer, 0);
    edge(Inner, 1);
}

TQtToolBarPeer::TQtToolBarPeer(TToolBar& bar) : TQtWinPeer(bar, new TQtToolBarWidget) {
    FWidget->setAutoFillBackground(true);
    Watch(FWidget);
}

void TQtToolBarPeer::SetEdges(Cardinal borders, Integer inner, Integer outer) {
    FWidget->Borders = borders;
    FWidget->Inner = inner;
    FWidget->Outer = outer;
    FWidget->update();
}

void TQtToolButtonWidget::paintEvent(QPaintEvent*) {
    if (Style == 3) return; // a separator is a gap
    if (Style == 4) {       // a divider is an etched line in the middle
        QPainter p(this);
        const int x = width() / 2 - 1;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(x, 2, x, height() - 3);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x + 1, 2, x + 1, height() - 3);
        return;
    }
    // A caption wider than the button keeps its beginning, which tells buttons apart best in the few
    // pixels of a button made for a picture.
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    const int room = std::max(0, width() - 6);
    while (!opt.text.isEmpty() && fontMetrics().horizontalAdvance(opt.text) > room) opt.text.chop(1);
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_ToolButton, opt);
    painter.end();
    if (text().isEmpty() && ImageIndex >= 0) {
        // No image list to draw from: a small frame where the picture goes.
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        const int s = std::min(width(), height()) / 2;
        p.drawRect((width() - s) / 2, (height() - s) / 2, s - 1, s - 1);
    }
}

TQtToolButtonPeer::TQtToolButtonPeer(TToolButton& button)
    : TQtPeer(button, new TQtToolButtonWidget, QPalette::Button, QPalette::ButtonText) {
    FWidget->setCheckable(true);
    FWidget->setFocusPolicy(Qt::NoFocus);
    FWidget->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FWidget->OnClick = [link = Link()] {
        if (auto* c = link->Control()) Deliver(c, [c] { input::Click(*c); });
    };
}

void TQtToolButtonPeer::SetText(const AnsiString& text) {
    // Without an image list the caption is what a person can tell the buttons by.
    FWidget->setText(WithoutAccelerators(ToQ(text)));
}

void TQtToolButtonPeer::SetStyle(Integer style) {
    FWidget->Style = style;
    FWidget->setEnabled(style != 3 && style != 4 && Control().GetEnabled());
    FWidget->setPopupMode(style == 2 ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    FWidget->update();
}

void TQtToolButtonPeer::SetDown(bool down) {
    const QSignalBlocker block(FWidget);
    FWidget->setChecked(down);
}

void TQtToolButtonPeer::SetImageIndex(Integer index) {
    FWidget->ImageIndex = index;
    FWidget->update();
}

void TQtToolButtonPeer::SetLook(bool /*showCaption*/, bool /*list*/, bool flat) {
    FWidget->setAutoRaise(flat);
}

// ---------------------------------------------------------------------------------------------------
// Status bar

void TQtStatusBarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Mid);
    const int grip = SizeGrip ? height() : 0;
    int x = 0;
    for (const TStatusField& f : Fields) {
        const int right = f.Width < 0 ? width() - grip : std::min(x + f.Width, width() - grip);
        QRect r(x, 2, std::max(0, right - x - 2), height() - 2);
        if (f.Bevel != pbNone) {
            const bool lowered = f.Bevel == pbLowered;
            p.setPen(lowered ? shadow : light);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(lowered ? light : shadow);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
        p.setPen(palette().color(QPalette::WindowText));
        const QRect text = r.adjusted(3, 0, -3, 0);
        p.drawText(text, static_cast<int>(ToQAlignment(f.Alignment) | Qt::AlignVCenter) | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(ToQ(f.Text), Qt::ElideRight, text.width()));
        x = right;
        if (x >= width() - grip) break;
    }
    if (SizeGrip) {
        QStyleOptionSizeGrip opt;
        opt.initFrom(this);
        opt.rect = QRect(width() - grip, 0, grip, height());
        opt.corner = Qt::BottomRightCorner;
        style()->drawControl(QStyle::CE_SizeGrip, &opt, &p, this);
    }
}

TQtStatusBarPeer::TQtStatusBarPeer(TStatusBar& bar) : TQtWinPeer(bar, new TQtStatusBarWidget) {
    Watch(FWidget);
}

void TQtStatusBarPeer::SetFields(const std::vector<TStatusField>& fields) {
    FWidget->Fields = fields;
    FWidget->update();
}

void TQtStatusBarPeer::SetSizeGrip(bool sizeGrip) {
    FWidget->SizeGrip = sizeGrip;
    FWidget->update();
}

// ---------------------------------------------------------------------------------------------------
// Track bar and progress bar

TQtTrackBarPeer::TQtTrackBarPeer(TTrackBar& bar) : TQtWinPeer(bar, new QSlider(Qt::Horizontal)) {
    Watch(FWidget);
    // A drag moves the slider first; the model takes the value (clamped, reported) and tells it back.
    QObject::connect(FWidget.data(), &QSlider::valueChanged, Link(), [link = Link()](int value) {
        if (auto* c = link->Control())
            Deliver(c, [c, value] { input::SlideTo(static_cast<TTrackBar&>(*c), value); });
    });
}

void TQtTrackBarPeer::SetRange(Integer minValue, Integer maxValue) {
    const QSignalBlocker block(FWidget);
    FWidget->setRange(minValue, maxValue);
}

void TQtTrackBarPeer::SetPosition(Integer position) {
    const QSignalBlocker block(FWidget);
    FWidget->setValue(position);
}

void TQtTrackBarPeer::SetLook(Integer orientation, Integer tickMarks, Integer tickStyle, Integer frequency) {
    const QSignalBlocker block(FWidget);
    FWidget->setOrientation(orientation == trVertical ? Qt::Vertical : Qt::Horizontal);
    QSlider::TickPosition ticks = QSlider::NoTicks;
    if (tickStyle != tsNone) {
        // Below or right of the bar is the platform's default side.
        ticks = tickMarks == tmBoth      ? QSlider::TicksBothSides
                : tickMarks == tmTopLeft ? QSlider::TicksAbove
                                         : QSlider::TicksBelow;
    }
    FWidget->setTickPosition(ticks);
    FWidget->setTickInterval(frequency > 0 ? frequency : 1);
}

TQtProgressBarPeer::TQtProgressBarPeer(TProgressBar& bar) : TQtWinPeer(bar, new QProgressBar) {
    FWidget->setTextVisible(false);
    Watch(FWidget);
}

void TQtProgressBarPeer::SetRange(Integer minValue, Integer maxValue) {
    FWidget->setRange(minValue, maxValue);
}

void TQtProgressBarPeer::SetPosition(Integer position) {
    FWidget->setValue(position);
}

void TQtProgressBarPeer::SetLook(Integer orientation, bool /*smooth*/) {
    FWidget->setOrientation(orientation == pbVertical ? Qt::Vertical : Qt::Horizontal);
}

// ---------------------------------------------------------------------------------------------------
// List view and tree view

TQtListViewPeer::TQtListViewPeer(TListView& view)
    : TQtWinPeer(view, new QTreeWidget, QPalette::Base, QPalette::Text) {
    FWidget->setRootIsDecorated(false);
    FWidget->setSelectionMode(QAbstractItemView::NoSelection);
    FWidget->setColumnCount(1);
    FWidget->header()->hide();
    Watch(FWidget);
    Watch(FWidget->viewport());
}

bool TQtListViewPeer::Event(QObject* watched, QEvent* event) {
    if (watched == FWidget->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (QTreeWidgetItem* item = FWidget->itemAt(me->position().toPoint())) {
            const int index = FWidget->indexOfTopLevelItem(item);
            TControl* c = &Control();
            Deliver(c, [c, index] { input::ClickListItem(static_cast<TListView&>(*c), index); });
        }
        return true;
    }
    return TQtWinPeer::Event(watched, event);
}

void TQtListViewPeer::SetColumns(const std::vector<TListViewColumn>& columns) {
    FHasColumns = !columns.empty();
    FWidget->setColumnCount(std::max<int>(1, static_cast<int>(columns.size())));
    QStringList labels;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        labels << ToQ(columns[i].Caption);
        FWidget->setColumnWidth(static_cast<int>(i), columns[i].Width);
    }
    FWidget->setHeaderLabels(labels);
    ShowHeader();
}

void TQtListViewPeer::SetItems(const std::vector<TListItem>& items) {
    FWidget->clear();
    for (const TListItem& item : items) {
        QStringList texts{ToQ(item.Caption)};
        for (const AnsiString& s : item.SubItems) texts << ToQ(s);
        new QTreeWidgetItem(FWidget, texts);
    }
}

void TQtListViewPeer::SetItemIndex(Integer index) {
    for (int i = 0; i < FWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FWidget->topLevelItem(i);
        const bool selected = i == index;
        for (int c = 0; c < FWidget->columnCount(); ++c) {
            item->setBackground(c, selected ? FWidget->palette().brush(QPalette::Highlight) : QBrush());
            item->setForeground(c, selected ? FWidget->palette().brush(QPalette::HighlightedText) : QBrush());
        }
    }
}

void TQtListViewPeer::SetLook(Integer viewStyle, bool /*gridLines*/, bool /*rowSelect*/,
                              bool showColumnHeaders, bool /*checkboxes*/) {
    FViewStyle = viewStyle;
    FShowColumnHeaders = showColumnHeaders;
    ShowHeader();
}

void TQtListViewPeer::ShowHeader() {
    // Only a report shows its columns; the other styles list the captions.
    FWidget->header()->setVisible(FViewStyle == vsReport && FShowColumnHeaders && FHasColumns);
}

TQtTreeViewPeer::TQtTreeViewPeer(TTreeView& view)
    : TQtWinPeer(view, new QTreeWidget, QPalette::Base, QPalette::Text) {
    FWidget->setColumnCount(1);
    FWidget->header()->hide();
    FWidget->setSelectionMode(QAbstractItemView::NoSelection);
    Watch(FWidget);
}

namespace {
void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<TTreeNode>& nodes) {
    for (const TTreeNode& node : nodes) {
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent, QStringList{ToQ(node.Text)})
                                       : new QTreeWidgetItem(tree, QStringList{ToQ(node.Text)});
        AddNodes(item, tree, node.Children);
    }
}
} // namespace

void TQtTreeViewPeer::SetNodes(const std::vector<TTreeNode>& roots) {
    FWidget->clear();
    AddNodes(nullptr, FWidget, roots);
    FWidget->expandAll();
}

void TQtTreeViewPeer::SetLook(bool /*showLines*/, bool showRoot, bool /*showButtons*/, Integer indent) {
    FWidget->setRootIsDecorated(showRoot);
    FWidget->setIndentation(indent);
}

} // namespace vcl::qtws

// ---------------------------------------------------------------------------------------------------
// The factory's common controls

namespace vcl {

std::unique_ptr<TPageControlPeer> TQtWidgetSet::CreatePageControlPeer(TPageControl& pages) {
    return std::make_unique<qtws::TQtPageControlPeer>(pages);
}

std::unique_ptr<TToolBarPeer> TQtWidgetSet::CreateToolBarPeer(TToolBar& bar) {
    return std::make_unique<qtws::TQtToolBarPeer>(bar);
}

std::unique_ptr<TToolButtonPeer> TQtWidgetSet::CreateToolButtonPeer(TToolButton& button) {
    return std::make_unique<qtws::TQtToolButtonPeer>(button);
}

std::unique_ptr<TStatusBarPeer> TQtWidgetSet::CreateStatusBarPeer(TStatusBar& bar) {
    return std::make_unique<qtws::TQtStatusBarPeer>(bar);
}

std::unique_ptr<TTrackBarPeer> TQtWidgetSet::CreateTrackBarPeer(TTrackBar& bar) {
    return std::make_unique<qtws::TQtTrackBarPeer>(bar);
}

std::unique_ptr<TProgressBarPeer> TQtWidgetSet::CreateProgressBarPeer(TProgressBar& bar) {
    return std::make_unique<qtws::TQtProgressBarPeer>(bar);
}

std::unique_ptr<TListViewPeer> TQtWidgetSet::CreateListViewPeer(TListView& view) {
    return std::make_unique<qtws::TQtListViewPeer>(view);
}

std::unique_ptr<TTreeViewPeer> TQtWidgetSet::CreateTreeViewPeer(TTreeView& view) {
    return std::make_unique<qtws::TQtTreeViewPeer>(view);
}

} // namespace vcl
