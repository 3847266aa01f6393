#include "QtComCtrlsPeers.h"

#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>
#include <map>
#include <utility>

#include "QtStdCtrlPeers.h"
#include "QtWidgetSet.h"

namespace vcl::qtws {

namespace {
// The list's picture at index; a null pixmap when it has none there.
QPixmap Picture(const TCustomImageList* list, Integer index) {
    const TRasterImage* image = PictureAt(list, index);
    return image != nullptr ? QPixmap::fromImage(ToQImage(*image)) : QPixmap();
}

// Without a list this is a default QSize, which is -1 by -1 and not 0 by 0, so a caller that adds
// sizes has to clamp them first.
QSize ListSize(const TCustomImageList* list) {
    return list != nullptr ? QSize(list->GetWidth(), list->GetHeight()) : QSize();
}

// The icons of a view's items. Items share pictures: each is made once per showing.
class TItemIcons {
public:
    // The lists are held by pointer and read when an icon is asked for, so both must outlive this
    // object. ShowPictures makes it as a local for one pass, which also means a later pass reads
    // the pictures afresh.
    TItemIcons(const TCustomImageList* images, const TCustomImageList* state)
        : FImages(images), FState(state) {}

    // Room for a state picture before a picture.
    QSize Size() const {
        const QSize picture = ListSize(FImages);
        const QSize state = ListSize(FState);
        // A missing list measures -1, so each width is raised to 0 before adding. Pictures of 32 x
        // 32 with states of 16 x 16 give 48 x 32; the same pictures without a state list give 32 x
        // 32. With neither list the result is 0 x -1, which QSize counts as invalid.
        return {std::max(0, picture.width()) + std::max(0, state.width()),
                std::max(picture.height(), state.height())};
    }
    // The state picture goes before the picture, as the platform's views draw them: one icon of both.
    QIcon Icon(Integer stateIndex, Integer index) {
        // Both references point into FMade, and the second call may insert there. That is fine
        // because a std::map leaves its elements in place on insertion; a container that moves
        // them would leave the first reference dangling.
        const QPixmap& state = Made(FState, stateIndex);
        const QPixmap& picture = Made(FImages, index);
        // An item without a state picture gets its picture alone, with no gap where the state
        // would be, so its icon is narrower than Size.
        if (state.isNull()) return picture.isNull() ? QIcon() : QIcon(picture);
        if (picture.isNull()) return QIcon(state);
        QPixmap both(state.width() + picture.width(), std::max(state.height(), picture.height()));
        // A new pixmap has undefined contents. With a 16 x 16 state beside a 32 x 32 picture, the
        // 16 rows under the state are not drawn on and would show garbage without this fill.
        both.fill(Qt::transparent);
        QPainter p(&both);
        p.drawPixmap(0, 0, state);
        p.drawPixmap(state.width(), 0, picture);
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        return QIcon(both);
    }

private:
    // The list is part of the key because the same index means different pictures in the state
    // list and the picture list. A missing picture is remembered too, as a null pixmap, so its
    // index is looked up once and not again for every item that uses it.
    const QPixmap& Made(const TCustomImageList* list, Integer index) {
        auto [it, fresh] = FMade.try_emplace({list, index});
        if (fresh) it->second = Picture(list, index);
        return it->second;
    }
    const TCustomImageList* FImages;
    const TCustomImageList* FState;
    std::map<std::pair<const TCustomImageList*, Integer>, QPixmap> FMade;
};
} // namespace

// ---------------------------------------------------------------------------------------------------
// Page control

void TQtTabBar::mousePressEvent(QMouseEvent* event) {
    // The base class is not called, so a press does not change the current tab by itself: it is
    // reported, and the bar moves when SetTabIndex is called. tabAt gives -1 for the empty space
    // beside the tabs, which is ignored like the other mouse buttons.
    if (event->button() != Qt::LeftButton) return;
    const int index = tabAt(event->position().toPoint());
    if (index >= 0 && OnClickTab) OnClickTab(index);
}

// The bar is a child of this widget, so Qt deletes it along with the widget. Its base line is
// turned off because paintEvent draws the frame that the tabs stand on.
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
    // Position 1 puts the row at the bottom, 2 at the left, 3 at the right and the rest at the
    // top. In a widget of 200 x 100 with a TabHeight of 20 the row is 22: at the top the bar is at
    // 2, 2 with size 196 x 22, at the bottom its y is 100 - 22 - 2 = 76. paintEvent cuts the same
    // row off the same side, so change both together.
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
    // Moving the bar does not repaint the frame around it, and a new TabHeight or Position shifts
    // that frame even when the widget keeps its size.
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
    // The frame begins one row in from the tabs' side, while the bar starts 2 pixels in. With a
    // row of 22 at the top, the frame starts at y 22 and the bar covers y 2 to 23, so the tabs,
    // being a child drawn on top, overlap the frame's edge by 2 pixels.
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
    // The callback keeps the link and asks it for the control at the time of the click; when the
    // link has none, the click is dropped.
    FWidget->Tabs->OnClickTab = [link = Link()](int index) {
        if (auto* c = link->Control())
            Deliver(c, [c, index] { input::SelectTab(static_cast<TPageControl&>(*c), index); });
    };
}

