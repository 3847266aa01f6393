// Actions: one command (its caption, enabled state, hint, check mark, short cut and what it does)
// shared by every menu item, button and control that names it in its Action property.
//
// A form file stores the actions as children of their list:
//
//     object ActionList1: TActionList
//       object FileOpen: TAction
//         Category = 'File'
//         Caption = '&Open...'
//         OnExecute = FileOpenExecute
//       end
//     end
//
// so actions are components owned by the form and held (not owned) by their list. A client (a control,
// a menu item) that is given an action takes the action's caption, enabled state, hint, check mark,
// visibility, short cut and image at once and whenever the action changes them; a click of the client
// executes the action unless the client has an OnClick of its own. A client stores in its form file only
// what differs from its action.
#pragma once

#include <algorithm>
#include <vector>

#include <vcl/Classes.h>

namespace vcl {

class TCustomActionList;
class TCustomImageList;
class TCustomAction;

// A key with its modifiers, 0 for none; held as an Integer in 0..65535.
using TShortCut = Integer;
// The integer type "TShortCut" (0..65535).
PTypeInfo TypeInfoShortCut();
// The integer type "TImageIndex" (an index into an image list, -1 for none; defined with the common
// controls, which name images too).
PTypeInfo TypeInfoImageIndex();

VCL_ENUM(THelpType, htKeyword, htContext)

// What a client of an action implements: take the action's attributes. The action calls it once when
// the client links itself and after every change of an attribute.
class TActionClient {
public:
    virtual ~TActionClient() = default;
    virtual void ActionChanged(TCustomAction& action) = 0;
};

// An action: what runs (OnExecute) and what decides whether it may (OnUpdate).
class TBasicAction : public TComponent {
    VCL_CLASS(TBasicAction, TComponent)
public:
    explicit TBasicAction(TComponent* AOwner);

    TNotifyEvent GetOnExecute() const { return FOnExecute; }
    void SetOnExecute(TNotifyEvent value);
    TNotifyEvent GetOnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(TNotifyEvent value) { FOnUpdate = value; }

    // Runs the action: its list's OnExecute may take it first; else OnExecute. True when someone
    // handled it.
    virtual bool Execute();
    // Asks OnUpdate (the list's first) to bring the action's state up to date. True when handled.
    virtual bool Update();

protected:
    TNotifyEvent FOnExecute;
    TNotifyEvent FOnUpdate;
};

// An action that lives in an action list.
class TContainedAction : public TBasicAction {
    VCL_CLASS(TContainedAction, TBasicAction)
public:
    explicit TContainedAction(TComponent* AOwner);
    // Leaves its list.
    ~TContainedAction() override;

    TCustomActionList* GetActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* value);
    const AnsiString& GetCategory() const { return FCategory; }
    void SetCategory(const AnsiString& value) { FCategory = value; }
    // The position in the list, -1 without one.
    int GetIndex() const;

    bool Execute() override;
    bool Update() override;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;

private:
    friend class TCustomActionList;
    TCustomActionList* FActionList = nullptr;
    AnsiString FCategory;
};

// An action with the attributes that its clients show.
class TCustomAction : public TContainedAction {
    VCL_CLASS(TCustomAction, TContainedAction)
public:
    explicit TCustomAction(TComponent* AOwner);
    // Lets go of its clients (they learn of it through their free notification).
    ~TCustomAction() override;

    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool value) { FAutoCheck = value; }
    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    // Checking an action of a GroupIndex above 0 unchecks the other actions of that group in its list.
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    Integer GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer value);
    Integer GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer value);
    const AnsiString& GetHelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const AnsiString& value) { FHelpKeyword = value; }
    THelpType GetHelpType() const { return FHelpType; }
    void SetHelpType(THelpType value) { FHelpType = value; }
    const AnsiString& GetHint() const { return FHint; }
    void SetHint(const AnsiString& value);
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    // The name of the image in a list that names its images; kept for form files.
    const AnsiString& GetImageName() const { return FImageName; }
    void SetImageName(const AnsiString& value) { FImageName = value; }
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    TNotifyEvent GetOnHint() const { return FOnHint; }
    void SetOnHint(TNotifyEvent value) { FOnHint = value; }

    // AutoCheck toggles Checked first.
    bool Execute() override;

    // The clients linked now, in the order they linked.
    const std::vector<TActionClient*>& Clients() const { return FClients; }
    // A client links itself when it is given the action (and learns the attributes at once), and
    // unlinks when it lets go of it or is destroyed.
    void RegisterClient(TActionClient* client);
    void UnRegisterClient(TActionClient* client);

