#include <vcl/Controls.h>
#include <vcl/Filer.h>
#include <vcl/ImgList.h>
#include <vcl/Input.h>
#include <vcl/Menus.h>
#include <vcl/Pictures.h>
#include <vcl/WidgetSet.h>

#include <algorithm>
#include <array>

namespace vcl {

PTypeInfo TypeInfoShortCut() {
    static const PTypeInfo info = MakeIntegerType("TShortCut", 0, 65535, otUWord);
    return info;
}

namespace {
// The range is the one SetGroupIndex clamps to.
PTypeInfo TypeInfoGroupIndex() {
    static const PTypeInfo info = MakeIntegerType("Byte", 0, 255, otUByte);
    return info;
}
} // namespace

// clang-format off
VCL_PUBLISHED(TMenuItem,
    Property("Action",      &TMenuItem::GetAction,      &TMenuItem::SetAction),
    Property("AutoCheck",   &TMenuItem::GetAutoCheck,   &TMenuItem::SetAutoCheck).Default(false),
    Property("Bitmap",      &TMenuItem::GetBitmap,      &TMenuItem::SetBitmap),
    Property("Break",       &TMenuItem::GetBreak,       &TMenuItem::SetBreak).Default(mbNone),
    Property("Caption",     &TMenuItem::GetCaption,     &TMenuItem::SetCaption).Stored(&TMenuItem::IsCaptionStored),
    Property("Checked",     &TMenuItem::GetChecked,     &TMenuItem::SetChecked).Default(false)
                                                        .Stored(&TMenuItem::IsCheckedStored),
    Property("Default",     &TMenuItem::GetDefault,     &TMenuItem::SetDefault).Default(false),
    Property("Enabled",     &TMenuItem::GetEnabled,     &TMenuItem::SetEnabled).Default(true)
                                                        .Stored(&TMenuItem::IsEnabledStored),
    Property("GroupIndex",  &TMenuItem::GetGroupIndex,  &TMenuItem::SetGroupIndex).Type(TypeInfoGroupIndex()).Default(0),
    Property("HelpContext", &TMenuItem::GetHelpContext, &TMenuItem::SetHelpContext).Type(TypeInfoHelpContext()).Default(0),
    Property("Hint",        &TMenuItem::GetHint,        &TMenuItem::SetHint).Stored(&TMenuItem::IsHintStored),
    Property("ImageIndex",  &TMenuItem::GetImageIndex,  &TMenuItem::SetImageIndex).Type(TypeInfoImageIndex()).Default(-1)
                                                        .Stored(&TMenuItem::IsImageIndexStored),
    Property("ImageName",   &TMenuItem::GetImageName,   &TMenuItem::SetImageName),
    Property("RadioItem",   &TMenuItem::GetRadioItem,   &TMenuItem::SetRadioItem).Default(false),
    Property("ShortCut",    &TMenuItem::GetShortCut,    &TMenuItem::SetShortCut).Type(TypeInfoShortCut()).Default(0)
                                                        .Stored(&TMenuItem::IsShortCutStored),
    Property("Visible",     &TMenuItem::GetVisible,     &TMenuItem::SetVisible).Default(true)
                                                        .Stored(&TMenuItem::IsVisibleStored),
    Event("OnClick",        &TMenuItem::FOnClick))

VCL_PUBLISHED(TMenu,
    Property("Images", &TMenu::GetImages, &TMenu::SetImages).Public(),
    Event("OnChange",  &TMenu::FOnChange).Public())

VCL_PUBLISHED(TMainMenu,
    Property("AutoMerge", &TMainMenu::GetAutoMerge, &TMainMenu::SetAutoMerge).Default(false),
    Publish("Images"), Publish("OnChange"))
// clang-format on

// clang-format off
VCL_PUBLISHED(TPopupMenu,
    Property("Alignment", &TPopupMenu::GetAlignment, &TPopupMenu::SetAlignment).Default(paLeft),
    Property("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup).Default(true),
    Publish("Images"), Publish("OnChange"),
    Event("OnPopup",      &TPopupMenu::FOnPopup))
// clang-format on

VCL_REGISTER_CLASSES(TMenuItem, TMainMenu, TPopupMenu)

// ---------------------------------------------------------------------------------------------------
// Short cuts: the key's code in the low byte, Shift, Ctrl and Alt in the top bits.

namespace {

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

struct TKeyName {
    Word Key;
    const char* Name;
};
// Names for keys that are not letters, digits or function keys. They are read in both directions,
// so each must be unique even when case is ignored. The plus in "Num +" does no harm, as
// TextToShortCut strips nothing but the three modifier prefixes.
constexpr std::array<TKeyName, 17> KeyNames{{
    {VK_BACK, "BkSp"},
    {VK_TAB, "Tab"},
    {VK_RETURN, "Enter"},
    {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},
    {VK_NEXT, "PgDn"},
    {VK_END, "End"},
    {VK_HOME, "Home"},
    {VK_LEFT, "Left"},
    {VK_UP, "Up"},
    {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},
    {VK_INSERT, "Ins"},
    {VK_DELETE, "Del"},
    {0x6B, "Num +"},
    {0x6D, "Num -"},
}};

// An empty result means the key has no name; both conversions below rely on that.
AnsiString KeyText(Word key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return AnsiString(1, static_cast<char>(key));
    // Covers F1 to F12: VK_F1 is 0x70, so 0x7B gives 123 - 112 + 1 = 12, "F12".
    if (key >= VK_F1 && key < VK_F1 + 12) return "F" + IntToStr(key - VK_F1 + 1);
    for (const auto& k : KeyNames)
        if (k.Key == key) return k.Name;
    return {};
}

} // namespace

// The modifiers come out in a fixed order: 0x6053 has the Shift and Ctrl bits and the key 0x53,
// and gives "Shift+Ctrl+S". A key without a name gives an empty text, even when modifiers are set.
AnsiString ShortCutToText(TShortCut shortCut) {
    const AnsiString key = KeyText(static_cast<Word>(shortCut & 0xFF));
    if (key.empty()) return {};
    AnsiString text;
    if (shortCut & scShift) text += "Shift+";
    if (shortCut & scCtrl) text += "Ctrl+";
    if (shortCut & scAlt) text += "Alt+";
    return text + key;
}

// The reverse of ShortCutToText, but more lenient: case is ignored and the modifiers may come in
// any order. A text whose key is not known gives 0, and modifiers already read are dropped with
// it.
TShortCut TextToShortCut(std::string_view text) {
    TShortCut mods = 0;
    for (;;) {
        auto take = [&](std::string_view prefix, TShortCut bit) {
            // A prefix is taken only if something follows it, so a bare "Ctrl+" stays whole,
            // matches no key and gives 0.
            if (text.size() <= prefix.size() || !SameText(text.substr(0, prefix.size()), prefix))
                return false;
            mods |= bit;
            text.remove_prefix(prefix.size());
            return true;
        };
        // Each round strips one prefix, and the loop ends when none of the three fits.
        if (!take("Shift+", scShift) && !take("Ctrl+", scCtrl) && !take("Alt+", scAlt)) break;
    }
    // Searching through KeyText keeps the two directions in agreement. For "ctrl+f5" the modifiers
    // are 0x4000 and "f5" matches 0x74, so the result is 0x4074.
    for (Word key = 1; key < 0x100; ++key)
        if (const AnsiString name = KeyText(key); !name.empty() && SameText(name, text)) return mods | key;
    return 0;
}

namespace input {

// Chooses an item as a user could: the item and each item above it must be enabled and visible, or
// it throws before anything is clicked. The walk stops at the item without a parent, so the menu's
// hidden root is not tested.
void ChooseMenuItem(TMenuItem& item) {
    for (const TMenuItem* i = &item; i != nullptr && i->GetParentItem() != nullptr; i = i->GetParentItem())
        if (!i->GetEnabled() || !i->GetVisible())
            throw EInvalidOperation("Cannot choose " +
                                    (item.GetName().empty() ? item.GetCaption() : item.GetName()) +
                                    ": it is disabled or invisible");
    item.Click();
}

// Opens the menu of the nearest control, going up from the given one, that is enabled and has a
// menu with AutoPopup. A disabled control or one without such a menu is passed over and its parent
// is tried. Returns null when none is found or a designer is involved; a control that is not
// showing is an error.
TPopupMenu* ContextPopup(TControl& control, Integer x, Integer y) {
    // A designer shows controls that are hidden at run time; a right click there is the designer's.
    if (control.Is(csDesigning)) return nullptr;
    if (!control.IsShowing())
        throw EInvalidOperation(
            "Cannot open the context menu of " +
            (control.GetName().empty() ? AnsiString(control.ClassName()) : control.GetName()) +
            ": it is invisible");
    for (TControl* c = &control; c != nullptr; c = c->GetParent()) {
        if (c->Is(csDesigning)) return nullptr;
        if (!c->GetEnabled()) continue;
        TPopupMenu* menu = c->GetPopupMenu();
        if (menu == nullptr || !menu->GetAutoPopup()) continue;
        // Set before Popup, so that an OnPopup handler can already see which control the menu was
        // opened for. That is the control holding the menu, which may be a parent of the one
        // clicked.
        menu->SetPopupComponent(c);
        menu->Popup(x, y);
        return menu;
    }
    return nullptr;
}

TPopupMenu* ContextPopup(TControl& control) {
    // The control's top left corner on the screen, as far as the model knows it: the top control's
    // position is its place on the screen; frames and menu bars are the widgetset's.
    const TPoint at = control.PositionIn(nullptr);
    return ContextPopup(control, at.X, at.Y);
}

} // namespace input

// ---------------------------------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FBitmap(std::make_unique<TBitmap>()) {}

// The children are detached, not deleted. Their parent pointers must be cleared, or a child
// destroyed later would call Remove on an item that is gone. Leaving the own parent comes last and
// reports the change to the menu there.
TMenuItem::~TMenuItem() {
    FActionLink.Set(nullptr);
    for (TMenuItem* child : FItems) child->FParent = nullptr;
    FItems.clear();
    if (FParent != nullptr) FParent->Remove(this);
}

void TMenuItem::Changed() {
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged(this);
}

void TMenuItem::SetAction(TBasicAction* value) {
    FActionLink.Set(value);
    Changed();
}

// Copies the action's values straight into the fields rather than through the setters, so the menu
// hears of one change and not of nine. While loading, a caption "Open" from the file stays even if
// the action says "Open file", whereas an empty one is filled in.
void TMenuItem::ActionChanged(TCustomAction& action) {
    // Read from a form file, the item keeps what the file gave it: only what it left at its defaults
    // comes from the action.
    const bool defaultsOnly = Is(csLoading);
    if (!defaultsOnly || FCaption.empty()) FCaption = action.GetCaption();
    if (!defaultsOnly || !FChecked) FChecked = action.GetChecked();
    // Enabled and Visible default to true, so while loading true counts as not given, and a false
    // from the file is kept.
    if (!defaultsOnly || FEnabled) FEnabled = action.GetEnabled();
    if (!defaultsOnly || FHint.empty()) FHint = action.GetHint();
    if (!defaultsOnly || FImageIndex == -1) FImageIndex = action.GetImageIndex();
    if (!defaultsOnly || FShortCut == 0) FShortCut = action.GetShortCut();
    if (!defaultsOnly || FVisible) FVisible = action.GetVisible();
    if (!defaultsOnly || !FAutoCheck) FAutoCheck = action.GetAutoCheck();
    if (!defaultsOnly || FGroupIndex == 0) FGroupIndex = action.GetGroupIndex();
    Changed();
}

TBitmap* TMenuItem::GetBitmap() const {
    return FBitmap.get();
}

// Copies the picture into the item's own bitmap; the caller keeps the one passed in. There is no
// test for an equal value, so every assignment reports a change.
void TMenuItem::SetBitmap(TBitmap* value) {
    GetBitmap()->Assign(value);
    Changed();
}

void TMenuItem::SetBreak(TMenuBreak value) {
    if (value == FBreak) return;
    FBreak = value;
    Changed();
}

void TMenuItem::SetCaption(const AnsiString& value) {
    if (value == FCaption) return;
    FCaption = value;
    Changed();
}

// Keeps at most one radio item checked among siblings with the same GroupIndex, and this item
// wins. It is called after each setter that can break the rule and after insertion, and does
// nothing for an item that is unchecked, not a radio item or without a parent. Each sibling it
// unchecks reports its own change.
void TMenuItem::UncheckGroup() {
    if (!FRadioItem || !FChecked || FParent == nullptr) return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex &&
            sibling->FChecked) {
            sibling->FChecked = false;
            sibling->Changed();
        }
}

void TMenuItem::SetChecked(bool value) {
    if (value == FChecked) return;
    // The new state must be in place first, as UncheckGroup acts only for a checked item.
    FChecked = value;
    UncheckGroup();
    Changed();
}

void TMenuItem::SetDefault(bool value) {
    if (value == FDefault) return;
    FDefault = value;
    Changed();
}

void TMenuItem::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    Changed();
}