void TQtPageControlPeer::SetFont(const TFont& font) {
    TQtWinPeer::SetFont(font);
    // The base call must come first, since the bar takes the font that it has just put on the
    // widget.
    FWidget->Tabs->setFont(FWidget->font());
}

namespace {
constexpr std::size_t MaxTabs = 1024;

// A shown tab bar lays out all its tabs again at each caption or picture changed; hidden, it does so
// once when shown again. (Adding a tab lays them out either way: see SetTabs.)
class TTabBarChange {
public:
    explicit TTabBarChange(QTabBar* tabs) : FTabs(tabs), FShown(!tabs->isHidden()), FBlock(tabs) {
        if (FShown) FTabs->hide();
    }
    ~TTabBarChange() {
        if (FShown) FTabs->show();
    }
    TTabBarChange(const TTabBarChange&) = delete;
    TTabBarChange& operator=(const TTabBarChange&) = delete;

private:
    QTabBar* FTabs;
    bool FShown;
    QSignalBlocker FBlock;
};
} // namespace

void TQtPageControlPeer::SetTabs(const std::vector<AnsiString>& captions) {
    QTabBar* tabs = FWidget->Tabs;
    const TTabBarChange change(tabs);
    // Each tab added lays out the tabs before it, even in a hidden bar: the bar holds the first
    // MaxTabs (twenty thousand took minutes). The model keeps every page.
    const std::size_t count = std::min(captions.size(), MaxTabs);
    while (tabs->count() > static_cast<int>(count)) tabs->removeTab(tabs->count() - 1);
    for (std::size_t i = 0; i < count; ++i) {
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

void TQtPageControlPeer::SetTabImages(const TCustomImageList* images, const std::vector<Integer>& indexes) {
    QTabBar* tabs = FWidget->Tabs;
    const TTabBarChange change(tabs);
    if (images != nullptr) tabs->setIconSize(ListSize(images));
    for (int i = 0; i < tabs->count() && i < static_cast<int>(indexes.size()); ++i)
        tabs->setTabIcon(i, QIcon(Picture(images, indexes[static_cast<std::size_t>(i)])));
}

void TQtPageControlPeer::SetTabLook(Integer position, Integer /*style*/, Integer tabHeight) {
    // The order of the shapes must match the position numbers in Arrange and paintEvent. The
    // position is brought into 0 to 3 before it is used as an index, so 7 becomes 0, the top.
    // Arrange comes last because it reads both Position and TabHeight.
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
        // Style 0 draws nothing, 2 puts the shadow on the left and top and the light on the right
        // and bottom, and other values do the reverse. The border bits are 1 left, 2 top, 4 right
        // and 8 bottom, so borders of 2 give a single line along the top for each edge that is on.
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
    // The paint handler draws just the edges, so Qt has to fill the background.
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
        // Two lines side by side straddle the middle: a width of 8 gives x = 3 for the dark one
        // and 4 for the light one.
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
    // The option is a copy, so shortening its text leaves the button's own caption whole for a
    // later, wider paint. A button 40 wide has room for 34 pixels of text, or 34 - 16 - 4 = 14
    // beside an icon of 16. With no room the text is cut until it is empty, which also ends the
    // loop.
    int room = std::max(0, width() - 6);
    if (opt.toolButtonStyle == Qt::ToolButtonTextBesideIcon)
        room = std::max(0, room - opt.iconSize.width() - 4);
    while (!opt.text.isEmpty() && fontMetrics().horizontalAdvance(opt.text) > room) opt.text.chop(1);
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_ToolButton, opt);
}

TQtToolButtonPeer::TQtToolButtonPeer(TToolButton& button)
    : TQtPeer(button, new TQtToolButtonWidget, QPalette::Button, QPalette::ButtonText) {
    // Qt ignores setChecked on a button that is not checkable, so SetDown depends on this.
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
    // Separators and dividers stay disabled whatever the model says. Changing back to another
    // style reads the model's enabled state again, so the button does not remain disabled.
    FWidget->setEnabled(style != 3 && style != 4 && Control().GetEnabled());
    FWidget->setPopupMode(style == 2 ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    FWidget->update();
}

void TQtToolButtonPeer::SetDown(bool down) {
    const QSignalBlocker block(FWidget);
    FWidget->setChecked(down);
}

// The index, the lists and the look come in separate calls, so each setter stores its part and
// rebuilds the icon from all that is known so far.
void TQtToolButtonPeer::SetImageIndex(Integer index) {
    FImageIndex = index;
    ShowPicture();
}

void TQtToolButtonPeer::SetImageLists(const TCustomImageList* images, const TCustomImageList* hot,
                                      const TCustomImageList* disabled) {
    FImages = images;
    FHotImages = hot;
    FDisabledImages = disabled;
    ShowPicture();
}

void TQtToolButtonPeer::SetLook(bool showCaption, bool list, bool flat) {
    FShowCaption = showCaption;
    FList = list;
    FWidget->setAutoRaise(flat);
    ShowPicture();
}

void TQtToolButtonPeer::ShowPicture() {
    // The icon's modes are the button's states: the style draws the Active one under the mouse of a flat
    // button (which is where the platform's bars use hot pictures) and greys the Normal one when the
    // icon has no Disabled picture of its own.
    auto shown = [this](bool enabled, bool underMouse) {
        return ToolButtonImage(FImages, FHotImages, FDisabledImages, FImageIndex, enabled, underMouse);
    };
    const TShownImage normal = shown(true, false);
    QIcon icon;
    // With no list chosen the icon stays empty, and setting it below clears the picture shown
    // before.
    if (normal.List != nullptr) {
        icon.addPixmap(Picture(normal.List, normal.Index), QIcon::Normal);
        // The hot picture is added when it comes from a different list than the normal one.
        // Otherwise the icon has no Active picture and Qt falls back to the Normal one.
        if (const TShownImage hot = shown(true, true); hot.List != normal.List)
            icon.addPixmap(Picture(hot.List, hot.Index), QIcon::Active);
        if (const TShownImage disabled = shown(false, false); !disabled.Greyed)
            icon.addPixmap(Picture(disabled.List, disabled.Index), QIcon::Disabled);
        FWidget->setIconSize(ListSize(normal.List));
    }
    FWidget->setIcon(icon);
    // Without a picture the caption is what a person tells the button by, shown or not.
    Qt::ToolButtonStyle style = Qt::ToolButtonTextOnly;
    // QIcon ignores a null pixmap, so an index without a picture also leaves the icon null and the
    // caption showing. With an icon, a hidden caption decides first; FList matters just when the
    // caption is shown.
    if (!icon.isNull())
        style = !FShowCaption ? Qt::ToolButtonIconOnly
                : FList       ? Qt::ToolButtonTextBesideIcon
                              : Qt::ToolButtonTextUnderIcon;
    FWidget->setToolButtonStyle(style);
    FWidget->update();
}

// ---------------------------------------------------------------------------------------------------
// Status bar

void TQtStatusBarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Mid);
    // The grip is a square as high as the bar, and its width is taken from the room for the
    // fields.
    const int grip = SizeGrip ? height() : 0;
    int x = 0;
    for (const TStatusField& f : Fields) {
        // A negative width takes all that is left. In a bar 300 wide and 20 high with a grip,
        // fields of 100, 150 and 200 end at 100, 250 and 280: the last is cut at the grip, and the
        // loop stops there because further fields have no room.
        const int right = f.Width < 0 ? width() - grip : std::min(x + f.Width, width() - grip);
        // Two pixels stay free after each field as a gap. The clamp keeps a field of width 1 from
        // getting a negative rectangle.
        QRect r(x, 2, std::max(0, right - x - 2), height() - 2);
        if (f.Bevel != pbNone) {
            // A lowered field has the dark line at the top and left and the light one at the
            // bottom and right; a raised field has them the other way round.
            const bool lowered = f.Bevel == pbLowered;
            p.setPen(lowered ? shadow : light);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(lowered ? light : shadow);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
        p.setPen(palette().color(QPalette::WindowText));
        // Eliding uses this inset width, so the shortened text fits the rectangle it is drawn in:
        // a field of 100 has a box of 98 and 92 pixels for text.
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
    QObject::connect(FWidget.data(), &QSlider::valueChanged, Link(), [this, link = Link()](int value) {
        if (auto* c = link->Control())
            Deliver(c, [c, position = FScale.FromQt(value)] {
                input::SlideTo(static_cast<TTrackBar&>(*c), position);
            });
    });
}

void TQtTrackBarPeer::SetRange(Integer minValue, Integer maxValue) {
    const QSignalBlocker block(FWidget);
    FScale = TQtRangeScale(minValue, maxValue);
    FWidget->setRange(0, FScale.Maximum());
    FWidget->setValue(FScale.ToQt(FPosition));
    ShowTicks();
}

void TQtTrackBarPeer::SetPosition(Integer position) {
    const QSignalBlocker block(FWidget);
    FPosition = position;
    FWidget->setValue(FScale.ToQt(position));
}

// Qt draws every tick: ticks closer together than a screen has pixels are drawn as one.
void TQtTrackBarPeer::ShowTicks() {
    constexpr int MostTicks = 4096;
    FWidget->setTickInterval(std::max(FScale.Length(FFrequency), FScale.Maximum() / MostTicks + 1));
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
    FFrequency = frequency > 0 ? frequency : 1;
    ShowTicks();
}

TQtProgressBarPeer::TQtProgressBarPeer(TProgressBar& bar) : TQtWinPeer(bar, new QProgressBar) {
    FWidget->setTextVisible(false);
    Watch(FWidget);
}

void TQtProgressBarPeer::SetRange(Integer minValue, Integer maxValue) {
    // A range of 0 to 0 makes Qt show a moving busy indicator instead of a share done.
    FWidget->setRange(minValue, maxValue);
}

void TQtProgressBarPeer::SetPosition(Integer position) {
    // Qt ignores a value outside the range and does not clamp it, so the range has to be set
    // first: 150 on a fresh bar of 0 to 100 changes nothing.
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
    // Qt's own selection is off because SetItemIndex marks the chosen row by colouring its cells.
    FWidget->setSelectionMode(QAbstractItemView::NoSelection);
    FWidget->setColumnCount(1);
    FWidget->header()->hide();
    Watch(FWidget);
    // Qt sends the mouse events of an item view to its viewport, so Event would not see presses by
    // watching the view alone.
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
        // The press is consumed even beside the items, so the tree widget does not act on it; the
        // row's highlight changes when SetItemIndex is called.
        return true;
    }
    return TQtWinPeer::Event(watched, event);
}

void TQtListViewPeer::SetColumns(const std::vector<TListViewColumn>& columns) {
    FHasColumns = !columns.empty();
    // The header takes its captions as one item and its widths without updating itself: a header
    // told of each caption, or updating after each width, goes over all the columns each time, and
    // thousands of columns took minutes.
    QStringList labels;
    for (const TListViewColumn& column : columns) labels << ToQ(column.Caption);
    if (labels.isEmpty()) labels << QString(); // the other styles list the captions in one column
    FWidget->setHeaderItem(new QTreeWidgetItem(labels));
    QHeaderView* header = FWidget->header();
    const bool updates = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < columns.size(); ++i)
        FWidget->setColumnWidth(static_cast<int>(i), columns[i].Width);
    header->setUpdatesEnabled(updates);
    Highlight(FSelected, true); // in the columns it has now
    ShowHeader();
}

