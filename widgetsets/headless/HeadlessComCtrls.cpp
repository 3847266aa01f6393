/*
 * Implements peers for the common controls that draw nothing: a setter turns its arguments into
 * one text entry passed to Record, and most setters also copy some of them into the peer's fields.
 * The picture queries work the other way, combining the stored image lists, indexes and style at
 * the moment of the call, so their answers reflect the latest setter calls. The User methods do
 * not touch those fields; they hand the control to vcl::input, and the peer changes when a setter
 * is called on it again. The widget set's factory methods at the end create the peers and pass
 * themselves in.
 */
#include <headless/HeadlessComCtrls.h>

#include <vcl/Input.h>

namespace vcl::headless {

namespace {
std::string Flag(bool b) {
    return b ? "1" : "0";
}

// Resolves a list and index to what would be visible. When PictureAt finds no picture the result
// is a default TShownImage, so callers need no checks of their own for a list or index without
// one. The third field is always false here; tool buttons get their result from ToolButtonImage
// instead.
TShownImage Shown(const TCustomImageList* list, Integer index) {
    if (PictureAt(list, index) == nullptr) return {};
    return {list, index, false};
}

// An image list as the log names it.
std::string ListName(const TCustomImageList* list) {
    // The null test must come first, since the next line dereferences the list. The log thus tells
    // "-" (no list assigned) from "?" (a list whose name is empty).
    if (list == nullptr) return "-";
    return list->GetName().empty() ? "?" : list->GetName();
}
} // namespace

THeadlessPageControlPeer::THeadlessPageControlPeer(TPageControl& pages, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(pages, "PageControl", ws), FPages(pages) {}

// Replaces the whole set of captions. Two tabs captioned One and Two are logged as
// "Tabs=[One,Two]", and an empty vector as "Tabs=[]".
void THeadlessPageControlPeer::SetTabs(const std::vector<AnsiString>& captions) {
    Tabs = captions;
    std::string joined;
    for (const auto& c : captions) joined += (joined.empty() ? "" : ",") + c;
    Record("Tabs=[" + joined + "]");
}

void THeadlessPageControlPeer::SetTabIndex(Integer index) {
    TabIndex = index;
    Record("TabIndex=" + std::to_string(index));
}

// Keeps the position alone; style and tab height can be read back from the log entry but not from
// a field.
void THeadlessPageControlPeer::SetTabLook(Integer position, Integer style, Integer tabHeight) {
    TabPosition = position;
    Record("TabLook=" + std::to_string(position) + "," + std::to_string(style) + "," +
           std::to_string(tabHeight));
}

// The list is held as a borrowed pointer while the indexes are copied. TabImage looks through that
// pointer later, so the list has to stay alive until another call replaces it. Indexes 0 and 2
// from a list named Icons are logged as "TabImages=Icons[0,2]".
void THeadlessPageControlPeer::SetTabImages(const TCustomImageList* images,
                                            const std::vector<Integer>& indexes) {
    Images = images;
    TabImageIndexes = indexes;
    std::string joined;
    for (Integer i : indexes) joined += (joined.empty() ? "" : ",") + std::to_string(i);
    Record("TabImages=" + ListName(images) + "[" + joined + "]");
}

TShownImage THeadlessPageControlPeer::TabImage(int index) const {
    // The bound is the number of image indexes, not of captions, because the two vectors arrive
    // through separate calls and may differ in length. The negative test precedes the cast to an
    // unsigned type below.
    if (index < 0 || index >= static_cast<int>(TabImageIndexes.size())) return {};
    return Shown(Images, TabImageIndexes[static_cast<std::size_t>(index)]);
}

void THeadlessPageControlPeer::UserClicksTab(int index) {
    input::SelectTab(FPages, index);
}

THeadlessToolBarPeer::THeadlessToolBarPeer(TToolBar& bar, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(bar, "ToolBar", ws) {}

// The border set is kept as a number in EdgeBorders, while the inner and outer values go to the
// log alone.
void THeadlessToolBarPeer::SetEdges(Cardinal borders, Integer inner, Integer outer) {
    EdgeBorders = borders;
    Record("Edges=" + std::to_string(borders) + "," + std::to_string(inner) + "," + std::to_string(outer));
}

void THeadlessToolBarPeer::SetFlat(bool flat) {
    Flat = flat;
    Record("Flat=" + Flag(flat));
}

THeadlessToolButtonPeer::THeadlessToolButtonPeer(TToolButton& button, THeadlessWidgetSet& ws)
    : TRecordingPeer(button, "ToolButton", ws) {}

void THeadlessToolButtonPeer::SetStyle(Integer style) {
    Style = style;
    Record("Style=" + std::to_string(style));
}

void THeadlessToolButtonPeer::SetDown(bool down) {
    Down = down;
    Record("Down=" + Flag(down));
}

void THeadlessToolButtonPeer::SetImageIndex(Integer index) {
    ImageIndex = index;
    Record("ImageIndex=" + std::to_string(index));
}

// All three pointers are replaced together, so passing null for one clears it. They are borrowed,
// and Shown passes them on at each call.
void THeadlessToolButtonPeer::SetImageLists(const TCustomImageList* images, const TCustomImageList* hot,
                                            const TCustomImageList* disabled) {
    Images = images;
    HotImages = hot;
    DisabledImages = disabled;
    Record("ImageLists=" + ListName(images) + "," + ListName(hot) + "," + ListName(disabled));
}

// Inside this class the name hides the free function Shown above, so the picture is chosen by
// ToolButtonImage, which also weighs the enabled state and the mouse. Nothing is cached: a changed
// style, list or index counts from the next call.
TShownImage THeadlessToolButtonPeer::Shown(bool underMouse) const {
    // Separators and dividers show no picture, even when an image index and lists are set.
    if (Style == tbsSeparator || Style == tbsDivider) return {};
    return ToolButtonImage(Images, HotImages, DisabledImages, ImageIndex, Enabled, underMouse);
}

// ShowCaption is the one flag kept. With a caption, no list layout and flat drawing the entry
// reads "Look=1,0,1".
void THeadlessToolButtonPeer::SetLook(bool showCaption, bool list, bool flat) {
    ShowCaption = showCaption;
    Record("Look=" + Flag(showCaption) + "," + Flag(list) + "," + Flag(flat));
}

THeadlessStatusBarPeer::THeadlessStatusBarPeer(TStatusBar& bar, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(bar, "StatusBar", ws) {}

void THeadlessStatusBarPeer::SetFields(const std::vector<TStatusField>& fields) {
    Fields = fields;
    std::string joined;
    for (const auto& f : fields)
        joined += (joined.empty() ? "" : ",") + f.Text + ":" + std::to_string(f.Width);
    Record("Fields=[" + joined + "]");
}

void THeadlessStatusBarPeer::SetSizeGrip(bool sizeGrip) {
    SizeGrip = sizeGrip;
    Record("SizeGrip=" + Flag(sizeGrip));
}

THeadlessTrackBarPeer::THeadlessTrackBarPeer(TTrackBar& bar, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(bar, "TrackBar", ws), FBar(bar) {}

// The two limits are stored as given. Position is neither clamped nor otherwise changed here, so
// it keeps its last value until SetPosition is called.
void THeadlessTrackBarPeer::SetRange(Integer minValue, Integer maxValue) {
    Min = minValue;
    Max = maxValue;
    Record("Range=" + std::to_string(minValue) + ".." + std::to_string(maxValue));
}

void THeadlessTrackBarPeer::SetPosition(Integer position) {
    Position = position;
    Record("Position=" + std::to_string(position));
}

// Of the four values, orientation is the one that can be read from a field; the tick settings
// appear in the log entry in parameter order.
void THeadlessTrackBarPeer::SetLook(Integer orientation, Integer tickMarks, Integer tickStyle,
                                    Integer frequency) {
    Orientation = orientation;
    Record("Look=" + std::to_string(orientation) + "," + std::to_string(tickMarks) + "," +
           std::to_string(tickStyle) + "," + std::to_string(frequency));
}

void THeadlessTrackBarPeer::UserPresses(Word key) {
    input::PressKey(FBar, key);
}

THeadlessProgressBarPeer::THeadlessProgressBarPeer(TProgressBar& bar, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(bar, "ProgressBar", ws) {}

void THeadlessProgressBarPeer::SetRange(Integer minValue, Integer maxValue) {
    Min = minValue;
    Max = maxValue;
    Record("Range=" + std::to_string(minValue) + ".." + std::to_string(maxValue));
}

void THeadlessProgressBarPeer::SetPosition(Integer position) {
    Position = position;
    Record("Position=" + std::to_string(position));
}

// Here smooth is kept and orientation is just logged, the reverse of what the track bar peer
// keeps.
void THeadlessProgressBarPeer::SetLook(Integer orientation, bool smooth) {
    Smooth = smooth;
    Record("Look=" + std::to_string(orientation) + "," + Flag(smooth));
}

THeadlessListViewPeer::THeadlessListViewPeer(TListView& view, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(view, "ListView", ws), FView(view) {}

void THeadlessListViewPeer::SetColumns(const std::vector<TListViewColumn>& columns) {
    Columns = columns;
    Record("Columns=" + std::to_string(columns.size()));
}

// Takes a copy of the items, which ItemImage and ItemStateImage read afterwards. A later change to
// the caller's vector shows up after another SetItems. The log holds the count, not the contents.
void THeadlessListViewPeer::SetItems(const std::vector<TListItem>& items) {
    ListItems = items;
    Record("Items=" + std::to_string(items.size()));
}

void THeadlessListViewPeer::SetItemIndex(Integer index) {
    ItemIndex = index;
    Record("ItemIndex=" + std::to_string(index));
}

// The four flags are logged as one run of digits in parameter order: style 2 with grid lines and
// column headers on gives "Look=2,1010". ViewStyle is kept because ItemImage needs it to pick a
// list.
void THeadlessListViewPeer::SetLook(Integer viewStyle, bool gridLines, bool rowSelect, bool showColumnHeaders,
                                    bool checkboxes) {
    ViewStyle = viewStyle;
    Record("Look=" + std::to_string(viewStyle) + "," + Flag(gridLines) + Flag(rowSelect) +
           Flag(showColumnHeaders) + Flag(checkboxes));
}

void THeadlessListViewPeer::SetImageLists(const TCustomImageList* small, const TCustomImageList* large,
                                          const TCustomImageList* state) {
    SmallImages = small;
    LargeImages = large;
    StateImages = state;
    Record("ImageLists=" + ListName(small) + "," + ListName(large) + "," + ListName(state));
}

void THeadlessListViewPeer::UserClicksItem(int index) {
    input::ClickListItem(FView, index);
}

TShownImage THeadlessListViewPeer::ItemImage(int index) const {
    if (index < 0 || index >= static_cast<int>(ListItems.size())) return {};
    // The icon style takes the large list and every other style the small one. The same ImageIndex
    // is used for both, so the two lists have to agree on what an index means.
    return Shown(ViewStyle == vsIcon ? LargeImages : SmallImages,
                 ListItems[static_cast<std::size_t>(index)].ImageIndex);
}

// State pictures come from their own list and StateIndex, whatever the view style is.
TShownImage THeadlessListViewPeer::ItemStateImage(int index) const {
    if (index < 0 || index >= static_cast<int>(ListItems.size())) return {};
    return Shown(StateImages, ListItems[static_cast<std::size_t>(index)].StateIndex);
}

THeadlessTreeViewPeer::THeadlessTreeViewPeer(TTreeView& view, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(view, "TreeView", ws) {}

// Copies the vector of roots, and the logged number is that vector's size, so it counts root nodes
// alone.
void THeadlessTreeViewPeer::SetNodes(const std::vector<TTreeNode>& roots) {
    Roots = roots;
    Record("Nodes=" + std::to_string(roots.size()));
}

void THeadlessTreeViewPeer::SetLook(bool showLines, bool showRoot, bool showButtons, Integer indent) {
    Indent = indent;
    Record("Look=" + Flag(showLines) + Flag(showRoot) + Flag(showButtons) + "," + std::to_string(indent));
}

void THeadlessTreeViewPeer::SetImageLists(const TCustomImageList* images, const TCustomImageList* state) {
    Images = images;
    StateImages = state;
    Record("ImageLists=" + ListName(images) + "," + ListName(state));
}

// Works on the node passed in, which need not belong to Roots. A selected node uses SelectedIndex
// with no fallback to ImageIndex: if that index has no picture, the result is empty.
TShownImage THeadlessTreeViewPeer::NodeImage(const TTreeNode& node, bool selected) const {
    return Shown(Images, selected ? node.SelectedIndex : node.ImageIndex);
}

THeadlessStringGridPeer::THeadlessStringGridPeer(TStringGrid& grid, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(grid, "StringGrid", ws), FGrid(grid) {}

// Stores the sizes and logs the counts: 5 columns, 10 rows and one fixed column and row give
// "Layout=5x10,1,1". The widths and heights are not logged. Cell texts are left as they are, since
// they arrive one by one through SetCell.
void THeadlessStringGridPeer::SetLayout(Integer colCount, Integer rowCount, Integer fixedCols,
                                        Integer fixedRows, const std::vector<Integer>& colWidths,
                                        const std::vector<Integer>& rowHeights) {
    ColCount = colCount;
    RowCount = rowCount;
    FixedCols = fixedCols;
    FixedRows = fixedRows;
    ColWidths = colWidths;
    RowHeights = rowHeights;
    Record("Layout=" + std::to_string(colCount) + "x" + std::to_string(rowCount) + "," +
           std::to_string(fixedCols) + "," + std::to_string(fixedRows));
}

void THeadlessStringGridPeer::SetLook(Cardinal options, TColor fixedColor) {
    Record("Look=" + std::to_string(options) + "," + ColorToString(fixedColor));
}

void THeadlessStringGridPeer::SetCell(Integer col, Integer row, const AnsiString& text) {
    // Rows are created on demand and may differ in length. On an empty grid, setting column 2 of
    // row 1 makes two rows: row 0 stays without cells and row 1 gets three, the first two empty.
    // Column and row must not be negative.
    if (static_cast<std::size_t>(row) >= FCells.size()) FCells.resize(static_cast<std::size_t>(row) + 1);
    // The reference is taken after the outer resize, because growing the vector may move its rows.
    auto& cells = FCells[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= cells.size()) cells.resize(static_cast<std::size_t>(col) + 1);
    cells[static_cast<std::size_t>(col)] = text;
    Record("Cell=" + std::to_string(col) + "," + std::to_string(row) + ":" + text);
}

void THeadlessStringGridPeer::SetCurrent(Integer col, Integer row) {
    Col = col;
    Row = row;
    Record("Current=" + std::to_string(col) + "," + std::to_string(row));
}

void THeadlessStringGridPeer::UserClicksCell(int col, int row) {
    input::ClickCell(FGrid, col, row);
}

AnsiString THeadlessStringGridPeer::CellText(int col, int row) const {
    // Negative values have to be rejected before the casts, which would turn them into huge
    // unsigned numbers.
    if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= FCells.size()) return {};
    const auto& cells = FCells[static_cast<std::size_t>(row)];
    // A cell past the end of its row was never set, so it reads as empty text, just like a row
    // that does not exist.
    return static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)] : AnsiString();
}

// ---------------------------------------------------------------------------------------------------
// The factory

std::unique_ptr<TPageControlPeer> THeadlessWidgetSet::CreatePageControlPeer(TPageControl& pages) {
    // The caller owns the returned peer. The peer keeps a reference to the control, so the control
    // must outlive any use of it.
    return std::make_unique<THeadlessPageControlPeer>(pages, *this);
}

std::unique_ptr<TToolBarPeer> THeadlessWidgetSet::CreateToolBarPeer(TToolBar& bar) {
    return std::make_unique<THeadlessToolBarPeer>(bar, *this);
}

std::unique_ptr<TToolButtonPeer> THeadlessWidgetSet::CreateToolButtonPeer(TToolButton& button) {
    return std::make_unique<THeadlessToolButtonPeer>(button, *this);
}

std::unique_ptr<TStatusBarPeer> THeadlessWidgetSet::CreateStatusBarPeer(TStatusBar& bar) {
    return std::make_unique<THeadlessStatusBarPeer>(bar, *this);
}

std::unique_ptr<TTrackBarPeer> THeadlessWidgetSet::CreateTrackBarPeer(TTrackBar& bar) {
    return std::make_unique<THeadlessTrackBarPeer>(bar, *this);
}

std::unique_ptr<TProgressBarPeer> THeadlessWidgetSet::CreateProgressBarPeer(TProgressBar& bar) {
    return std::make_unique<THeadlessProgressBarPeer>(bar, *this);
}

std::unique_ptr<TListViewPeer> THeadlessWidgetSet::CreateListViewPeer(TListView& view) {
    return std::make_unique<THeadlessListViewPeer>(view, *this);
}

std::unique_ptr<TTreeViewPeer> THeadlessWidgetSet::CreateTreeViewPeer(TTreeView& view) {
    return std::make_unique<THeadlessTreeViewPeer>(view, *this);
}

std::unique_ptr<TStringGridPeer> THeadlessWidgetSet::CreateStringGridPeer(TStringGrid& grid) {
    return std::make_unique<THeadlessStringGridPeer>(grid, *this);
}

} // namespace vcl::headless
