// The common controls: the page control with its tab sheets, the tool bar with its buttons, the status
// bar, the track bar, the progress bar, the list view and the tree view.
//
// What each reports, and when:
//
// - Page control: a person's choice of a tab asks OnChanging (which may refuse), then shows the tab's
//   page (OnHide of the old page, OnShow of the new one) and reports OnChange. Assigning ActivePage or
//   ActivePageIndex in code shows the page and reports neither.
// - Tool button: a person's click on a tbsCheck button toggles Down (within its group), then OnClick;
//   other styles report OnClick only. Assigning Down in code reports nothing.
// - Track bar: every change of Position (by a person's keys, by code, or by a new Min or Max that moves
//   it) reports OnChange.
// - Progress bar: reports nothing.
#pragma once

#include <memory>
#include <vector>

#include <vcl/Collections.h>
#include <vcl/Controls.h>
#include <vcl/Forms.h>
#include <vcl/ImgList.h>
#include <vcl/Menus.h>
#include <vcl/Streaming.h>

namespace vcl {

class TPageControl;
class TTabSheet;
class TToolBar;
class TStatusBar;

// The class type "TCustomImageList" that image references (Images, HotImages...) are published with.
// The reference takes any component, since a form may name a list of a class the program lacks; the
// controls draw from it only when it is an image list (ImageListOf in ComCtrlsPeers.h).
PTypeInfo TypeInfoCustomImageList();
// The integer type "TImageIndex" (a position in an image list, -1 for none).
PTypeInfo TypeInfoImageIndex();

class TTrackBar;

namespace input {
// A person's drag of the track bar's thumb to position (clamped to Min..Max): OnChange when it moved.
void SlideTo(TTrackBar& bar, Integer position);
// A person's click on the tab at tabIndex (among the visible tabs) of the page control. EStringListError
// for a position outside the tabs.
void SelectTab(TPageControl& pages, int tabIndex);
} // namespace input

// ---------------------------------------------------------------------------------------------------
// Page control

VCL_ENUM(TTabPosition, tpTop, tpBottom, tpLeft, tpRight)
VCL_ENUM(TTabStyle, tsTabs, tsButtons, tsFlatButtons)
// (Sender, AllowChange): the signature of TCloseQueryEvent, hence its method type (one type per signature).
using TTabChangingEvent = TCloseQueryEvent;

// One page of a page control: a container shown while its page is the active one. A sheet belongs to
// the page control that is its parent; the order of the pages is the order in which they joined it
// (PageIndex moves a page).
class TTabSheet : public TWinControl {
    VCL_CLASS(TTabSheet, TWinControl)
public:
    // Hidden until its page control shows it.
    explicit TTabSheet(TComponent* AOwner);
    // Leaves its page control first.
    ~TTabSheet() override;

    TPageControl* GetPageControl() const { return FPageControl; }
    // The same as SetParent(value).
    void SetPageControl(TPageControl* value);
    // The position among the page control's pages, -1 without one. Setting it moves the page (clamped
    // to the pages).
    Integer GetPageIndex() const;
    void SetPageIndex(Integer value);
    // The position of the page's tab among the visible tabs, -1 when the tab is hidden or there is no
    // page control.
    Integer GetTabIndex() const;
    bool GetTabVisible() const { return FTabVisible; }
    void SetTabVisible(bool value);
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    Integer GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Integer value);

    TNotifyEvent GetOnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent value) { FOnShow = value; }
    TNotifyEvent GetOnHide() const { return FOnHide; }
    void SetOnHide(TNotifyEvent value) { FOnHide = value; }

    // Joining or leaving a page control makes the page one of its pages or takes it out.
    void SetParent(TWinControl* AParent) override;

protected:
    friend class TPageControl;
    virtual void DoShow();
    virtual void DoHide();
    void TextChanged() override;
    void AlignControls(TRect& rect) override;

    TNotifyEvent FOnShow;
    TNotifyEvent FOnHide;

private:
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    Integer FImageIndex = 0;
    Integer FBorderWidth = 0;
};