void TQtListViewPeer::SetItems(const std::vector<TListItem>& items) {
    FWidget->clear();
    FSelected = -1;
    for (const TListItem& item : items) {
        QStringList texts{ToQ(item.Caption)};
        for (const AnsiString& s : item.SubItems) texts << ToQ(s);
        new QTreeWidgetItem(FWidget, texts);
    }
    FItems = items;
    ShowPictures();
}

void TQtListViewPeer::SetImageLists(const TCustomImageList* small, const TCustomImageList* large,
                                    const TCustomImageList* state) {
    FSmallImages = small;
    FLargeImages = large;
    FStateImages = state;
    ShowPictures();
}

void TQtListViewPeer::ShowPictures() {
    TItemIcons icons(FViewStyle == vsIcon ? FLargeImages : FSmallImages, FStateImages);
    FWidget->setIconSize(icons.Size());
    // The shorter of the two counts bounds the loop, so a row is not read without its model item
    // or the other way round.
    const int count = std::min(FWidget->topLevelItemCount(), static_cast<int>(FItems.size()));
    for (int i = 0; i < count; ++i) {
        const TListItem& item = FItems[static_cast<std::size_t>(i)];
        FWidget->topLevelItem(i)->setIcon(0, icons.Icon(item.StateIndex, item.ImageIndex));
    }
}

