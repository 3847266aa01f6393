// The tool bar and its buttons.
#include <vcl/ActnList.h>
#include <vcl/ComCtrls.h>
#include <vcl/ComCtrlsPeers.h>
#include <vcl/ExtCtrls.h>

#include <algorithm>

#include "ComCtrlsImageRefs.h"

namespace vcl {

// The record is built on the first call and kept in a static, so later calls return the same
// pointer.
PTypeInfo TypeInfoEdgeBorders() {
    static const PTypeInfo info = MakeSetType("TEdgeBorders", TypeInfoOf<TEdgeBorder>());
    return info;
}

// clang-format off
// A button's height is the tool bar's, its width too unless it is a separator.
VCL_PUBLISHED(TToolButton,
    Publish("Height").Stored(false), Publish("Width").Stored(&TToolButton::IsWidthStored),
    Publish("Action"),
    Property("AllowAllUp",    &TToolButton::GetAllowAllUp,    &TToolButton::SetAllowAllUp).Default(false),
    Property("AutoSize",      &TToolButton::GetAutoSize,      &TToolButton::SetAutoSize).Default(false),
    Publish("Caption"),
    Property("Down",          &TToolButton::GetDown,          &TToolButton::SetDown).Default(false),
    Publish("DragCursor"), Publish("DragMode"),
    Property("DropdownMenu",  &TToolButton::GetDropdownMenu,  &TToolButton::SetDropdownMenu),
    Publish("Enabled"),
    Property("Grouped",       &TToolButton::GetGrouped,       &TToolButton::SetGrouped).Default(false),
    Property("ImageIndex",    &TToolButton::GetImageIndex,    &TToolButton::SetImageIndex)
                                                              .Type(TypeInfoImageIndex()).Default(-1)
                                                              .Stored(&TToolButton::IsImageIndexStored),
    Property("Indeterminate", &TToolButton::GetIndeterminate, &TToolButton::SetIndeterminate).Default(false),
    Property("Marked",        &TToolButton::GetMarked,        &TToolButton::SetMarked).Default(false),
    Property("MenuItem",      &TToolButton::GetMenuItem,      &TToolButton::SetMenuItem),
    Publish("ParentShowHint"), Publish("PopupMenu"),
    Property("Wrap",          &TToolButton::GetWrap,          &TToolButton::SetWrap).Default(false),
    Publish("ShowHint"),
    Property("Style",         &TToolButton::GetStyle,         &TToolButton::SetStyle).Default(tbsButton),
    Publish("Visible"),
    Publish("OnClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))

VCL_PUBLISHED(TToolBar,
    Publish("Align").Default(alTop),
    Property("AutoSize",       &TToolBar::GetAutoSize,       &TToolBar::SetAutoSize).Default(false),
    Property("BorderWidth",    &TToolBar::GetBorderWidth,    &TToolBar::SetBorderWidth)
                                                             .Type(TypeInfoBorderWidth()).Default(0),
    Property("ButtonHeight",   &TToolBar::GetButtonHeight,   &TToolBar::SetButtonHeight).Default(22),
    Property("ButtonWidth",    &TToolBar::GetButtonWidth,    &TToolBar::SetButtonWidth).Default(23),
    Publish("Caption"), Publish("Color"), Publish("Ctl3D"),
    Property("DisabledImages", &TToolBar::GetDisabledImages, &TToolBar::SetDisabledImages)
                                                             .Type(TypeInfoCustomImageList()),
    Publish("DragCursor"), Publish("DragMode"),
    Property("EdgeBorders",    &TToolBar::GetEdgeBorders,    &TToolBar::SetEdgeBorders)
                                                             .Type(TypeInfoEdgeBorders()).Default(TEdgeBorders{ebTop}),
    Property("EdgeInner",      &TToolBar::GetEdgeInner,      &TToolBar::SetEdgeInner).Default(esRaised),
    Property("EdgeOuter",      &TToolBar::GetEdgeOuter,      &TToolBar::SetEdgeOuter).Default(esLowered),
    Publish("Enabled"),
    Property("Flat",           &TToolBar::GetFlat,           &TToolBar::SetFlat).Default(false),
    Publish("Font"),
    Property("HotImages",      &TToolBar::GetHotImages,      &TToolBar::SetHotImages).Type(TypeInfoCustomImageList()),
    Property("Images",         &TToolBar::GetImages,         &TToolBar::SetImages).Type(TypeInfoCustomImageList()),
    Property("Indent",         &TToolBar::GetIndent,         &TToolBar::SetIndent).Default(0),
    Property("List",           &TToolBar::GetList,           &TToolBar::SetList).Default(false),
    Publish("ParentColor"), Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"),
    Property("ShowCaptions",   &TToolBar::GetShowCaptions,   &TToolBar::SetShowCaptions).Default(false),
    Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"),
    Property("Transparent",    &TToolBar::GetTransparent,    &TToolBar::SetTransparent).Default(false),
    Publish("Visible"),
    Property("Wrapable",       &TToolBar::GetWrapable,       &TToolBar::SetWrapable).Default(true),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnEnter"), Publish("OnExit"), Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"),
    Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TToolBar, TToolButton)

TShownImage ToolButtonImage(const TCustomImageList* images, const TCustomImageList* hot,
                            const TCustomImageList* disabled, Integer index, bool enabled, bool underMouse) {
    // Images decides whether there is a picture at all; the other two only stand in for it.
    auto has = [index](const TCustomImageList* list) { return PictureAt(list, index) != nullptr; };
    // Without a picture at this index in images the result is empty, even when hot or disabled has
    // one there.
    if (!has(images)) return {};
    // A disabled button takes its picture from disabled if there is one. Otherwise it shows the
    // normal picture with the last field true, which tells the two cases apart. With index 3 and a
    // disabled list of two pictures, the result is {images, 3, true}.
    if (!enabled)
        return has(disabled) ? TShownImage{disabled, index, false} : TShownImage{images, index, true};
    // Only an enabled button gets this far, so a disabled one under the mouse never shows its hot
    // picture.
    if (underMouse && has(hot)) return {hot, index, false};
    return {images, index, false};
}

namespace {
// The arrow of a drop-down button, beside its face.
constexpr Integer DropDownArrowWidth = 14;
// The width a button is given when its style changes to a separator's, outside of loading.
constexpr Integer SeparatorWidth = 8;
} // namespace

// ---------------------------------------------------------------------------------------------------
// TToolButton

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    // The same size as the published defaults of ButtonWidth and ButtonHeight. There is no parent
    // yet, so no bar is asked to lay itself out.
    SetBounds(0, 0, 23, 22);
}

// Derived from the parent on each call and null when the parent is no tool bar, so callers test
// the result before using it.
TToolBar* TToolButton::GetToolBar() const {
    return ObjectAs<TToolBar>(GetParent());
}

// The place in the order of Buttons(), which goes by position and not by when a button joined:
// moving a button can change its index. It is -1 outside a tool bar.
Integer TToolButton::GetIndex() const {
    TToolBar* bar = GetToolBar();
    if (bar == nullptr) return -1;
    const auto buttons = bar->Buttons();
    return static_cast<Integer>(std::find(buttons.begin(), buttons.end(), this) - buttons.begin());
}

// Coming down in a group releases the neighbours before the button's own peer hears of the change.
// Going up leaves the others alone.
void TToolButton::SetDown(bool value) {
    if (value == FDown) return;
    FDown = value;
    if (FDown && FGrouped) ReleaseGroup();
    UpdatePeerState();
}

// Releases the other buttons of this one's group. With grouped check buttons A, B, C, then a
// separator, then a grouped D, pressing B releases A and C; the separator ends the run, so D keeps
// its state.
void TToolButton::ReleaseGroup() {
    TToolBar* bar = GetToolBar();
    if (bar == nullptr) return;
    // A group is a run of adjacent grouped check buttons.
    const auto buttons = bar->Buttons();
    const auto self = std::find(buttons.begin(), buttons.end(), this);
    // The second walk below starts at self + 1, which would be out of range if self were the end.
    if (self == buttons.end()) return;
    // Both conditions count: a grouped button of another style ends the run just as an ungrouped
    // check button does.
    auto inGroup = [](const TToolButton* b) { return b->FGrouped && b->FStyle == tbsCheck; };
    // Writes the field directly, since a button going up has no group to release.
    auto release = [](TToolButton* b) {
        if (!b->FDown) return;
        b->FDown = false;
        b->UpdatePeerState();
    };
    // Looks at the element before the iterator, so the walk starts at the left neighbour and this
    // button itself is never released. The row does not matter: a run goes on across a line break.
    for (auto it = self; it != buttons.begin() && inGroup(*(it - 1)); --it) release(*(it - 1));
    for (auto it = self + 1; it != buttons.end() && inGroup(*it); ++it) release(*it);
}

// The free notification lets Notification clear the pointer when the menu is destroyed. The old
// menu is signed off before the new one is signed on, and null just clears the field.
void TToolButton::SetDropdownMenu(TPopupMenu* value) {
    if (value == FDropdownMenu) return;
    if (FDropdownMenu != nullptr) FDropdownMenu->RemoveFreeNotification(this);
    FDropdownMenu = value;
    if (FDropdownMenu != nullptr) FDropdownMenu->FreeNotification(this);
}

// Takes a free notification on the item as SetDropdownMenu does on its menu. Clearing the item
// leaves the caption as it was.
void TToolButton::SetMenuItem(TMenuItem* value) {
    if (value == FMenuItem) return;
    if (FMenuItem != nullptr) FMenuItem->RemoveFreeNotification(this);
    FMenuItem = value;
    if (FMenuItem != nullptr) {
        // While loading, the caption is left to the form file, and copying the item's here could
        // overwrite it.
        FMenuItem->FreeNotification(this);
        // The button shows what the item shows.
        if (!Is(csLoading)) SetCaption(FMenuItem->GetCaption());
    }
}

// The inherited call comes first and drops the references the base class holds. The caption taken
// from a menu item stays after the item has gone.
void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FDropdownMenu) FDropdownMenu = nullptr;
    if (AComponent == FMenuItem) FMenuItem = nullptr;
}