// Tabs along one side and, below them, the active page. Pages are TTabSheet children; other children
// stay where they are.
class TPageControl : public TWinControl {
    VCL_CLASS(TPageControl, TWinControl)
public:
    // 289 x 193, TabStop.
    explicit TPageControl(TComponent* AOwner);
    // Lets go of its pages (their owner frees them).
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    // EListError outside 0..PageCount-1.
    TTabSheet* Pages(int index) const;
    // The page shown, nil when none.
    TTabSheet* GetActivePage() const { return FActivePage; }
    // Shows the page (nil: none). A page of another page control changes nothing. Reports nothing.
    void SetActivePage(TTabSheet* value);
    Integer GetActivePageIndex() const;
    // Outside the pages: no page.
    void SetActivePageIndex(Integer value);
    // The active page's tab among the visible tabs, -1 when none.
    Integer GetTabIndex() const;
    // The pages whose tabs show, in page order.
    std::vector<TTabSheet*> TabPages() const;
    // The page after (or before) current among the pages, wrapping around; with checkTabVisible only
    // pages whose tab shows. Nil when there is none.
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;

    bool GetHotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value) { FHotTrack = value; }
    TComponent* GetImages() const { return FImages; }
    void SetImages(TComponent* value);
    bool GetMultiLine() const { return FMultiLine; }
    void SetMultiLine(bool value);
    bool GetOwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool value) { FOwnerDraw = value; }
    bool GetRaggedRight() const { return FRaggedRight; }
    void SetRaggedRight(bool value) { FRaggedRight = value; }
    bool GetScrollOpposite() const { return FScrollOpposite; }
    void SetScrollOpposite(bool value) { FScrollOpposite = value; }
    TTabStyle GetStyle() const { return FStyle; }
    void SetStyle(TTabStyle value);
    // The height (width for tabs on the left or right) of a tab; 0: the font's.
    Integer GetTabHeight() const { return FTabHeight; }
    void SetTabHeight(Integer value);
    TTabPosition GetTabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition value);
    Integer GetTabWidth() const { return FTabWidth; }
    void SetTabWidth(Integer value);

    // Where the pages go: the client area less the row of tabs and a frame of 4 pixels.
    TRect DisplayRect() const;

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }
    TTabChangingEvent GetOnChanging() const { return FOnChanging; }
    void SetOnChanging(TTabChangingEvent value) { FOnChanging = value; }

    // The pages first, in page order, then the other children.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    // Shows the tabs' pictures, read by now.
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool WantsKey(Word key, TShiftState shift) const override;

protected:
    friend class TTabSheet;
    friend void input::SelectTab(TPageControl& pages, int tabIndex);

    // Asks OnChanging; false keeps the page.
    virtual bool CanChange();
    // Fires OnChange.
    virtual void Change();
    // A person chose the tab: CanChange, show its page, Change.
    virtual void UserSelectTab(int tabIndex);

    // Left and Right move to the previous or next tab as a person's choice does.
    void KeyAction(Word key, TShiftState shift) override;
    void AlignControls(TRect& rect) override;
    // A page's place is the page control's: moved or sized, it goes back to the display area.
    void ChildLayoutChanged(TControl* control) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

    TNotifyEvent FOnChange;
    TTabChangingEvent FOnChanging;

private:
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void MovePage(TTabSheet* page, int index);
    void ShowPage(TTabSheet* page); // stores, shows and hides, tells the peer; reports nothing
    void TabsChanged();             // the tabs' captions, pictures or visibility changed
    void UpdatePeerTabIndex() const;

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    bool FHotTrack = false;
    TComponent* FImages = nullptr;
    bool FMultiLine = false;
    bool FOwnerDraw = false;
    bool FRaggedRight = false;
    bool FScrollOpposite = false;
    TTabStyle FStyle = tsTabs;
    TChangeLink FImagesLink{[this] { TabsChanged(); }}; // the pictures of Images changed
    Integer FTabHeight = 0;
    TTabPosition FTabPosition = tpTop;
    Integer FTabWidth = 0;
};

// ---------------------------------------------------------------------------------------------------
// Tool bar

VCL_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider)
VCL_ENUM(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom)
using TEdgeBorders = TSet<TEdgeBorder>;
// The set type "TEdgeBorders".
PTypeInfo TypeInfoEdgeBorders();
VCL_ENUM(TEdgeStyle, esNone, esRaised, esLowered)