void TQtListViewPeer::SetItemIndex(Integer index) {
    // Only the items that change are painted again: every item in every column was, at each change.
    if (index != FSelected) Highlight(FSelected, false);
    FSelected = index;
    Highlight(index, true);
}

void TQtListViewPeer::Highlight(Integer index, bool on) {
    QTreeWidgetItem* item = index >= 0 ? FWidget->topLevelItem(index) : nullptr;
    if (item == nullptr) return;
    const QBrush background = on ? FWidget->palette().brush(QPalette::Highlight) : QBrush();
    const QBrush foreground = on ? FWidget->palette().brush(QPalette::HighlightedText) : QBrush();
    {
        // Told of each column's colours, the view measures the whole row again each time: a row of
        // thousands of columns took minutes. Colours change no size; the row is painted once after.
        const QSignalBlocker quiet(FWidget->model());
        for (int c = 0; c < FWidget->columnCount(); ++c) {
            item->setBackground(c, background);
            item->setForeground(c, foreground);
        }
    }
    FWidget->viewport()->update();
}

void TQtListViewPeer::SetLook(Integer viewStyle, bool /*gridLines*/, bool /*rowSelect*/,
                              bool showColumnHeaders, bool /*checkboxes*/) {
    // Compared before FViewStyle is overwritten. Icons are rebuilt just when the view enters or
    // leaves vsIcon, where ShowPictures swaps the small list for the large one; from vsReport to
    // another small-picture style both sides are false and nothing is rebuilt.
    const bool pictures = (viewStyle == vsIcon) != (FViewStyle == vsIcon);
    FViewStyle = viewStyle;
    FShowColumnHeaders = showColumnHeaders;
    ShowHeader();
    if (pictures) ShowPictures();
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
// A null parent means the top level. Each item is created in the order of its node and before its
// children, and ShowPictures relies on that order to find an item by its index.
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
    // Expanding works on items that exist, so it follows AddNodes. Since the tree is rebuilt,
    // branches the user had collapsed open again.
    FWidget->expandAll();
    FRoots = roots;
    ShowPictures();
}