void TMenuItem::SetGroupIndex(Integer value) {
    // Clamped before the comparison, so 300 on an item already at 255 changes nothing and tells
    // nobody.
    value = std::clamp<Integer>(value, 0, 255);
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    UncheckGroup();
    Changed();
}

void TMenuItem::SetHint(const AnsiString& value) {
    if (value == FHint) return;
    FHint = value;
    Changed();
}

void TMenuItem::SetImageIndex(Integer value) {
    if (value == FImageIndex) return;
    FImageIndex = value;
    Changed();
}

void TMenuItem::SetRadioItem(bool value) {
    if (value == FRadioItem) return;
    FRadioItem = value;
    UncheckGroup();
    Changed();
}

void TMenuItem::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut value) {
    if (value == FShortCut) return;
    FShortCut = value;
    Changed();
}

// This and the six tests below keep a value out of the form file while it equals the action's,
// since ActionChanged can supply it again on loading. Without a custom action the value is always
// a candidate for storing.
bool TMenuItem::IsCaptionStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetCaption() != FCaption;
}
bool TMenuItem::IsCheckedStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetChecked() != FChecked;
}
bool TMenuItem::IsEnabledStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetEnabled() != FEnabled;
}
bool TMenuItem::IsHintStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetHint() != FHint;
}
bool TMenuItem::IsImageIndexStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetImageIndex() != FImageIndex;
}
bool TMenuItem::IsShortCutStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetShortCut() != FShortCut;
}
bool TMenuItem::IsVisibleStored() const {
    const TCustomAction* a = FActionLink.Custom();
    return a == nullptr || a->GetVisible() != FVisible;
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Passed on so that the link can let go of an action that is being removed.
    if (Operation == opRemove) FActionLink.Removed(AComponent);
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) throw EListError("Menu index out of bounds (" + IntToStr(index) + ")");
    return FItems[static_cast<std::size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

// Index Count() appends, and a null item is ignored. All checks come before the list is touched,
// so a refused item leaves both menus as they were.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item == nullptr) return;
    if (index < 0 || index > Count()) throw EListError("Menu index out of bounds (" + IntToStr(index) + ")");
    // A ring of parents would make the climb in GetParentMenu endless.
    for (const TMenuItem* p = this; p != nullptr; p = p->FParent)
        if (p == item) throw EInvalidOperation("A menu item cannot hold itself or one of its parents");
    // An item has a single parent pointer, so it must be removed from its old parent before it is
    // added elsewhere.
    if (item->FParent != nullptr)
        throw EInvalidOperation("Menu item " + item->GetName() + " is already in a menu");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    // Needs FParent to be set. A checked radio item that comes in unchecks the one of its group
    // already there.
    item->UncheckGroup();
    Changed();
}