// A value set before the peer exists is not lost, as InitializePeer sends the field again.
void TToolButton::SetImageIndex(Integer value) {
    if (value == FImageIndex) return;
    FImageIndex = value;
    UpdatePeer<TToolButtonPeer>([&](TToolButtonPeer& p) { p.SetImageIndex(FImageIndex); });
}

// With checkDefaults, an index the button already has wins over the action's: 4 stays 4, and only
// -1 is replaced. Without it the action's index is taken in any case.
void TToolButton::ActionChange(TCustomAction& action, bool checkDefaults) {
    TGraphicControl::ActionChange(action, checkDefaults);
    if (!checkDefaults || FImageIndex == -1) SetImageIndex(action.GetImageIndex());
}

// With an action whose index is 2, a button showing 2 writes nothing to the form file and one
// showing 5 writes its own. Without a TCustomAction the index counts as stored, and the property's
// default decides.
bool TToolButton::IsImageIndexStored() const {
    const auto* action = ObjectAs<TCustomAction>(GetAction());
    return action == nullptr || action->GetImageIndex() != FImageIndex;
}

void TToolButton::SetIndeterminate(bool value) {
    if (value == FIndeterminate) return;
    FIndeterminate = value;
    UpdatePeerState();
}

void TToolButton::SetMarked(bool value) {
    if (value == FMarked) return;
    FMarked = value;
    UpdatePeerState();
}

