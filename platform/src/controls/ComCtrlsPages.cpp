// The page control and its tab sheets; the types that every common control shares.
#include <vcl/ComCtrls.h>
#include <vcl/ComCtrlsPeers.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Input.h>

#include <algorithm>
#include <climits>

#include "ComCtrlsImageRefs.h"

namespace vcl {

PTypeInfo TypeInfoCustomImageList() {
    // A class record of its own name over TComponent's, so form files and the designer see the
    // platform's type name while any component can be held.
    static const PTypeInfo info = [] {
        TTypeInfo t = *TComponent::StaticClassInfo();
        t.Name = "TCustomImageList";
        return MakeTypeInfo(std::move(t));
    }();
    return info;
}

PTypeInfo TypeInfoImageIndex() {
    // The full integer range is allowed, so -1 or an index past the end of a list can be set and
    // stored; the range check comes later, in PictureAt.
    static const PTypeInfo info = MakeIntegerType("TImageIndex", INT_MIN, INT_MAX);
    return info;
}

// The Images property accepts any component (see TypeInfoCustomImageList), so this is where it is
// narrowed to a real image list. A component of another class gives null, and callers must expect
// that.
const TCustomImageList* ImageListOf(const TComponent* images) {
    return ObjectAs<TCustomImageList>(images);
}

// Null means there is nothing to draw, whatever the cause: no list, a negative index, an index at
// or past Count, or an empty picture. With a list of 3, indexes 0 to 2 can give a picture; -1 and
// 3 give null.
const TRasterImage* PictureAt(const TCustomImageList* list, Integer index) {
    if (list == nullptr || index < 0 || index >= list->Count()) return nullptr;
    const TRasterImage& image = list->GetImage(index);
    return image.Empty() ? nullptr : &image;
}

// The widgetset's defaults: no peers (WidgetSet.h names these kinds without their peer types).
std::unique_ptr<TPageControlPeer> TWidgetSet::CreatePageControlPeer(TPageControl&) {
    return nullptr;
}
std::unique_ptr<TToolBarPeer> TWidgetSet::CreateToolBarPeer(TToolBar&) {
    return nullptr;
}
std::unique_ptr<TToolButtonPeer> TWidgetSet::CreateToolButtonPeer(TToolButton&) {
    return nullptr;
}
std::unique_ptr<TStatusBarPeer> TWidgetSet::CreateStatusBarPeer(TStatusBar&) {
    return nullptr;
}
std::unique_ptr<TTrackBarPeer> TWidgetSet::CreateTrackBarPeer(TTrackBar&) {
    return nullptr;
}
std::unique_ptr<TProgressBarPeer> TWidgetSet::CreateProgressBarPeer(TProgressBar&) {
    return nullptr;
}

// clang-format off
// A sheet's place and visibility are its page control's to decide: neither is stored.
VCL_PUBLISHED(TTabSheet,
    Publish("Left").Stored(false), Publish("Top").Stored(false), Publish("Width").Stored(false),
    Publish("Height").Stored(false),
    Property("BorderWidth", &TTabSheet::GetBorderWidth, &TTabSheet::SetBorderWidth)
                                                        .Type(TypeInfoBorderWidth()).Default(0),
    Publish("Caption"), Publish("DragMode"), Publish("Enabled"), Publish("Font"),
    Property("ImageIndex",  &TTabSheet::GetImageIndex,  &TTabSheet::SetImageIndex)
                                                        .Type(TypeInfoImageIndex()).Default(0),
    Property("PageIndex",   &TTabSheet::GetPageIndex,   &TTabSheet::SetPageIndex).Stored(false),
    Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"), Publish("ShowHint"),
    Property("TabVisible",  &TTabSheet::GetTabVisible,  &TTabSheet::SetTabVisible).Default(true),
    Publish("Visible").Stored(false),
    Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"),
    Event("OnHide",         &TTabSheet::FOnHide),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"),
    Event("OnShow",         &TTabSheet::FOnShow),
    Publish("OnStartDrag"))

VCL_PUBLISHED(TPageControl,
    Property("ActivePage",     &TPageControl::GetActivePage,     &TPageControl::SetActivePage),
    Publish("Align"), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("Font"),
    Property("HotTrack",       &TPageControl::GetHotTrack,       &TPageControl::SetHotTrack).Default(false),
    Property("Images",         &TPageControl::GetImages,         &TPageControl::SetImages)
                                                                 .Type(TypeInfoCustomImageList()),
    Property("MultiLine",      &TPageControl::GetMultiLine,      &TPageControl::SetMultiLine).Default(false),
    Property("OwnerDraw",      &TPageControl::GetOwnerDraw,      &TPageControl::SetOwnerDraw).Default(false),
    Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"),
    Property("RaggedRight",    &TPageControl::GetRaggedRight,    &TPageControl::SetRaggedRight).Default(false),
    Property("ScrollOpposite", &TPageControl::GetScrollOpposite, &TPageControl::SetScrollOpposite).Default(false),
    Publish("ShowHint"),
    Property("Style",          &TPageControl::GetStyle,          &TPageControl::SetStyle).Default(tsTabs),
    Property("TabHeight",      &TPageControl::GetTabHeight,      &TPageControl::SetTabHeight).Default(0),
    Publish("TabOrder"),
    Property("TabPosition",    &TPageControl::GetTabPosition,    &TPageControl::SetTabPosition).Default(tpTop),
    Publish("TabStop").Default(true),
    Property("TabWidth",       &TPageControl::GetTabWidth,       &TPageControl::SetTabWidth).Default(0),
    Publish("Visible"),
    Event("OnChange",          &TPageControl::FOnChange),
    Event("OnChanging",        &TPageControl::FOnChanging),
    Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TPageControl, TTabSheet)

namespace input {
// The index counts visible tabs, not pages: with three pages of which one has its tab hidden, 0
// and 1 are valid and 2 raises. Checking here keeps the at() in UserSelectTab from failing.
void SelectTab(TPageControl& pages, int tabIndex) {
    detail::Reach(pages, "select a tab of");
    const int count = static_cast<int>(pages.TabPages().size());
    if (tabIndex < 0 || tabIndex >= count)
        throw EStringListError("List index out of bounds (" + std::to_string(tabIndex) + ")");
    pages.UserSelectTab(tabIndex);
}
} // namespace input

// ---------------------------------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    // A sheet starts hidden and becomes visible when ShowPage makes it the active page; joining a
    // page control does not show it.
    SetVisible(false);
    SetNoDesignVisible(true); // the page control shows the active page, also while it is designed
}

