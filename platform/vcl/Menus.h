// Menus: the items a menu holds, the main menu that a form shows as its menu bar, and the popup menu
// that every control can name.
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
//
// Every change of an item (an attribute, a child added or removed) is reported to the menu that holds
// it, which tells its listeners (a widgetset's menu bar rebuilds from there). A caption of "-" makes a
// separator line.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <vcl/ActnList.h>
#include <vcl/Classes.h>
#include <vcl/Graphics.h>

namespace vcl {

class TMenu;
class TMenuItem;
class TPopupMenu;
class TCustomImageList;
class TBitmap;
class TControl;

namespace input {
// A person's choice of the item in its menu: the item must be enabled and visible, and so must every
// item above it (EInvalidOperation otherwise); then the item's Click.
void ChooseMenuItem(TMenuItem& item);
// A person's right click on the control at a screen position, or the context-menu key while it has the
// focus (without a position: the menu shows at the control's top left corner). The control must be
// showing (EInvalidOperation otherwise). The first control from it up through its parents that is
// enabled and names a popup menu with AutoPopup shows that menu (PopupComponent is that control, then
// Popup); a disabled control, or one without such a menu, leaves the click to its parent, as the
// platform's windows pass an unhandled context-menu message on. Nothing happens at design time.
// Returns the menu shown, nil when none.
TPopupMenu* ContextPopup(TControl& control, Integer x, Integer y);
TPopupMenu* ContextPopup(TControl& control);
} // namespace input

// A key as text ("Ctrl+S", "Shift+Del", "F5") and back; 0 and "" for none. A text that names no key
// gives 0.
AnsiString ShortCutToText(TShortCut shortCut);
TShortCut TextToShortCut(std::string_view text);

VCL_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak)

class TMenuItem : public TComponent, private TActionClient {
    VCL_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    // Leaves its parent and lets go of its children (their owner frees them).
    ~TMenuItem() override;

    // The action whose caption, check mark, enabled state, hint, image, short cut and visibility the
    // item shows, and which a click runs when the item has no OnClick of its own.
    TBasicAction* GetAction() const { return FActionLink.Action(); }
    void SetAction(TBasicAction* value);
    // A click toggles Checked first.
    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool value) { FAutoCheck = value; }
    // A picture beside the caption; the item owns it and SetBitmap copies.
    TBitmap* GetBitmap() const;
    void SetBitmap(TBitmap* value);
    TMenuBreak GetBreak() const { return FBreak; }
    void SetBreak(TMenuBreak value);
    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    // Checking a RadioItem unchecks the other radio items of its GroupIndex under the same parent.
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool value);
    // The item that a double click on its parent chooses; shown in bold.
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // 0..255.
    Integer GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer value);
    Integer GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer value) { FHelpContext = value; }
    const AnsiString& GetHint() const { return FHint; }
    void SetHint(const AnsiString& value);
    // An index into the menu's Images, -1 for none.
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    // The name of the image in a list that names its images; kept for form files.
    const AnsiString& GetImageName() const { return FImageName; }
    void SetImageName(const AnsiString& value) { FImageName = value; }
    bool GetRadioItem() const { return FRadioItem; }
    void SetRadioItem(bool value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    TNotifyEvent GetOnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = value; }

    // A caption of "-".
    bool IsLine() const { return FCaption == "-"; }

    // Stored rules: what an action supplies is stored only where the item differs from it.
    bool IsCaptionStored() const;
    bool IsCheckedStored() const;
    bool IsEnabledStored() const;
    bool IsHintStored() const;
    bool IsImageIndexStored() const;
    bool IsShortCutStored() const;
    bool IsVisibleStored() const;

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

    // What a choice of the item by the user does: AutoCheck toggles the mark; then OnClick, or the
    // action when the item has no handler of its own (or the action's).
    virtual void Click();

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    // Reports the change to the menu that holds the item.
    void Changed();

private:
    friend class TMenu;
    void ActionChanged(TCustomAction& action) override;
    void UncheckGroup();

    AnsiString FCaption;
    bool FAutoCheck = false;
    std::unique_ptr<TBitmap> FBitmap;
    TMenuBreak FBreak = mbNone;
    bool FChecked = false;
    bool FDefault = false;
    bool FEnabled = true;
    Integer FGroupIndex = 0;
    Integer FHelpContext = 0;
    AnsiString FHint;
    Integer FImageIndex = -1;
    AnsiString FImageName;
    bool FRadioItem = false;
    bool FVisible = true;
    TShortCut FShortCut = 0;
    TNotifyEvent FOnClick;
    TActionLink FActionLink{*this, *this};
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
    // The pictures that the items' ImageIndex names.
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value);
    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }

    // Listeners of every change of the menu's tree (a widgetset's menu bar): told after each change,
    // with the item that changed (nil for the menu itself). The id removes the listener again.
    using TMenuListener = std::function<void(TMenuItem* item)>;
    int AddListener(TMenuListener listener);
    void RemoveListener(int id);

    // The item of the tree whose ShortCut (or whose action's) is the key; nil when none.
    TMenuItem* FindItemByShortCut(TShortCut shortCut) const;

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    friend class TMenuItem;
    virtual void MenuChanged(TMenuItem* item);

    TNotifyEvent FOnChange;

private:
    TMenuItem* FItems;
    TCustomImageList* FImages = nullptr;
    std::vector<std::pair<int, TMenuListener>> FListeners;
    int FNextListener = 1;
};

// The menu bar of a form: the form names it in its Menu property.
class TMainMenu : public TMenu {
    VCL_CLASS(TMainMenu, TMenu)
public:
    explicit TMainMenu(TComponent* AOwner);

    // Kept for form files: merging the menus of child windows is not modelled.
    bool GetAutoMerge() const { return FAutoMerge; }
    void SetAutoMerge(bool value) { FAutoMerge = value; }

private:
    bool FAutoMerge = false;
};

// What a form's peer implements to show a main menu as its menu bar (a widgetset without one shows
// none): the form gives it the menu when it gets its peer and whenever Menu changes (nil: no bar).
class TMenuBarHost {
public:
    virtual ~TMenuBarHost() = default;
    virtual void SetMainMenu(TMainMenu* menu) = 0;
};

VCL_ENUM(TPopupAlignment, paLeft, paRight, paCenter)

// What a widgetset implements to show popup menus (one without it shows none): TPopupMenu::Popup hands
// it the menu after OnPopup. The widgetset builds the menu's items as its main menus do, shows them at
// the screen position (Alignment says which side of the menu x is) and returns without waiting; a
// person's choice goes to input::ChooseMenuItem. The menu may change or be freed while it shows: the
// widgetset then closes what it shows.
class TPopupMenuHost {
public:
    virtual ~TPopupMenuHost() = default;
    virtual void ShowPopupMenu(TPopupMenu& menu, Integer x, Integer y) = 0;
};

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

    // Shows the menu at a screen position: fires OnPopup, then hands the menu to the widgetset's
    // TPopupMenuHost (without one nothing is shown). Returns once the menu shows; the choice of an
    // item runs its Click later, as in a main menu.
    virtual void Popup(Integer x, Integer y);
    // Where the menu was shown last.
    TPoint GetPopupPoint() const { return FPopupPoint; }

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FAutoPopup = true;
    TPopupAlignment FAlignment = paLeft;
    TNotifyEvent FOnPopup;
    TComponent* FPopupComponent = nullptr;
    TPoint FPopupPoint{};
};

} // namespace vcl