// Takes the item out without deleting it; an item that is not a child here is ignored. The change
// is reported from this item, because the removed one no longer leads to the menu.
void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FParent = nullptr;
    Changed();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// FMenu is read from the topmost item, where the menu's constructor puts it. A tree that is not in
// a menu gives null.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* root = this;
    while (root->FParent != nullptr) root = root->FParent;
    return root->FMenu;
}

// Checks first and runs the handler after, so OnClick sees the new state when the item applies its
// own AutoCheck.
void TMenuItem::Click() {
    // An action's AutoCheck is the action's to apply (it runs on Execute).
    const bool viaAction =
        FActionLink.Action() != nullptr && (!FOnClick || FOnClick == FActionLink.Action()->GetOnExecute());
    // If the action runs and has AutoCheck as well, the item leaves the toggling to it; otherwise
    // one click would flip the state twice. With an OnClick of its own that differs from the
    // action's OnExecute, the item toggles itself.
    if (FAutoCheck && !(viaAction && FActionLink.Custom() != nullptr && FActionLink.Custom()->GetAutoCheck()))
        SetChecked(!FChecked);
    // The item's own event is fired only when the link did not handle the click.
    if (!FActionLink.Click(FOnClick)) FOnClick(this);
}

// Only children owned by root are passed on, so items that belong to another owner are left out.
void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    for (TMenuItem* child : FItems)
        if (child->GetOwner() == root) proc(child);
}