TTabSheet::~TTabSheet() {
    // Leaves the page list while this is still a whole TTabSheet, so the control keeps no pointer
    // to a freed page. If the page control was destroyed first, its destructor has already cleared
    // FPageControl and nothing is called here.
    if (FPageControl != nullptr) FPageControl->RemovePage(this);
}

// The parent decides the membership: SetParent updates the page lists, so assigning either
// PageControl or Parent has the same effect.
void TTabSheet::SetPageControl(TPageControl* value) {
    SetParent(value);
}

// Keeps the page lists in step with the parent. A parent that is not a page control leaves the
// sheet in no list.
void TTabSheet::SetParent(TWinControl* AParent) {
    auto* pages = dynamic_cast<TPageControl*>(AParent);
    TPageControl* old = FPageControl;
    TWinControl::SetParent(AParent);
    // Setting the same page control again must neither remove nor insert the sheet, or it would
    // lose its place and go to the end. RemovePage clears FPageControl, so a move to another
    // control then passes the next test and is inserted there.
    if (old != nullptr && old != pages) old->RemovePage(this);
    if (pages != nullptr && FPageControl != pages) pages->InsertPage(this);
}

// The place among all pages, including those whose tabs are hidden; -1 without a page control.
// GetTabIndex counts visible tabs instead.
Integer TTabSheet::GetPageIndex() const {
    if (FPageControl == nullptr) return -1;
    const auto& pages = FPageControl->FPages;
    return static_cast<Integer>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(Integer value) {
    if (FPageControl != nullptr) FPageControl->MovePage(this, value);
}

// The place among the visible tabs, which is what the peer works with. For pages A, B and C with
// B's tab hidden, C has tab index 1 but page index 2. A sheet whose own tab is hidden gives -1.
Integer TTabSheet::GetTabIndex() const {
    if (FPageControl == nullptr || !FTabVisible) return -1;
    Integer index = 0;
    for (TTabSheet* p : FPageControl->FPages) {
        if (p == this) return index;
        if (p->FTabVisible) ++index;
    }
    return -1;
}

// Hiding the tab of the active page does not change the active page: the sheet stays shown, and
// the peer is told tab index -1.
void TTabSheet::SetTabVisible(bool value) {
    if (value == FTabVisible) return;
    FTabVisible = value;
    if (FPageControl != nullptr) FPageControl->TabsChanged();
}

void TTabSheet::SetImageIndex(Integer value) {
    if (value == FImageIndex) return;
    FImageIndex = value;
    if (FPageControl != nullptr) FPageControl->TabsChanged();
}

void TTabSheet::SetBorderWidth(Integer value) {
    value = std::max<Integer>(value, 0);
    if (value == FBorderWidth) return;
    FBorderWidth = value;
    Realign();
}

void TTabSheet::DoShow() {
    FOnShow(this);
}

void TTabSheet::DoHide() {
    FOnHide(this);
}

// The peer is given its own list of captions, so a changed caption must be sent to it again.
void TTabSheet::TextChanged() {
    TWinControl::TextChanged();
    if (FPageControl != nullptr) FPageControl->TabsChanged();
}

// Shrinks the client area by the border before the children are aligned. The max calls keep a wide
// border from turning the rectangle inside out: with a width of 100 and a border of 60, left is 60
// and right becomes 60, not 40.
void TTabSheet::AlignControls(TRect& rect) {
    rect.Left += FBorderWidth;
    rect.Top += FBorderWidth;
    rect.Right = std::max(rect.Left, rect.Right - FBorderWidth);
    rect.Bottom = std::max(rect.Top, rect.Bottom - FBorderWidth);
    TWinControl::AlignControls(rect);
}

// ---------------------------------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 289, 193);
    // Must agree with the default of true published for TabStop, since a value equal to its
    // default is left out of form files.
    SetTabStop(true);
}