// A button of a tool bar. The tool bar places its buttons in a row (rows, when Wrapable) in the order
// of their positions, each ButtonWidth x ButtonHeight; separators and dividers keep their own width.
class TToolButton : public TGraphicControl {
    VCL_CLASS(TToolButton, TGraphicControl)
public:
    // 23 x 22, no picture (ImageIndex -1).
    explicit TToolButton(TComponent* AOwner);

    // The tool bar that is its parent, nil otherwise.
    TToolBar* GetToolBar() const;
    // The position among the tool bar's buttons, -1 without tool bar.
    Integer GetIndex() const;

    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value) { FAllowAllUp = value; }
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { FAutoSize = value; }
    // Pressed (a tbsCheck button that is on). Pressing a grouped button releases the others of its
    // group: the adjacent grouped tbsCheck buttons.
    bool GetDown() const { return FDown; }
    void SetDown(bool value);
    TPopupMenu* GetDropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* value);
    bool GetGrouped() const { return FGrouped; }
    void SetGrouped(bool value) { FGrouped = value; }
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    bool GetIndeterminate() const { return FIndeterminate; }
    void SetIndeterminate(bool value);
    bool GetMarked() const { return FMarked; }
    void SetMarked(bool value);
    TMenuItem* GetMenuItem() const { return FMenuItem; }
    void SetMenuItem(TMenuItem* value);
    TToolButtonStyle GetStyle() const { return FStyle; }
    // A separator or divider takes a width of 8 when it becomes one.
    void SetStyle(TToolButtonStyle value);
    // The last button of a row when the tool bar wraps.
    bool GetWrap() const { return FWrap; }
    void SetWrap(bool value);

    // Only separators and dividers store their width; a button's comes from the tool bar.
    bool IsWidthStored() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
    // Not when it is the action's.
    bool IsImageIndexStored() const;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // A tool bar places a button that joins it.
    void SetParent(TWinControl* AParent) override;

protected:
    // A tbsCheck button toggles Down (a grouped one stays down unless AllowAllUp), then Click().
    void UserClick() override;
    // Takes the action's ImageIndex too.
    void ActionChange(TCustomAction& action, bool checkDefaults) override;
    void BoundsChanged() override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    friend class TToolBar;
    void ReleaseGroup(); // the other buttons of this one's group go up
    void UpdatePeerState() const;
    void UpdatePeerImages() const; // the tool bar's image lists

    bool FAllowAllUp = false;
    bool FAutoSize = false;
    bool FDown = false;
    TPopupMenu* FDropdownMenu = nullptr;
    bool FGrouped = false;
    Integer FImageIndex = -1;
    bool FIndeterminate = false;
    bool FMarked = false;
    TMenuItem* FMenuItem = nullptr;
    TToolButtonStyle FStyle = tbsButton;
    bool FWrap = false;
    bool FArranging = false; // the tool bar is placing it
};

class TToolBar : public TWinControl {
    VCL_CLASS(TToolBar, TWinControl)
public:
    // 150 x 29 along the top (alTop), buttons of 23 x 22, a raised top edge.
    explicit TToolBar(TComponent* AOwner);

    // The tool buttons among the children, in the order of their positions (row by row, left to right).
    std::vector<TToolButton*> Buttons() const;
    int ButtonCount() const { return static_cast<int>(Buttons().size()); }

    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    Integer GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Integer value);
    // At least 1 each.
    Integer GetButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(Integer value);
    Integer GetButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(Integer value);
    TComponent* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TComponent* value);
    TEdgeBorders GetEdgeBorders() const { return FEdgeBorders; }
    void SetEdgeBorders(TEdgeBorders value);
    TEdgeStyle GetEdgeInner() const { return FEdgeInner; }
    void SetEdgeInner(TEdgeStyle value);
    TEdgeStyle GetEdgeOuter() const { return FEdgeOuter; }
    void SetEdgeOuter(TEdgeStyle value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool value);
    TComponent* GetHotImages() const { return FHotImages; }
    void SetHotImages(TComponent* value);
    TComponent* GetImages() const { return FImages; }
    void SetImages(TComponent* value);
    // Space before the first button of each row.
    Integer GetIndent() const { return FIndent; }
    void SetIndent(Integer value);
    // Captions beside the pictures rather than below them.
    bool GetList() const { return FList; }
    void SetList(bool value);
    bool GetShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value) { FTransparent = value; }
    // Starts a new row where a button would not fit (and after a button with Wrap).
    bool GetWrapable() const { return FWrapable; }
    void SetWrapable(bool value);

    // Shows the buttons' pictures, read by now.
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    friend class TToolButton;
    void AlignControls(TRect& rect) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void LookChanged(); // tells the peer and the buttons' peers, rearranges
    void SetImageRef(TComponent*& field, TComponent* value);
    void ImagesChanged() const; // tells the buttons' peers

    bool FAutoSize = false;
    Integer FBorderWidth = 0;
    Integer FButtonHeight = 22;
    Integer FButtonWidth = 23;
    TComponent* FDisabledImages = nullptr;
    TEdgeBorders FEdgeBorders{ebTop};
    TEdgeStyle FEdgeInner = esRaised;
    TEdgeStyle FEdgeOuter = esLowered;
    bool FFlat = false;
    TComponent* FHotImages = nullptr;
    TComponent* FImages = nullptr;
    Integer FIndent = 0;
    bool FList = false;
    bool FShowCaptions = false;
    bool FTransparent = false;
    TChangeLink FImagesLink{[this] { ImagesChanged(); }}; // the pictures of one of the lists changed
    bool FWrapable = true;
};