protected:
    // Tells every client.
    void Changed();

    TNotifyEvent FOnHint;

private:
    bool FAutoCheck = false;
    AnsiString FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    Integer FGroupIndex = 0;
    Integer FHelpContext = 0;
    AnsiString FHelpKeyword;
    THelpType FHelpType = htKeyword;
    AnsiString FHint;
    Integer FImageIndex = -1;
    AnsiString FImageName;
    TShortCut FShortCut = 0;
    bool FVisible = true;
    std::vector<TActionClient*> FClients;
};

class TAction : public TCustomAction {
    VCL_CLASS(TAction, TCustomAction)
public:
    using TCustomAction::TCustomAction;
};

// (Action, Handled)
VCL_EVENT_TYPE(TActionEvent, TBasicAction*, bool&);

class TCustomActionList : public TComponent {
    VCL_CLASS(TCustomActionList, TComponent)
public:
    explicit TCustomActionList(TComponent* AOwner);
    // Lets go of its actions (their owner frees them).
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    // EListError when the index is outside 0..ActionCount-1.
    TContainedAction* Actions(int index) const;
    const std::vector<TContainedAction*>& ActionList() const { return FActions; }
    int IndexOf(const TContainedAction* action) const;

    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value);
    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }
    TActionEvent GetOnExecute() const { return FOnExecute; }
    void SetOnExecute(TActionEvent value) { FOnExecute = value; }
    TActionEvent GetOnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(TActionEvent value) { FOnUpdate = value; }

    // Fires OnExecute / OnUpdate for the action; true when the handler took it.
    virtual bool ExecuteAction(TBasicAction* action);
    virtual bool UpdateAction(TBasicAction* action);
    // Runs Update on every action of the list (what the platform does when the program is idle).
    void UpdateActions();

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    TNotifyEvent FOnChange;
    TActionEvent FOnExecute;
    TActionEvent FOnUpdate;

private:
    friend class TContainedAction;
    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
    VCL_CLASS(TActionList, TCustomActionList)
public:
    using TCustomActionList::TCustomActionList;
};

// The client's side of the link to an action: holds the action, registers and unregisters the client,
// and forgets the action when it is freed. A client keeps one of these and forwards its Notification.
class TActionLink {
public:
    TActionLink(TComponent& owner, TActionClient& client) : FOwner(owner), FClient(client) {}
    TActionLink(const TActionLink&) = delete;
    TActionLink& operator=(const TActionLink&) = delete;
    ~TActionLink() { Set(nullptr); }

    TBasicAction* Action() const { return FAction; }
    // The action as a TCustomAction, nil for a basic action or none.
    TCustomAction* Custom() const { return FCustom; }
    void Set(TBasicAction* action);
    // Call from the owner's Notification.
    void Removed(TComponent* component) {
        if (component != nullptr && component == FAction) {
            FAction = nullptr;
            FCustom = nullptr;
        }
    }
    // A click of the client: the action runs when the client has no handler of its own (or its handler
    // is the action's OnExecute). True when it ran.
    bool Click(const TNotifyEvent& onClick) const;

private:
    TComponent& FOwner;
    TActionClient& FClient;
    TBasicAction* FAction = nullptr;
    TCustomAction* FCustom = nullptr;
};

} // namespace vcl