// Items at the top level name the menu as their parent, not the hidden root, which stays internal.
// SetParentComponent makes the same translation the other way.
TComponent* TMenuItem::GetParentComponent() const {
    if (FParent != nullptr && FParent->FMenu != nullptr) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* value) {
    // Must come first, as Insert refuses an item that still has a parent. If value is neither a
    // menu nor an item, the item stays detached.
    if (FParent != nullptr) FParent->Remove(this);
    if (auto* menu = ObjectAs<TMenu>(value))
        menu->GetItems()->Add(this);
    else if (auto* item = ObjectAs<TMenuItem>(value))
        item->Add(this);
}

// ---------------------------------------------------------------------------------------------------
// TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
    // The link back is what lets GetParentMenu find this menu from any depth. The root has no
    // owner, so the destructor deletes it.
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    // Cleared first, so that no listener is called while the items are taken down.
    FListeners.clear();
    delete FItems;
}

void TMenu::SetImages(TCustomImageList* value) {
    if (value == FImages) return;
    // The old list no longer needs to announce its end here and the new one does, so that
    // Notification can clear FImages before it dangles.
    if (FImages != nullptr) FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages != nullptr) FImages->FreeNotification(this);
    MenuChanged(nullptr);
}

// Returns the id to hand to RemoveListener. Ids count upwards and are not given out again on
// removal, so an old id does not hit a newer listener.
int TMenu::AddListener(TMenuListener listener) {
    const int id = FNextListener++;
    FListeners.emplace_back(id, std::move(listener));
    return id;
}

