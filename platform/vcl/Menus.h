// Menus: the items a popup menu holds, and the popup menu that every control can name.
//
// A form file stores the items as the menu's children:
//
//     object PopupMenu1: TPopupMenu
//       object Copy1: TMenuItem
//         Caption = '&Copy'
//       end
//     end
//
// so items are components owned by the form, held (not owned) by their parent item or menu.
#pragma once

#include <vector>

#include <vcl/Classes.h>

namespace vcl {

class TMenu;

// A key with its modifiers, 0 for none; held as an Integer in 0..65535.
using TShortCut = Integer;
// The integer type "TShortCut" (0..65535).
PTypeInfo TypeInfoShortCut();

class TMenuItem : public TComponent {
    VCL_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    // Leaves its parent and lets go of its children (their owner frees them).
    ~TMenuItem() override;

    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value) { FCaption = value; }
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value) { FShortCut = value; }
    TNotifyEvent GetOnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = value; }

    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError when the index is outside 0..Count-1.
    TMenuItem* Items(int index) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* GetParentItem() const { return FParent; }
    // The menu whose tree holds this item, nil when none.
    TMenu* GetParentMenu() const;

    // What a choice of the item by the user does: fires OnClick.
    virtual void Click();

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;

private:
    friend class TMenu;
    AnsiString FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    TShortCut FShortCut = 0;
    TNotifyEvent FOnClick;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr; // set on the root item of a menu
    std::vector<TMenuItem*> FItems;
};

class TMenu : public TComponent {
    VCL_CLASS(TMenu, TComponent)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The invisible root item whose children are the menu's items; owned by the menu.
    TMenuItem* GetItems() const { return FItems; }

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

private:
    TMenuItem* FItems;
};

VCL_ENUM(TPopupAlignment, paLeft, paRight, paCenter)

class TPopupMenu : public TMenu {
    VCL_CLASS(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(TComponent* AOwner);

    bool GetAutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool value) { FAutoPopup = value; }
    TPopupAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment value) { FAlignment = value; }
    TNotifyEvent GetOnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent value) { FOnPopup = value; }
    // The component that showed the menu last (the control whose PopupMenu it is).
    TComponent* GetPopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* value) { FPopupComponent = value; }

    // Shows the menu at a screen position: fires OnPopup. Without a widgetset menu nothing is shown.
    virtual void Popup(Integer x, Integer y);

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FAutoPopup = true;
    TPopupAlignment FAlignment = paLeft;
    TNotifyEvent FOnPopup;
    TComponent* FPopupComponent = nullptr;
};

} // namespace vcl