// Asks IsWidthStored before and after the style changes, to notice the step from an ordinary
// button to one that keeps its own width. Such a button starts at 8 pixels; while a form is read,
// the width from the file is kept instead. The bar then lays out anew, since the style decides the
// width.
void TToolButton::SetStyle(TToolButtonStyle value) {
    if (value == FStyle) return;
    const bool wasSeparator = IsWidthStored();
    FStyle = value;
    if (IsWidthStored() && !wasSeparator && !Is(csLoading) && !Is(csReading)) SetWidth(SeparatorWidth);
    UpdatePeer<TToolButtonPeer>([&](TToolButtonPeer& p) { p.SetStyle(FStyle); });
    if (TToolBar* bar = GetToolBar()) bar->Realign();
}

// The break comes after this button: the next one starts a new row, whether or not the bar is
// Wrapable.
void TToolButton::SetWrap(bool value) {
    if (value == FWrap) return;
    FWrap = value;
    if (TToolBar* bar = GetToolBar()) bar->Realign();
}

// The bar is looked up after the inherited call, so it is the new parent that lays itself out.
void TToolButton::SetParent(TWinControl* AParent) {
    TGraphicControl::SetParent(AParent);
    if (TToolBar* bar = GetToolBar()) bar->Realign();
}

// A grouped check button that is up goes down and releases its neighbours. One that is down stays
// so without AllowAllUp, but the click is still delivered. Down changes before Click, so a handler
// sees the new state.
void TToolButton::UserClick() {
    if (FStyle == tbsCheck) {
        // A grouped button that is down stays down unless its group may be all up.
        if (!FDown || !FGrouped || FAllowAllUp) SetDown(!FDown);
    }
    Click();
}

// The bar raises FArranging around its own SetBounds, and those calls ask for no new layout. A
// change from elsewhere does: an ordinary button given a width of 40 gets the bar's ButtonWidth
// back.
void TToolButton::BoundsChanged() {
    TGraphicControl::BoundsChanged();
    // Moving a button by hand changes its place in the row: the bar places it anew.
    if (!FArranging)
        if (TToolBar* bar = GetToolBar()) bar->Realign();
}