TPageControl::~TPageControl() {
    // Cuts the link from each sheet first, so that a sheet destroyed or reparented later does not
    // call RemovePage on a control that is gone.
    for (TTabSheet* p : FPages) p->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FPages[static_cast<std::size_t>(index)];
}

// Appends the page without activating it. Realign gives the new sheet the display rectangle.
void TPageControl::InsertPage(TTabSheet* page) {
    page->FPageControl = this;
    FPages.push_back(page);
    TabsChanged();
    Realign();
}

void TPageControl::RemovePage(TTabSheet* page) {
    auto it = std::find(FPages.begin(), FPages.end(), page);
    // A page that is not in the list is ignored, so a repeated removal does nothing.
    if (it == FPages.end()) return;
    // The page after the active one takes its place, as a person would expect when a tab closes.
    TTabSheet* next = nullptr;
    // Must be found before the erase, because the search starts from the page's own position. With
    // A, B and C, closing B picks C and closing C wraps round to A.
    if (page == FActivePage && !Is(csDestroying)) next = FindNextPage(page, true, true);
    FPages.erase(it);
    page->FPageControl = nullptr;
    if (page == FActivePage) {
        // Cleared before ShowPage so that it sees no old page and does not touch the removed
        // sheet, which may be in its destructor. FindNextPage returns the page itself when no
        // other tab is visible; that case becomes null and leaves no active page.
        FActivePage = nullptr;
        ShowPage(next == page ? nullptr : next);
    }
    TabsChanged();
}

void TPageControl::MovePage(TTabSheet* page, int index) {
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end()) return;
    FPages.erase(it);
    // Clamped after the erase, when the list is one shorter, so the index is the page's final
    // position. Moving A in A, B, C to 5 clamps to 2 and gives B, C, A; moving it to 1 gives B, A,
    // C.
    index = std::clamp(index, 0, PageCount());
    FPages.insert(FPages.begin() + index, page);
    TabsChanged();
}

std::vector<TTabSheet*> TPageControl::TabPages() const {
    std::vector<TTabSheet*> tabs;
    for (TTabSheet* p : FPages)
        if (p->GetTabVisible()) tabs.push_back(p);
    return tabs;
}

// Walks round the list once, wrapping at the ends. The last step lands on the starting page, so
// current itself is returned when nothing else qualifies; null means no page qualifies at all.
TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
    if (FPages.empty()) return nullptr;
    const int count = PageCount();
    auto at = std::find(FPages.begin(), FPages.end(), current);
    // An unknown or null current starts just outside the list in the direction of travel: forward
    // from count - 1 makes the first candidate 0, backward from 0 makes it count - 1.
    int start = at == FPages.end() ? (goForward ? count - 1 : 0) : static_cast<int>(at - FPages.begin());
    int i = start;
    for (int step = 0; step < count; ++step) {
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* p = FPages[static_cast<std::size_t>(i)];
        if (!checkTabVisible || p->GetTabVisible()) return p;
    }
    return nullptr;
}

