// The headless peers of the common controls (ComCtrls.h): they record what their models show, and offer
// the actions of a person looking at them, through vcl::input.
#pragma once

#include <headless/HeadlessWidgetSet.h>
#include <vcl/ComCtrlsPeers.h>

namespace vcl::headless {

// The fields are public so that callers can read the last values set. They can be written from
// outside as well, but doing so adds nothing to the log.
class THeadlessPageControlPeer final : public TRecordingWinPeer<TPageControlPeer> {
public:
    THeadlessPageControlPeer(TPageControl& pages, THeadlessWidgetSet& ws);
    void SetTabs(const std::vector<AnsiString>& captions) override;
    void SetTabIndex(Integer index) override;
    void SetTabLook(Integer position, Integer style, Integer tabHeight) override;
    void SetTabImages(const TCustomImageList* images, const std::vector<Integer>& indexes) override;

    // A click on the tab at that position among the visible tabs.
    void UserClicksTab(int index);
    // The picture that the visible tab at that position shows.
    TShownImage TabImage(int index) const;

    // Tabs and TabImageIndexes run in parallel by tab position, yet each is replaced by its own
    // setter, so their sizes can differ between the two calls.
    std::vector<AnsiString> Tabs;
    // Not owned. TabImage uses it, so the list must live until SetTabImages replaces it.
    const TCustomImageList* Images = nullptr;
    std::vector<Integer> TabImageIndexes;
    // Stays -1 until SetTabIndex is first called.
    Integer TabIndex = -1;
    Integer TabPosition = 0;

private:
    // A reference, so the peer is tied to one control for life; UserClicksTab passes it to
    // vcl::input.
    TPageControl& FPages;
};

class THeadlessToolBarPeer final : public TRecordingWinPeer<TToolBarPeer> {
public:
    THeadlessToolBarPeer(TToolBar& bar, THeadlessWidgetSet& ws);
    void SetEdges(Cardinal borders, Integer inner, Integer outer) override;
    void SetFlat(bool flat) override;

    Cardinal EdgeBorders = 0;
    bool Flat = false;
};

// Derives from TRecordingPeer, unlike the other peers in this header, which build on
// TRecordingWinPeer.
class THeadlessToolButtonPeer final : public TRecordingPeer<TToolButtonPeer> {
public:
    THeadlessToolButtonPeer(TToolButton& button, THeadlessWidgetSet& ws);
    void SetStyle(Integer style) override;
    void SetDown(bool down) override;
    void SetImageIndex(Integer index) override;
    void SetImageLists(const TCustomImageList* images, const TCustomImageList* hot,
                       const TCustomImageList* disabled) override;
    void SetLook(bool showCaption, bool list, bool flat) override;

    // The picture that the button shows as it is, or with the mouse over it.
    TShownImage Shown(bool underMouse = false) const;

    Integer Style = 0;
    bool Down = false;
    // Starts at -1, before any index has been set, and is looked up when Shown is called.
    Integer ImageIndex = -1;
    // The three lists are borrowed pointers set in one call; null means that no such list is
    // assigned.
    const TCustomImageList* Images = nullptr;
    const TCustomImageList* HotImages = nullptr;
    const TCustomImageList* DisabledImages = nullptr;
    bool ShowCaption = false;
};

class THeadlessStatusBarPeer final : public TRecordingWinPeer<TStatusBarPeer> {
public:
    THeadlessStatusBarPeer(TStatusBar& bar, THeadlessWidgetSet& ws);
    void SetFields(const std::vector<TStatusField>& fields) override;
    void SetSizeGrip(bool sizeGrip) override;

    // A copy of the last fields passed in, in the order given.
    std::vector<TStatusField> Fields;
    bool SizeGrip = false;
};

class THeadlessTrackBarPeer final : public TRecordingWinPeer<TTrackBarPeer> {
public:
    THeadlessTrackBarPeer(TTrackBar& bar, THeadlessWidgetSet& ws);
    void SetRange(Integer minValue, Integer maxValue) override;
    void SetPosition(Integer position) override;
    void SetLook(Integer orientation, Integer tickMarks, Integer tickStyle, Integer frequency) override;

    // A key press on the focused bar (the arrows, Page Up and Down, Home, End).
    void UserPresses(Word key);

    // Min, Max and Position are stored independently. Nothing here keeps Position between the
    // limits; the caller's values are taken as they are.
    Integer Min = 0;
    Integer Max = 0;
    Integer Position = 0;
    Integer Orientation = 0;

private:
    // Needed by UserPresses, which sends the key to the control and leaves Position alone until
    // SetPosition is called.
    TTrackBar& FBar;
};

class THeadlessProgressBarPeer final : public TRecordingWinPeer<TProgressBarPeer> {
public:
    THeadlessProgressBarPeer(TProgressBar& bar, THeadlessWidgetSet& ws);
    void SetRange(Integer minValue, Integer maxValue) override;
    void SetPosition(Integer position) override;
    void SetLook(Integer orientation, bool smooth) override;