void TToolButton::UpdatePeerState() const {
    UpdatePeer<TToolButtonPeer>([&](TToolButtonPeer& p) { p.SetDown(FDown); });
}

// Hands the bar's three lists to the peer. Without a bar the peer gets nulls, so it does not hold
// on to lists of a bar the button has left.
void TToolButton::UpdatePeerImages() const {
    const TToolBar* bar = GetToolBar();
    UpdatePeer<TToolButtonPeer>([&](TToolButtonPeer& p) {
        if (bar == nullptr)
            p.SetImageLists(nullptr, nullptr, nullptr);
        else
            p.SetImageLists(ImageListOf(bar->FImages), ImageListOf(bar->FHotImages),
                            ImageListOf(bar->FDisabledImages));
    });
}

std::unique_ptr<TControlPeer> TToolButton::CreatePeer() {
    return WidgetSet().CreateToolButtonPeer(*this);
}

// Brings a new peer up to the state gathered so far. The look belongs to the bar and is sent only
// if there is one; later changes arrive through TToolBar::LookChanged.
void TToolButton::InitializePeer() {
    TGraphicControl::InitializePeer();
    UpdatePeer<TToolButtonPeer>([&](TToolButtonPeer& p) {
        p.SetStyle(FStyle);
        p.SetDown(FDown);
        p.SetImageIndex(FImageIndex);
        if (TToolBar* bar = GetToolBar()) p.SetLook(bar->GetShowCaptions(), bar->GetList(), bar->GetFlat());
    });
    UpdatePeerImages();
}

// ---------------------------------------------------------------------------------------------------
// TToolBar

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
    // Size and alignment are set before there is a parent, so neither starts a layout outside the
    // bar.
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

// Collects the tool buttons among the children into a new list, passing over other controls. As
// the list is a copy, AlignControls can move buttons while walking it.
std::vector<TToolButton*> TToolBar::Buttons() const {
    std::vector<TToolButton*> buttons;
    for (TControl* c : ControlList())
        if (auto* b = ObjectAs<TToolButton>(c)) buttons.push_back(b);
    // Rows top to bottom, each left to right; equal places keep the order in which they joined.
    std::stable_sort(buttons.begin(), buttons.end(), [](const TToolButton* a, const TToolButton* b) {
        // Tops must be equal for two buttons to count as one row: a button at top 1 comes after
        // those at top 0, however far left it is.
        if (a->GetTop() != b->GetTop()) return a->GetTop() < b->GetTop();
        return a->GetLeft() < b->GetLeft();
    });
    return buttons;
}

// Places the buttons from left to right in rows of ButtonHeight. With a client width of 60, no
// border or indent, and buttons of 23 by 22, the first two go to x 0 and 23; the third would end
// at 69, so it goes to (0, 22).
void TToolBar::AlignControls(TRect& rect) {
    const Integer left = FBorderWidth + FIndent;
    const Integer right = GetClientWidth() - FBorderWidth;
    Integer x = left;
    Integer y = FBorderWidth;
    Integer bottom = y;
    for (TToolButton* b : Buttons()) {
        // A button that is not shown takes no room and keeps its old bounds.
        if (!b->IsDesignVisible()) continue;
        Integer width = FButtonWidth;
        // A separator keeps its own width; a drop-down button gets the arrow on top of the common
        // width, 23 + 14 = 37.
        if (b->IsWidthStored())
            width = b->GetWidth();
        else if (b->GetStyle() == tbsDropDown)
            width += DropDownArrowWidth;
        // The test x > left keeps a button wider than the bar at the start of its row; without it,
        // such a button would leave an empty row above itself.
        if (FWrapable && x > left && x + width > right) {
            x = left;
            y += FButtonHeight;
        }
        b->FArranging = true;
        b->SetBounds(x, y, width, FButtonHeight);
        b->FArranging = false;
        // Taken from the last button placed and not from y, so a Wrap on the last button adds no
        // empty row to the height.
        bottom = y + FButtonHeight;
        x += width;
        if (b->GetWrap()) {
            x = left;
            y += FButtonHeight;
        }
    }
    // The height follows the rows only where the alignment leaves it free; for the other
    // alignments the parent sets it. Two rows of 22 with a border of 0 give 44. The Realign that
    // SetHeight leads to returns at once, as this layout is still running.
    if (FAutoSize && (GetAlign() == alTop || GetAlign() == alBottom || GetAlign() == alNone))
        SetHeight(bottom + FBorderWidth);
    // Places the children that have an alignment, after the rows are done.
    TWinControl::AlignControls(rect);
}

void TToolBar::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    Realign();
}