// ---------------------------------------------------------------------------------------------------
// Status bar

VCL_ENUM(TStatusPanelStyle, psText, psOwnerDraw)
VCL_ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised)

// One panel of a status bar: a text in a field of Width pixels.
class TStatusPanel : public TCollectionItem {
    VCL_CLASS(TStatusPanel, TCollectionItem)
public:
    explicit TStatusPanel(TCollection* collection = nullptr);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TStatusPanelBevel GetBevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel value);
    TStatusPanelStyle GetStyle() const { return FStyle; }
    void SetStyle(TStatusPanelStyle value);
    const AnsiString& GetText() const { return FText; }
    void SetText(const AnsiString& value);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value);

    void Assign(TPersistent* source) override;
    AnsiString GetDisplayName() const override;

private:
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
    TStatusPanelStyle FStyle = psText;
    AnsiString FText;
    Integer FWidth = 50;
};

// The panels of a status bar; every change reaches the bar.
class TStatusPanels : public TCollection {
    VCL_CLASS(TStatusPanels, TCollection)
public:
    explicit TStatusPanels(TStatusBar* statusBar = nullptr);

    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(GetItem(index)); }
    TStatusBar* StatusBar() const { return FStatusBar; }

protected:
    void Update(TCollectionItem* item) override;

private:
    TStatusBar* FStatusBar;
};

// A bar along the bottom of its form: panels side by side, or with SimplePanel one text across.
class TStatusBar : public TWinControl {
    VCL_CLASS(TStatusBar, TWinControl)
public:
    // 19 pixels high along the bottom (alBottom), clBtnFace, a size grip.
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    TStatusPanels* GetPanels() const { return FPanels.get(); }
    // Copies the panels.
    void SetPanels(TStatusPanels* value);
    bool GetSimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool value);
    const AnsiString& GetSimpleText() const { return FSimpleText; }
    void SetSimpleText(const AnsiString& value);
    bool GetSizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool value);

    TNotifyEvent GetOnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent value) { FOnResize = value; }

protected:
    friend class TStatusPanels;
    // The panels changed: tell the peer.
    virtual void PanelsChanged();
    void BoundsChanged() override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

    TNotifyEvent FOnResize;

private:
    std::unique_ptr<TStatusPanels> FPanels;
    bool FSimplePanel = false;
    AnsiString FSimpleText;
    bool FSizeGrip = true;
    Integer FLastWidth = 0;
    Integer FLastHeight = 0;
};

// ---------------------------------------------------------------------------------------------------
// Track bar and progress bar

VCL_ENUM(TTrackBarOrientation, trHorizontal, trVertical)
VCL_ENUM(TTickMark, tmBottomRight, tmTopLeft, tmBoth)
VCL_ENUM(TTickStyle, tsNone, tsAuto, tsManual)

// A thumb that a person slides between Min and Max.
//
// Position stays within Min..Max: a new Min or Max moves it inside (which reports OnChange), and a Min
// above Max raises EInvalidOperation. While the bar is read from a form file the three are kept as
// given and the rule applies in Loaded.
class TTrackBar : public TWinControl {
    VCL_CLASS(TTrackBar, TWinControl)
public:
    // 150 x 45, TabStop, 0..10.
    explicit TTrackBar(TComponent* AOwner);