void TPageControl::SetActivePage(TTabSheet* value) {
    // A sheet of another page control is ignored; null is accepted and leaves no page active.
    if (value != nullptr && value->FPageControl != this) return;
    ShowPage(value);
}

Integer TPageControl::GetActivePageIndex() const {
    return FActivePage != nullptr ? FActivePage->GetPageIndex() : -1;
}

void TPageControl::SetActivePageIndex(Integer value) {
    // Unlike Pages, an index out of range does not raise: it leaves no page active.
    ShowPage(value >= 0 && value < PageCount() ? FPages[static_cast<std::size_t>(value)] : nullptr);
}

Integer TPageControl::GetTabIndex() const {
    return FActivePage != nullptr ? FActivePage->GetTabIndex() : -1;
}

// The one place where a page becomes active. It raises OnHide and OnShow but not OnChanging or
// OnChange, which belong to UserSelectTab, so a change made by code does not raise those two.
void TPageControl::ShowPage(TTabSheet* page) {
    if (page == FActivePage) return;
    TTabSheet* old = FActivePage;
    FActivePage = page;
    // While the form is being read or the control destroyed, the pages still switch but their
    // events stay silent.
    const bool quiet = Is(csLoading) || Is(csReading) || Is(csDestroying);
    if (page != nullptr) page->SetVisible(true);
    if (old != nullptr) old->SetVisible(false);
    if (!quiet) {
        if (old != nullptr) old->DoHide();
        // The OnHide handler may have chosen another page; then the nested call has already done
        // the work, and this page must not report that it is shown.
        if (page != nullptr && FActivePage == page) page->DoShow();
    }
    UpdatePeerTabIndex();
}

bool TPageControl::CanChange() {
    bool allow = true;
    FOnChanging(this, allow);
    return allow;
}

void TPageControl::Change() {
    FOnChange(this);
}

// The path of a person's click or arrow key: OnChanging may refuse, then ShowPage raises OnHide
// and OnShow, and OnChange comes last. Selecting the tab that is already active raises nothing.
void TPageControl::UserSelectTab(int tabIndex) {
    const auto tabs = TabPages();
    TTabSheet* page = tabs.at(static_cast<std::size_t>(tabIndex));
    if (page == FActivePage) return;
    if (!CanChange()) {
        // The tab a person clicked stays unselected: tell the peer where the selection really is.
        UpdatePeerTabIndex();
        return;
    }
    ShowPage(page);
    Change();
}

bool TPageControl::WantsKey(Word key, TShiftState shift) const {
    return key == VK_LEFT || key == VK_RIGHT || TWinControl::WantsKey(key, shift);
}

void TPageControl::KeyAction(Word key, TShiftState shift) {
    if (key != VK_LEFT && key != VK_RIGHT) {
        TWinControl::KeyAction(key, shift);
        return;
    }
    const auto tabs = TabPages();
    if (tabs.empty()) return;
    const int current = GetTabIndex();
    int next = key == VK_RIGHT ? current + 1 : current - 1;
    // With no tab selected, current is -1 and the left key would give -2; both keys go to the
    // first tab instead. At either end the selection stops and does not wrap.
    if (current < 0) next = 0;
    if (next < 0 || next >= static_cast<int>(tabs.size())) return;
    UserSelectTab(next);
}

void TPageControl::SetImages(TComponent* value) {
    if (!detail::SetImageReference(*this, FImages, value)) return;
    FImagesLink.Follow({FImages});
    TabsChanged();
}

void TPageControl::Loaded() {
    TWinControl::Loaded();
    TabsChanged();
}

// Called for components of many kinds as they go; the work is done only when the one removed is
// the image list. The pointer is cleared before the tabs are sent again, so the peer is not handed
// a list that is going away.
void TPageControl::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove || !detail::ForgetImageReference(AComponent, {&FImages})) return;
    FImagesLink.Follow({FImages});
    if (!Is(csDestroying)) TabsChanged();
}

void TPageControl::SetMultiLine(bool value) {
    FMultiLine = value;
}