    // As in the track bar peer, the range and the position are plain copies of the last arguments,
    // with no clamping.
    Integer Min = 0;
    Integer Max = 0;
    Integer Position = 0;
    bool Smooth = false;
};

class THeadlessListViewPeer final : public TRecordingWinPeer<TListViewPeer> {
public:
    THeadlessListViewPeer(TListView& view, THeadlessWidgetSet& ws);
    void SetColumns(const std::vector<TListViewColumn>& columns) override;
    void SetItems(const std::vector<TListItem>& items) override;
    void SetItemIndex(Integer index) override;
    void SetLook(Integer viewStyle, bool gridLines, bool rowSelect, bool showColumnHeaders,
                 bool checkboxes) override;
    void SetImageLists(const TCustomImageList* small, const TCustomImageList* large,
                       const TCustomImageList* state) override;

    // Passes the index on unchecked and does not set ItemIndex itself; that happens in
    // SetItemIndex.
    void UserClicksItem(int index);
    // The picture and the state picture that the item at index shows in the current view style.
    TShownImage ItemImage(int index) const;
    // Both queries return an empty result for an index outside ListItems, so asking about a
    // missing item is harmless.
    TShownImage ItemStateImage(int index) const;

    std::vector<TListViewColumn> Columns;
    // SmallImages and LargeImages serve ItemImage, which chooses by ViewStyle, and StateImages
    // serves ItemStateImage. None is owned, so each must stay alive while it is set here.
    const TCustomImageList* SmallImages = nullptr;
    const TCustomImageList* LargeImages = nullptr;
    const TCustomImageList* StateImages = nullptr;
    // A snapshot from the last SetItems. The image queries read from it and not from the control.
    std::vector<TListItem> ListItems;
    Integer ItemIndex = -1;
    Integer ViewStyle = 0;

private:
    TListView& FView;
};

class THeadlessTreeViewPeer final : public TRecordingWinPeer<TTreeViewPeer> {
public:
    THeadlessTreeViewPeer(TTreeView& view, THeadlessWidgetSet& ws);
    void SetNodes(const std::vector<TTreeNode>& roots) override;
    void SetLook(bool showLines, bool showRoot, bool showButtons, Integer indent) override;
    void SetImageLists(const TCustomImageList* images, const TCustomImageList* state) override;

    // The picture that a node shows, selected or not.
    TShownImage NodeImage(const TTreeNode& node, bool selected = false) const;

    // Holds the root nodes as copied by SetNodes, so it does not follow later changes to the
    // caller's vector.
    std::vector<TTreeNode> Roots;
    const TCustomImageList* Images = nullptr;
    // Stored and logged, but NodeImage does not consult it: that method draws on Images alone.
    const TCustomImageList* StateImages = nullptr;
    Integer Indent = 0;
};

class THeadlessStringGridPeer final : public TRecordingWinPeer<TStringGridPeer> {
public:
    THeadlessStringGridPeer(TStringGrid& grid, THeadlessWidgetSet& ws);
    void SetLayout(Integer colCount, Integer rowCount, Integer fixedCols, Integer fixedRows,
                   const std::vector<Integer>& colWidths, const std::vector<Integer>& rowHeights) override;
    void SetLook(Cardinal options, TColor fixedColor) override;
    void SetCell(Integer col, Integer row, const AnsiString& text) override;
    void SetCurrent(Integer col, Integer row) override;

    // A click on the cell.
    void UserClicksCell(int col, int row);
    // The text shown in the cell.
    AnsiString CellText(int col, int row) const;

    // The counts describe the layout and do not bound FCells. SetCell accepts a cell beyond them,
    // and CellText will return it.
    Integer ColCount = 0;
    Integer RowCount = 0;
    Integer FixedCols = 0;
    Integer FixedRows = 0;
    std::vector<Integer> ColWidths;
    std::vector<Integer> RowHeights;
    // Col and Row are both -1 until the first SetCurrent, which sets them together.
    Integer Col = -1;
    Integer Row = -1;

private:
    TStringGrid& FGrid;
    // Indexed by row first, then column, the opposite of the parameter order of SetCell and
    // CellText. Rows grow as cells are set and can have different lengths, so go through CellText,
    // which checks both bounds.
    std::vector<std::vector<AnsiString>> FCells;
};

} // namespace vcl::headless