    Integer GetFrequency() const { return FFrequency; }
    void SetFrequency(Integer value);
    Integer GetLineSize() const { return FLineSize; }
    void SetLineSize(Integer value) { FLineSize = value; }
    Integer GetMax() const { return FMax; }
    void SetMax(Integer value);
    Integer GetMin() const { return FMin; }
    void SetMin(Integer value);
    TTrackBarOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation value);
    Integer GetPageSize() const { return FPageSize; }
    void SetPageSize(Integer value) { FPageSize = value; }
    Integer GetPosition() const { return FPosition; }
    // Clamped to Min..Max; a change reports OnChange.
    void SetPosition(Integer value);
    Integer GetSelEnd() const { return FSelEnd; }
    void SetSelEnd(Integer value);
    Integer GetSelStart() const { return FSelStart; }
    void SetSelStart(Integer value);
    Integer GetThumbLength() const { return FThumbLength; }
    void SetThumbLength(Integer value);
    TTickMark GetTickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark value);
    TTickStyle GetTickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle value);

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }

    void Loaded() override;
    bool WantsKey(Word key, TShiftState shift) const override;

protected:
    // Fires OnChange.
    virtual void Changed();
    // Arrows move by LineSize (Left and Up towards Min), Page Up and Page Down by PageSize, Home and End
    // to Min and Max.
    void KeyAction(Word key, TShiftState shift) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

    TNotifyEvent FOnChange;

private:
    void SetParams(Integer position, Integer minValue, Integer maxValue);
    void UpdatePeerRange() const;

    Integer FFrequency = 1;
    Integer FLineSize = 1;
    Integer FMax = 10;
    Integer FMin = 0;
    TTrackBarOrientation FOrientation = trHorizontal;
    Integer FPageSize = 2;
    Integer FPosition = 0;
    Integer FSelEnd = 0;
    Integer FSelStart = 0;
    Integer FThumbLength = 20;
    TTickMark FTickMarks = tmBottomRight;
    TTickStyle FTickStyle = tsAuto;
};

VCL_ENUM(TProgressBarOrientation, pbHorizontal, pbVertical)

// Shows how far Position has come from Min to Max.
class TProgressBar : public TWinControl {
    VCL_CLASS(TProgressBar, TWinControl)
public:
    // 150 x 16, 0..100, steps of 10.
    explicit TProgressBar(TComponent* AOwner);

    Integer GetMax() const { return FMax; }
    void SetMax(Integer value);
    Integer GetMin() const { return FMin; }
    void SetMin(Integer value);
    TProgressBarOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation value);
    Integer GetPosition() const { return FPosition; }
    // Clamped to Min..Max.
    void SetPosition(Integer value);
    bool GetSmooth() const { return FSmooth; }
    void SetSmooth(bool value);
    Integer GetStep() const { return FStep; }
    void SetStep(Integer value) { FStep = value; }

    // Advances by Step; going past Max starts again at Min (past Min, with a negative Step, at Max), as
    // the platform's bar does.
    void StepIt();
    // Advances by delta, clamped.
    void StepBy(Integer delta);

    void Loaded() override;

protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void Store(Integer position); // stores and tells the peer
    void UpdatePeerRange() const;

    Integer FMax = 100;
    Integer FMin = 0;
    TProgressBarOrientation FOrientation = pbHorizontal;
    Integer FPosition = 0;
    bool FSmooth = false;
    Integer FStep = 10;
};

// ---------------------------------------------------------------------------------------------------
// List view and tree view

class TListView;
class TTreeView;

namespace input {
// A person's click on the list view's item at index: selects it, then Click(). EStringListError for a
// position outside the items.
void ClickListItem(TListView& view, int index);
} // namespace input

VCL_ENUM(TViewStyle, vsIcon, vsSmallIcon, vsList, vsReport)
VCL_ENUM(TSortType, stNone, stData, stText, stBoth)

// One column of a list view's report.
class TListColumn : public TCollectionItem {
    VCL_CLASS(TListColumn, TCollectionItem)
public:
    explicit TListColumn(TCollection* collection = nullptr);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value);

    void Assign(TPersistent* source) override;
    AnsiString GetDisplayName() const override;

