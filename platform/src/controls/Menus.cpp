#include <vcl/Menus.h>

#include <algorithm>

namespace vcl {

PTypeInfo TypeInfoShortCut() {
    static const PTypeInfo info = MakeIntegerType("TShortCut", 0, 65535, otUWord);
    return info;
}

// clang-format off
VCL_PUBLISHED(TMenuItem,
    Property("Caption",  &TMenuItem::GetCaption,  &TMenuItem::SetCaption),
    Property("Checked",  &TMenuItem::GetChecked,  &TMenuItem::SetChecked).Default(false),
    Property("Enabled",  &TMenuItem::GetEnabled,  &TMenuItem::SetEnabled).Default(true),
    Property("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut).Type(TypeInfoShortCut()).Default(0),
    Property("Visible",  &TMenuItem::GetVisible,  &TMenuItem::SetVisible).Default(true),
    Event("OnClick",     &TMenuItem::FOnClick))
// clang-format on

// clang-format off
VCL_PUBLISHED(TMenu)
// clang-format on

// clang-format off
VCL_PUBLISHED(TPopupMenu,
    Property("Alignment", &TPopupMenu::GetAlignment, &TPopupMenu::SetAlignment).Default(paLeft),
    Property("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup).Default(true),
    Event("OnPopup",      &TPopupMenu::FOnPopup))
// clang-format on

VCL_REGISTER_CLASSES(TMenuItem, TPopupMenu)

// ---------------------------------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    for (TMenuItem* child : FItems) child->FParent = nullptr;
    FItems.clear();
    if (FParent != nullptr) FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) throw EListError("Menu index out of bounds (" + IntToStr(index) + ")");
    return FItems[static_cast<std::size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item == nullptr) return;
    if (index < 0 || index > Count()) throw EListError("Menu index out of bounds (" + IntToStr(index) + ")");
    for (const TMenuItem* p = this; p != nullptr; p = p->FParent)
        if (p == item) throw EInvalidOperation("A menu item cannot hold itself or one of its parents");
    if (item->FParent != nullptr)
        throw EInvalidOperation("Menu item " + item->GetName() + " is already in a menu");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FParent = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* root = this;
    while (root->FParent != nullptr) root = root->FParent;
    return root->FMenu;
}

void TMenuItem::Click() {
    FOnClick(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    for (TMenuItem* child : FItems)
        if (child->GetOwner() == root) proc(child);
}

TComponent* TMenuItem::GetParentComponent() const {
    if (FParent != nullptr && FParent->FMenu != nullptr) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* value) {
    if (FParent != nullptr) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(value))
        menu->GetItems()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(value))
        item->Add(this);
}

// ---------------------------------------------------------------------------------------------------
// TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    delete FItems;
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    FItems->GetChildren(proc, root);
}

// ---------------------------------------------------------------------------------------------------
// TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::Popup(Integer, Integer) {
    FOnPopup(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

} // namespace vcl