void TPageControl::SetStyle(TTabStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    TabsChanged();
}

void TPageControl::SetTabHeight(Integer value) {
    // Negative heights become 0, which DisplayRect takes as the default row of 20. The height
    // changes the display rectangle, so the sheets must be realigned too.
    value = std::max<Integer>(value, 0);
    if (value == FTabHeight) return;
    FTabHeight = value;
    TabsChanged();
    Realign();
}

void TPageControl::SetTabPosition(TTabPosition value) {
    if (value == FTabPosition) return;
    FTabPosition = value;
    TabsChanged();
    Realign();
}

void TPageControl::SetTabWidth(Integer value) {
    FTabWidth = std::max<Integer>(value, 0);
}

// The area left for a sheet. At the initial size of 289 by 193 with tabs on top, the frame gives
// 4, 4, 285, 189 and the row moves the top to 24, leaving 281 by 165. For tabs at the left or
// right, the same row value is taken from the width.
TRect TPageControl::DisplayRect() const {
    // The platform's tab row: 20 pixels for the default font, or the tab height, plus a frame of 4.
    constexpr Integer frame = 4;
    const Integer row = FTabHeight > 0 ? FTabHeight : 20;
    TRect r = Rect(frame, frame, GetWidth() - frame, GetHeight() - frame);
    switch (FTabPosition) {
    case tpTop:
        r.Top += row;
        break;
    case tpBottom:
        r.Bottom -= row;
        break;
    case tpLeft:
        r.Left += row;
        break;
    case tpRight:
        r.Right -= row;
        break;
    }
    // A control smaller than its frame and row gives an empty rectangle, not a negative one: a
    // width of 6 gives left 4 and right 2, which is raised to 4.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void TPageControl::AlignControls(TRect& rect) {
    const TRect display = DisplayRect();
    // Hidden sheets are sized as well, so a page already fits when it is activated.
    for (TTabSheet* p : FPages) p->SetBounds(display.Left, display.Top, display.Width(), display.Height());
    TWinControl::AlignControls(rect);
}

void TPageControl::ChildLayoutChanged(TControl* control) {
    TWinControl::ChildLayoutChanged(control);
    auto* page = ObjectAs<TTabSheet>(control);
    if (page == nullptr || page->FPageControl != this) return;
    const TRect display = DisplayRect();
    // Puts a sheet that was moved or resized back in its place. The comparison ends the recursion,
    // as setting the bounds can bring control back here.
    if (page->GetBoundsRect() != display) page->SetBoundsRect(display);
}

// Sheets go out in page order, because InsertPage appends and reading them back must rebuild the
// same order. Other children follow; the test in the second loop keeps a sheet from being listed
// twice.
void TPageControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    for (TTabSheet* p : FPages)
        if (p->GetOwner() == root) proc(p);
    for (TControl* c : ControlList()) {
        auto* sheet = dynamic_cast<TTabSheet*>(c);
        if (sheet != nullptr && sheet->FPageControl == this) continue;
        if (c->GetOwner() == root) proc(c);
    }
}

// Sends the whole tab row to the peer again. Captions and image indexes are parallel lists over
// the visible tabs, and the selected index follows them because hiding or moving a tab can shift
// it.
void TPageControl::TabsChanged() {
    UpdatePeer<TPageControlPeer>([&](TPageControlPeer& p) {
        std::vector<AnsiString> captions;
        std::vector<Integer> imageIndexes;
        for (TTabSheet* s : TabPages()) {
            captions.push_back(s->GetCaption());
            imageIndexes.push_back(s->GetImageIndex());
        }
        p.SetTabs(captions);
        p.SetTabImages(ImageListOf(FImages), imageIndexes);
        p.SetTabLook(FTabPosition, FStyle, FTabHeight);
    });
    UpdatePeerTabIndex();
}

void TPageControl::UpdatePeerTabIndex() const {
    UpdatePeer<TPageControlPeer>([&](TPageControlPeer& p) { p.SetTabIndex(GetTabIndex()); });
}

std::unique_ptr<TControlPeer> TPageControl::CreatePeer() {
    return WidgetSet().CreatePageControlPeer(*this);
}

void TPageControl::InitializePeer() {
    TWinControl::InitializePeer();
    // Changes made before the peer existed did not reach it, so a new peer is given the full state
    // here.
    TabsChanged();
}

} // namespace vcl