void TMenu::RemoveListener(int id) {
    FListeners.erase(
        std::remove_if(FListeners.begin(), FListeners.end(), [id](const auto& l) { return l.first == id; }),
        FListeners.end());
}

// A null item means that the menu as a whole changed, as with its images. The listeners run before
// OnChange. Since the round works on a copy, a listener added during it waits for the next change.
// Nothing is reported once destruction has begun.
void TMenu::MenuChanged(TMenuItem* item) {
    if (Is(csDestroying)) return;
    const auto listeners = FListeners; // a listener may remove itself
    for (const auto& l : listeners) l.second(item);
    FOnChange(this);
}

namespace {
// Searches depth first: each item is tested before its submenu, and the submenu before the next
// sibling, so the first match in menu order wins. Enabled and Visible play no part.
TMenuItem* FindShortCut(const TMenuItem& parent, TShortCut shortCut) {
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (item->GetShortCut() == shortCut) return item;
        if (TMenuItem* found = FindShortCut(*item, shortCut)) return found;
    }
    return nullptr;
}
} // namespace

TMenuItem* TMenu::FindItemByShortCut(TShortCut shortCut) const {
    // 0 stands for no short cut; without this test it would match the first item that has none.
    return shortCut == 0 ? nullptr : FindShortCut(*FItems, shortCut);
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    // Passes on the root's children without the root itself, which is created by the menu and not
    // read from a file.
    FItems->GetChildren(proc, root);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The null test matters when no images are set, as a null component would otherwise match.
    if (Operation == opRemove && AComponent != nullptr && AComponent == FImages) {
        FImages = nullptr;
        MenuChanged(nullptr);
    }
}

// ---------------------------------------------------------------------------------------------------
// TMainMenu

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

// ---------------------------------------------------------------------------------------------------
// TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

// Opens the menu at x, y after OnPopup has run. A widgetset that is no TPopupMenuHost shows
// nothing, though the point is still recorded and the event still fires.
void TPopupMenu::Popup(Integer x, Integer y) {
    FPopupPoint = Point(x, y);
    // OnPopup may still change the items (enable, check, hide them): the widgetset builds them after.
    const input::detail::TFreeWatch watch(*this);
    FOnPopup(this);
    // The handler may have freed this menu, so no member may be touched before this test.
    if (watch.Gone()) return;
    if (auto* host = dynamic_cast<TPopupMenuHost*>(&WidgetSet())) host->ShowPopupMenu(*this, x, y);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    // Forgets the control the menu was last opened for when it is removed, so that the pointer
    // does not outlive it.
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

} // namespace vcl
