// The Qt peers of the common controls: page control, tool bar and buttons, status bar, track bar and
// progress bar. Internal to the widgetset.
#pragma once

#include <QFrame>
#include <QProgressBar>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <vector>

#include <vcl/ComCtrlsPeers.h>

#include "QtPeer.h"

namespace vcl::qtws {

// A tab bar that changes nothing by itself: a click asks the model, which tells the bar what to show.
class TQtTabBar final : public QTabBar {
public:
    using QTabBar::QTabBar;
    std::function<void(int)> OnClickTab;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The row of tabs and the frame around the display area; the pages' widgets lie inside.
class TQtPageControlWidget final : public QWidget {
public:
    TQtPageControlWidget();
    TQtTabBar* Tabs;
    int Position = 0;   // ordinal of TTabPosition
    int TabHeight = 20; // the model's row of tabs
    void Arrange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class TQtPageControlPeer final : public TQtWinPeer<TPageControlPeer, TQtPageControlWidget> {
public:
    explicit TQtPageControlPeer(TPageControl& pages);

    void SetFont(const TFont& font) override;
    void SetTabs(const std::vector<AnsiString>& captions) override;
    void SetTabIndex(Integer index) override;
    void SetTabLook(Integer position, Integer style, Integer tabHeight) override;
    void SetTabImages(const TCustomImageList* images, const std::vector<Integer>& indexes) override;
};

// The tool bar draws its edges; its buttons are widgets of their own.
class TQtToolBarWidget final : public QFrame {
public:
    using QFrame::QFrame;
    unsigned Borders = 2; // bits of TEdgeBorders
    int Inner = 1;        // ordinals of TEdgeStyle
    int Outer = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TQtToolBarPeer final : public TQtWinPeer<TToolBarPeer, TQtToolBarWidget> {
public:
    explicit TQtToolBarPeer(TToolBar& bar);

    void SetEdges(Cardinal borders, Integer inner, Integer outer) override;
    void SetFlat(bool) override {}
};

// A tool button whose checked state is the model's: a click asks the model (nextCheckState), and
// separators paint a gap or a line. Its icon holds the picture (normal, hot and disabled).
class TQtToolButtonWidget final : public QToolButton {
public:
    using QToolButton::QToolButton;
    std::function<void()> OnClick;
    int Style = 0; // ordinal of TToolButtonStyle

protected:
    void nextCheckState() override {
        if (OnClick) OnClick();
    }
    void paintEvent(QPaintEvent* event) override;
};

class TQtToolButtonPeer final : public TQtPeer<TToolButtonPeer, TQtToolButtonWidget> {
public:
    explicit TQtToolButtonPeer(TToolButton& button);

    void SetText(const AnsiString& text) override;
    void SetStyle(Integer style) override;
    void SetDown(bool down) override;
    void SetImageIndex(Integer index) override;
    void SetImageLists(const TCustomImageList* images, const TCustomImageList* hot,
                       const TCustomImageList* disabled) override;
    void SetLook(bool showCaption, bool list, bool flat) override;

private:
    void ShowPicture(); // the icon and where the caption goes

    Integer FImageIndex = -1;
    const TCustomImageList* FImages = nullptr;
    const TCustomImageList* FHotImages = nullptr;
    const TCustomImageList* FDisabledImages = nullptr;
    bool FShowCaption = false;
    bool FList = false;
};

// The fields of a status bar, each in its bevel, and the size grip.
class TQtStatusBarWidget final : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<TStatusField> Fields;
    bool SizeGrip = true;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TQtStatusBarPeer final : public TQtWinPeer<TStatusBarPeer, TQtStatusBarWidget> {
public:
    explicit TQtStatusBarPeer(TStatusBar& bar);

    void SetFields(const std::vector<TStatusField>& fields) override;
    void SetSizeGrip(bool sizeGrip) override;
};

class TQtTrackBarPeer final : public TQtWinPeer<TTrackBarPeer, QSlider> {
public:
    explicit TQtTrackBarPeer(TTrackBar& bar);

    void SetRange(Integer minValue, Integer maxValue) override;
    void SetPosition(Integer position) override;
    void SetLook(Integer orientation, Integer tickMarks, Integer tickStyle, Integer frequency) override;

private:
    void ShowTicks();
    TQtRangeScale FScale;
    Integer FPosition = 0;
    Integer FFrequency = 1;
};

class TQtProgressBarPeer final : public TQtWinPeer<TProgressBarPeer, QProgressBar> {
public:
    explicit TQtProgressBarPeer(TProgressBar& bar);

    void SetRange(Integer minValue, Integer maxValue) override;
    void SetPosition(Integer position) override;
    void SetLook(Integer orientation, bool smooth) override;
};

// The list view and the tree view on a QTreeWidget: the report's columns, or the tree's levels. A click
// on an item asks the model; the widget selects nothing by itself.
class TQtListViewPeer final : public TQtWinPeer<TListViewPeer, QTreeWidget> {
public:
    explicit TQtListViewPeer(TListView& view);

    void SetColumns(const std::vector<TListViewColumn>& columns) override;
    void SetItems(const std::vector<TListItem>& items) override;
    void SetItemIndex(Integer index) override;
    void SetLook(Integer viewStyle, bool gridLines, bool rowSelect, bool showColumnHeaders,
                 bool checkboxes) override;
    void SetImageLists(const TCustomImageList* small, const TCustomImageList* large,
                       const TCustomImageList* state) override;

protected:
    bool Event(QObject* watched, QEvent* event) override;

private:
    void ShowHeader();
    void ShowPictures();                    // every item's picture, from the lists of the view style
    void Highlight(Integer index, bool on); // an item's colours, in every column
    Integer FViewStyle = 0;
    Integer FSelected = -1; // the item shown selected
    std::vector<TListItem> FItems;
    const TCustomImageList* FSmallImages = nullptr;
    const TCustomImageList* FLargeImages = nullptr;
    const TCustomImageList* FStateImages = nullptr;
    bool FShowColumnHeaders = true;
    bool FHasColumns = false;
};

class TQtTreeViewPeer final : public TQtWinPeer<TTreeViewPeer, QTreeWidget> {
public:
    explicit TQtTreeViewPeer(TTreeView& view);

    void SetNodes(const std::vector<TTreeNode>& roots) override;
    void SetLook(bool showLines, bool showRoot, bool showButtons, Integer indent) override;
    void SetImageLists(const TCustomImageList* images, const TCustomImageList* state) override;

private:
    void ShowPictures(); // every node's picture
    std::vector<TTreeNode> FRoots;
    const TCustomImageList* FImages = nullptr;
    const TCustomImageList* FStateImages = nullptr;
};

} // namespace vcl::qtws