private:
    TAlignment FAlignment = taLeftJustify;
    AnsiString FCaption;
    Integer FWidth = 50;
};

class TListColumns : public TCollection {
    VCL_CLASS(TListColumns, TCollection)
public:
    explicit TListColumns(TListView* view = nullptr);
    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
    TListColumn* Items(int index) const { return static_cast<TListColumn*>(GetItem(index)); }

protected:
    void Update(TCollectionItem* item) override;

private:
    TListView* FView;
};

// One item of a list view: its caption, the texts of the further report columns and its pictures.
struct TListItem {
    AnsiString Caption;
    std::vector<AnsiString> SubItems;
    Integer ImageIndex = -1;
    Integer StateIndex = -1;
    Integer OverlayIndex = -1;
    friend bool operator==(const TListItem&, const TListItem&) = default;
};

// The items of a list view. Form files store them as binary data: "Items.Data" in the platform's
// original layout (8-bit texts), "Items.ItemData" in its later one (UTF-16 texts, groups). Both are
// read into items; what was read is written back byte for byte until the items change in code, when
// they are written as Items.Data.
class TListItems : public TPersistent {
    VCL_CLASS(TListItems, TPersistent)
public:
    explicit TListItems(TListView* view = nullptr) : FView(view) {}

    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError outside 0..Count-1.
    const TListItem& Item(int index) const;
    // Appends an item; the position it took.
    int Add(const TListItem& item);
    void Put(int index, const TListItem& item);
    void Delete(int index);
    void Clear();
    const std::vector<TListItem>& ToVector() const { return FItems; }

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

private:
    void Changed();
    void ReadData(std::string_view bytes);
    void ReadItemData(std::string_view bytes);

    TListView* FView;
    std::vector<TListItem> FItems;
    RawByteString FStored;          // the bytes read, while the items are as read
    bool FStoredAsItemData = false; // which of the two they came as
};

class TListView : public TWinControl {
    VCL_CLASS(TListView, TWinControl)
public:
    // 250 x 150, TabStop, icons.
    explicit TListView(TComponent* AOwner);
    ~TListView() override;

    TListColumns* GetColumns() const { return FColumns.get(); }
    void SetColumns(TListColumns* value);
    TListItems* GetItems() const { return FItems.get(); }
    void SetItems(TListItems* value);
    // The selected item, -1 when none; outside the items selects none. Reports nothing.
    Integer GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer value);

    Integer GetAllocBy() const { return FAllocBy; }
    void SetAllocBy(Integer value) { FAllocBy = value; }
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value) { FBorderStyle = value; }
    bool GetCheckboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool value);
    bool GetColumnClick() const { return FColumnClick; }
    void SetColumnClick(bool value) { FColumnClick = value; }
    bool GetGridLines() const { return FGridLines; }
    void SetGridLines(bool value);
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value) { FHideSelection = value; }
    bool GetHotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value) { FHotTrack = value; }
    TComponent* GetLargeImages() const { return FLargeImages; }
    void SetLargeImages(TComponent* value);
    bool GetMultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value) { FMultiSelect = value; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool GetRowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value);
    bool GetShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool value);
    TComponent* GetSmallImages() const { return FSmallImages; }
    void SetSmallImages(TComponent* value);
    TSortType GetSortType() const { return FSortType; }
    void SetSortType(TSortType value) { FSortType = value; }
    TComponent* GetStateImages() const { return FStateImages; }
    void SetStateImages(TComponent* value);
    TViewStyle GetViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle value);

    // Shows the items' pictures, read by now.
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    friend class TListColumns;
    friend class TListItems;
    friend void input::ClickListItem(TListView& view, int index);

    // The columns / items changed: tell the peer.
    virtual void ColumnsChanged();
    virtual void ItemsChanged();
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void SetImageRef(TComponent*& field, TComponent* value);
    void LookChanged() const;
    void ImagesChanged() const;

    std::unique_ptr<TListColumns> FColumns;
    std::unique_ptr<TListItems> FItems;
    Integer FItemIndex = -1;
    Integer FAllocBy = 0;
    TBorderStyle FBorderStyle = bsSingle;
    bool FCheckboxes = false;
    bool FColumnClick = true;
    bool FGridLines = false;
    bool FHideSelection = true;
    bool FHotTrack = false;
    TComponent* FLargeImages = nullptr;
    bool FMultiSelect = false;
    bool FReadOnly = false;
    bool FRowSelect = false;
    bool FShowColumnHeaders = true;
    TComponent* FSmallImages = nullptr;
    TSortType FSortType = stNone;
    TComponent* FStateImages = nullptr;
    TViewStyle FViewStyle = vsIcon;
    TChangeLink FImagesLink{[this] { ImagesChanged(); }};
};