void TQtTreeViewPeer::SetImageLists(const TCustomImageList* images, const TCustomImageList* state) {
    FImages = images;
    FStateImages = state;
    ShowPictures();
}

void TQtTreeViewPeer::ShowPictures() {
    TItemIcons icons(FImages, FStateImages);
    FWidget->setIconSize(icons.Size());
    // The widget's items are the nodes, level by level, in the same order. The view keeps no selected
    // node, so a node shows its ImageIndex.
    std::function<void(QTreeWidgetItem*, const std::vector<TTreeNode>&)> show =
        [&](QTreeWidgetItem* parent, const std::vector<TTreeNode>& nodes) {
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                const int at = static_cast<int>(i);
                QTreeWidgetItem* item = parent != nullptr ? parent->child(at) : FWidget->topLevelItem(at);
                // Leaves this level alone when the widget has fewer items than the nodes; the
                // levels above go on with their next node.
                if (item == nullptr) return;
                item->setIcon(0, icons.Icon(nodes[i].StateIndex, nodes[i].ImageIndex));
                show(item, nodes[i].Children);
            }
        };
    show(nullptr, FRoots);
}

void TQtTreeViewPeer::SetLook(bool /*showLines*/, bool showRoot, bool /*showButtons*/, Integer indent) {
    FWidget->setRootIsDecorated(showRoot);
    FWidget->setIndentation(indent);
}

} // namespace vcl::qtws

// ---------------------------------------------------------------------------------------------------
// The factory's common controls

namespace vcl {

// The caller owns the peer that a factory method returns and holds it by its base type, so it
// works through that interface and not through the Qt class.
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