// Clamped before the comparison, so -3 on a bar with no border is no change and starts no layout.
void TToolBar::SetBorderWidth(Integer value) {
    value = std::max<Integer>(value, 0);
    if (value == FBorderWidth) return;
    FBorderWidth = value;
    Realign();
}

// At least 1, so that each new row lies below the one before.
void TToolBar::SetButtonHeight(Integer value) {
    value = std::max<Integer>(value, 1);
    if (value == FButtonHeight) return;
    FButtonHeight = value;
    Realign();
}

// At least 1, so that x moves on with each ordinary button.
void TToolBar::SetButtonWidth(Integer value) {
    value = std::max<Integer>(value, 1);
    if (value == FButtonWidth) return;
    FButtonWidth = value;
    Realign();
}

// Shared by the three image setters; field is a reference to the member to change. If the helper
// reports no change, nothing is sent. The link is given all three lists each time, not just the
// new one.
void TToolBar::SetImageRef(TComponent*& field, TComponent* value) {
    if (!detail::SetImageReference(*this, field, value)) return;
    FImagesLink.Follow({FDisabledImages, FHotImages, FImages});
    ImagesChanged();
}

void TToolBar::ImagesChanged() const {
    for (TToolButton* b : Buttons()) b->UpdatePeerImages();
}

// The buttons get the image lists again once loading is over.
void TToolBar::Loaded() {
    TWinControl::Loaded();
    ImagesChanged();
}

void TToolBar::SetDisabledImages(TComponent* value) {
    SetImageRef(FDisabledImages, value);
}

void TToolBar::SetHotImages(TComponent* value) {
    SetImageRef(FHotImages, value);
}

void TToolBar::SetImages(TComponent* value) {
    SetImageRef(FImages, value);
}

// The helper gets the addresses of the fields so that it can clear the one that held the
// component. After that the link follows what is left, and the buttons drop the old list unless
// the bar itself is being destroyed.
void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (!detail::ForgetImageReference(AComponent, {&FDisabledImages, &FHotImages, &FImages})) return;
    FImagesLink.Follow({FDisabledImages, FHotImages, FImages});
    if (!Is(csDestroying)) ImagesChanged();
}

void TToolBar::SetEdgeBorders(TEdgeBorders value) {
    if (value == FEdgeBorders) return;
    FEdgeBorders = value;
    LookChanged();
}

void TToolBar::SetEdgeInner(TEdgeStyle value) {
    if (value == FEdgeInner) return;
    FEdgeInner = value;
    LookChanged();
}

void TToolBar::SetEdgeOuter(TEdgeStyle value) {
    if (value == FEdgeOuter) return;
    FEdgeOuter = value;
    LookChanged();
}

void TToolBar::SetFlat(bool value) {
    if (value == FFlat) return;
    FFlat = value;
    LookChanged();
}

// Shifts the start of every row, not just the first, since a wrapped row goes back to the same
// left edge.
void TToolBar::SetIndent(Integer value) {
    if (value == FIndent) return;
    FIndent = value;
    Realign();
}

void TToolBar::SetList(bool value) {
    if (value == FList) return;
    FList = value;
    LookChanged();
}

void TToolBar::SetShowCaptions(bool value) {
    if (value == FShowCaptions) return;
    FShowCaptions = value;
    LookChanged();
}

// When off, a new row starts only after a button whose own Wrap is set.
void TToolBar::SetWrapable(bool value) {
    if (value == FWrapable) return;
    FWrapable = value;
    Realign();
}

// Sends the whole look to the bar's peer and to those of its buttons, whichever part changed, and
// lays out last.
void TToolBar::LookChanged() {
    UpdatePeer<TToolBarPeer>([&](TToolBarPeer& p) {
        p.SetEdges(FEdgeBorders.Bits(), FEdgeInner, FEdgeOuter);
        p.SetFlat(FFlat);
    });
    for (TToolButton* b : Buttons())
        b->UpdatePeer<TToolButtonPeer>([&](TToolButtonPeer& p) { p.SetLook(FShowCaptions, FList, FFlat); });
    Realign();
}

std::unique_ptr<TControlPeer> TToolBar::CreatePeer() {
    return WidgetSet().CreateToolBarPeer(*this);
}

// Only the bar's own part is sent here; each button fetches its look in its own InitializePeer.
void TToolBar::InitializePeer() {
    TWinControl::InitializePeer();
    UpdatePeer<TToolBarPeer>([&](TToolBarPeer& p) {
        p.SetEdges(FEdgeBorders.Bits(), FEdgeInner, FEdgeOuter);
        p.SetFlat(FFlat);
    });
}

} // namespace vcl