// One node of a tree view and its children.
struct TTreeNode {
    AnsiString Text;
    Integer ImageIndex = 0;
    Integer SelectedIndex = 0;
    Integer StateIndex = -1;
    Integer OverlayIndex = -1;
    std::vector<TTreeNode> Children;
    friend bool operator==(const TTreeNode&, const TTreeNode&) = default;
};

// The nodes of a tree view. Form files store them as binary data: "Items.Data" in the platform's
// original layout, which is read into nodes, or "Items.NodeData" in its later one, which is kept as it
// is. What was read is written back byte for byte until the nodes change in code, when they are
// written as Items.Data.
class TTreeNodes : public TPersistent {
    VCL_CLASS(TTreeNodes, TPersistent)
public:
    explicit TTreeNodes(TTreeView* view = nullptr) : FView(view) {}

    // The top-level nodes.
    const std::vector<TTreeNode>& Roots() const { return FRoots; }
    void SetRoots(std::vector<TTreeNode> roots);
    // Every node, the whole tree.
    int Count() const;
    void Clear() { SetRoots({}); }

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

private:
    void ReadData(std::string_view bytes);

    TTreeView* FView;
    std::vector<TTreeNode> FRoots;
    RawByteString FData;     // Items.Data as read, while the nodes are as read
    RawByteString FNodeData; // Items.NodeData as read
};

class TTreeView : public TWinControl {
    VCL_CLASS(TTreeView, TWinControl)
public:
    // 121 x 97, TabStop, lines and buttons shown.
    explicit TTreeView(TComponent* AOwner);
    ~TTreeView() override;

    TTreeNodes* GetItems() const { return FItems.get(); }
    void SetItems(TTreeNodes* value);

    bool GetAutoExpand() const { return FAutoExpand; }
    void SetAutoExpand(bool value) { FAutoExpand = value; }
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value) { FBorderStyle = value; }
    Integer GetChangeDelay() const { return FChangeDelay; }
    void SetChangeDelay(Integer value) { FChangeDelay = value; }
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value) { FHideSelection = value; }
    bool GetHotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value) { FHotTrack = value; }
    TComponent* GetImages() const { return FImages; }
    void SetImages(TComponent* value);
    Integer GetIndent() const { return FIndent; }
    void SetIndent(Integer value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool GetRightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool value) { FRightClickSelect = value; }
    bool GetRowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value) { FRowSelect = value; }
    bool GetShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool value);
    bool GetShowLines() const { return FShowLines; }
    void SetShowLines(bool value);
    bool GetShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool value);
    TSortType GetSortType() const { return FSortType; }
    void SetSortType(TSortType value) { FSortType = value; }
    TComponent* GetStateImages() const { return FStateImages; }
    void SetStateImages(TComponent* value);
    bool GetToolTips() const { return FToolTips; }
    void SetToolTips(bool value) { FToolTips = value; }

    // Shows the nodes' pictures, read by now.
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    friend class TTreeNodes;
    // The nodes changed: tell the peer.
    virtual void NodesChanged();
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void LookChanged() const;
    void ImagesChanged() const;
    void SetImageRef(TComponent*& field, TComponent* value);

    std::unique_ptr<TTreeNodes> FItems;
    bool FAutoExpand = false;
    TBorderStyle FBorderStyle = bsSingle;
    Integer FChangeDelay = 0;
    bool FHideSelection = true;
    bool FHotTrack = false;
    TComponent* FImages = nullptr;
    Integer FIndent = 19;
    bool FReadOnly = false;
    bool FRightClickSelect = false;
    bool FRowSelect = false;
    bool FShowButtons = true;
    bool FShowLines = true;
    bool FShowRoot = true;
    TSortType FSortType = stNone;
    TComponent* FStateImages = nullptr;
    bool FToolTips = true;
    TChangeLink FImagesLink{[this] { ImagesChanged(); }};
};

} // namespace vcl
