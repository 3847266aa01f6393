// The peers of the common controls (ComCtrls.h) and of the grids (Grids.h): what their models tell a
// widgetset. The rules of WidgetSet.h hold: every update has an empty default, a peer never calls back
// into its model from an update, and a person's action goes through vcl::input.
#pragma once

#include <vector>

#include <vcl/ComCtrls.h>
#include <vcl/Grids.h>
#include <vcl/ImgList.h>
#include <vcl/WidgetSet.h>

namespace vcl {

// The image list that a control's image property (Images, SmallImages...) names. Nil for none, and for
// a component that is not an image list: a form may name a list of a class the program lacks, which it
// reads as a stand-in.
const TCustomImageList* ImageListOf(const TComponent* images);
// The picture at index in the list; nil when there is none to draw (no list, an empty one, an index
// outside 0..Count-1, a picture without pixels).
const TRasterImage* PictureAt(const TCustomImageList* list, Integer index);

// The list and index of a picture that a peer draws; List nil for none.
struct TShownImage {
    const TCustomImageList* List = nullptr;
    Integer Index = -1;
    // Drawn greyed: a disabled button without a picture of its own in DisabledImages.
    bool Greyed = false;
    friend bool operator==(const TShownImage&, const TShownImage&) = default;
};
// What a tool button at index shows from its tool bar's lists: nothing unless Images has the picture;
// then DisabledImages' when disabled (Images' greyed where that has none), HotImages' under the mouse
// where that has one, else Images'.
TShownImage ToolButtonImage(const TCustomImageList* images, const TCustomImageList* hot,
                            const TCustomImageList* disabled, Integer index, bool enabled, bool underMouse);

class TPageControlPeer : public TWinControlPeer {
public:
    // The captions of the visible tabs, in page order, after every change of them.
    virtual void SetTabs(const std::vector<AnsiString>& /*captions*/) {}
    // The active page's tab among them, -1 when none.
    virtual void SetTabIndex(Integer /*index*/) {}
    // The ordinal of TTabPosition, the ordinal of TTabStyle, and the tab height (0: the font's).
    virtual void SetTabLook(Integer /*position*/, Integer /*style*/, Integer /*tabHeight*/) {}
    // The page control's Images and the visible tabs' ImageIndex, in the order of SetTabs, after every
    // change of either.
    virtual void SetTabImages(const TCustomImageList* /*images*/, const std::vector<Integer>& /*indexes*/) {}
};

class TToolBarPeer : public TWinControlPeer {
public:
    // The edges as the bits of TEdgeBorders and the ordinals of TEdgeStyle; Flat buttons.
    virtual void SetEdges(Cardinal /*borders*/, Integer /*inner*/, Integer /*outer*/) {}
    virtual void SetFlat(bool /*flat*/) {}
};

class TToolButtonPeer : public TControlPeer {
public:
    // The ordinal of TToolButtonStyle.
    virtual void SetStyle(Integer /*style*/) {}
    virtual void SetDown(bool /*down*/) {}
    virtual void SetImageIndex(Integer /*index*/) {}
    // The tool bar's Images, HotImages and DisabledImages (see ImageListOf), after every change of them.
    virtual void SetImageLists(const TCustomImageList* /*images*/, const TCustomImageList* /*hot*/,
                               const TCustomImageList* /*disabled*/) {}
    // How the tool bar shows captions: ShowCaptions, List, Flat.
    virtual void SetLook(bool /*showCaption*/, bool /*list*/, bool /*flat*/) {}
};

// One field of a status bar as it is shown.
struct TStatusField {
    AnsiString Text;
    Integer Width = 0; // -1: to the bar's end
    TAlignment Alignment = taLeftJustify;
    TStatusPanelBevel Bevel = pbLowered;
};

class TStatusBarPeer : public TWinControlPeer {
public:
    // The fields in order: the panels, or with SimplePanel the simple text alone (width -1).
    virtual void SetFields(const std::vector<TStatusField>& /*fields*/) {}
    virtual void SetSizeGrip(bool /*sizeGrip*/) {}
};

class TTrackBarPeer : public TWinControlPeer {
public:
    virtual void SetRange(Integer /*minValue*/, Integer /*maxValue*/) {}
    virtual void SetPosition(Integer /*position*/) {}
    // The ordinal of TTrackBarOrientation, of TTickMark and of TTickStyle, and the tick frequency.
    virtual void SetLook(Integer /*orientation*/, Integer /*tickMarks*/, Integer /*tickStyle*/,
                         Integer /*frequency*/) {}
};

class TProgressBarPeer : public TWinControlPeer {
public:
    virtual void SetRange(Integer /*minValue*/, Integer /*maxValue*/) {}
    virtual void SetPosition(Integer /*position*/) {}
    // The ordinal of TProgressBarOrientation; Smooth: one bar rather than blocks.
    virtual void SetLook(Integer /*orientation*/, bool /*smooth*/) {}
};

// A list view's column and item as they are shown.
struct TListViewColumn {
    AnsiString Caption;
    Integer Width = 50;
    TAlignment Alignment = taLeftJustify;
};

class TListViewPeer : public TWinControlPeer {
public:
    virtual void SetColumns(const std::vector<TListViewColumn>& /*columns*/) {}
    // The whole list, after every change of the items.
    virtual void SetItems(const std::vector<TListItem>& /*items*/) {}
    virtual void SetItemIndex(Integer /*index*/) {}
    // The ordinal of TViewStyle; grid lines, row selection, column headers, check boxes.
    virtual void SetLook(Integer /*viewStyle*/, bool /*gridLines*/, bool /*rowSelect*/,
                         bool /*showColumnHeaders*/, bool /*checkboxes*/) {}
    // The lists that the items' ImageIndex and StateIndex name (see ImageListOf): SmallImages for the
    // report, list and small icon styles, LargeImages for icons.
    virtual void SetImageLists(const TCustomImageList* /*small*/, const TCustomImageList* /*large*/,
                               const TCustomImageList* /*state*/) {}
};

class TTreeViewPeer : public TWinControlPeer {
public:
    // The whole tree, after every change of the nodes.
    virtual void SetNodes(const std::vector<TTreeNode>& /*roots*/) {}
    virtual void SetLook(bool /*showLines*/, bool /*showRoot*/, bool /*showButtons*/, Integer /*indent*/) {}
    // The lists that the nodes' ImageIndex / SelectedIndex and StateIndex name (see ImageListOf).
    virtual void SetImageLists(const TCustomImageList* /*images*/, const TCustomImageList* /*state*/) {}
};

class TStringGridPeer : public TWinControlPeer {
public:
    // The counts, the fixed rows and columns, and every column's width and row's height.
    virtual void SetLayout(Integer /*colCount*/, Integer /*rowCount*/, Integer /*fixedCols*/,
                           Integer /*fixedRows*/, const std::vector<Integer>& /*colWidths*/,
                           const std::vector<Integer>& /*rowHeights*/) {}
    // The bits of TGridOptions, the fixed cells' colour.
    virtual void SetLook(Cardinal /*options*/, TColor /*fixedColor*/) {}
    virtual void SetCell(Integer /*col*/, Integer /*row*/, const AnsiString& /*text*/) {}
    virtual void SetCurrent(Integer /*col*/, Integer /*row*/) {}
};

} // namespace vcl
