// Actions and action lists.
#include <vcl/ActnList.h>
#include <vcl/Controls.h>
#include <vcl/ImgList.h>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TBasicAction,
    Event("OnExecute", &TBasicAction::FOnExecute).Public(),
    Event("OnUpdate",  &TBasicAction::FOnUpdate).Public())

VCL_PUBLISHED(TContainedAction,
    Property("Category", &TContainedAction::GetCategory, &TContainedAction::SetCategory))

VCL_PUBLISHED(TCustomAction,
    Property("AutoCheck",   &TCustomAction::GetAutoCheck,   &TCustomAction::SetAutoCheck).Default(false).Public(),
    Property("Caption",     &TCustomAction::GetCaption,     &TCustomAction::SetCaption).Public(),
    Property("Checked",     &TCustomAction::GetChecked,     &TCustomAction::SetChecked).Default(false).Public(),
    Property("Enabled",     &TCustomAction::GetEnabled,     &TCustomAction::SetEnabled).Default(true).Public(),
    Property("GroupIndex",  &TCustomAction::GetGroupIndex,  &TCustomAction::SetGroupIndex).Default(0).Public(),
    Property("HelpContext", &TCustomAction::GetHelpContext, &TCustomAction::SetHelpContext)
                                                            .Type(TypeInfoHelpContext()).Default(0).Public(),
    Property("HelpKeyword", &TCustomAction::GetHelpKeyword, &TCustomAction::SetHelpKeyword).Public(),
    Property("HelpType",    &TCustomAction::GetHelpType,    &TCustomAction::SetHelpType).Default(htKeyword).Public(),
    Property("Hint",        &TCustomAction::GetHint,        &TCustomAction::SetHint).Public(),
    Property("ImageIndex",  &TCustomAction::GetImageIndex,  &TCustomAction::SetImageIndex)
                                                            .Type(TypeInfoImageIndex()).Default(-1).Public(),
    Property("ImageName",   &TCustomAction::GetImageName,   &TCustomAction::SetImageName).Public(),
    Property("ShortCut",    &TCustomAction::GetShortCut,    &TCustomAction::SetShortCut)
                                                            .Type(TypeInfoShortCut()).Default(0).Public(),
    Property("Visible",     &TCustomAction::GetVisible,     &TCustomAction::SetVisible).Default(true).Public(),
    Event("OnHint",         &TCustomAction::FOnHint).Public())

VCL_PUBLISHED(TAction,
    Publish("AutoCheck"), Publish("Caption"), Publish("Checked"), Publish("Enabled"), Publish("GroupIndex"),
    Publish("HelpContext"), Publish("HelpKeyword"), Publish("HelpType"), Publish("Hint"), Publish("ImageIndex"),
    Publish("ImageName"), Publish("ShortCut"), Publish("Visible"),
    Publish("OnExecute"), Publish("OnHint"), Publish("OnUpdate"))

VCL_PUBLISHED(TCustomActionList,
    Property("Images",  &TCustomActionList::GetImages, &TCustomActionList::SetImages).Public(),
    Event("OnChange",   &TCustomActionList::FOnChange).Public(),
    Event("OnExecute",  &TCustomActionList::FOnExecute).Public(),
    Event("OnUpdate",   &TCustomActionList::FOnUpdate).Public())

VCL_PUBLISHED(TActionList,
    Publish("Images"), Publish("OnChange"), Publish("OnExecute"), Publish("OnUpdate"))
// clang-format on

VCL_REGISTER_CLASSES(TAction, TActionList)

// ---------------------------------------------------------------------------------------------------
// TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

void TBasicAction::SetOnExecute(TNotifyEvent value) {
    FOnExecute = value;
}

// The result tells whether a handler was there to call, not what it did.
bool TBasicAction::Execute() {
    if (!FOnExecute) return false;
    FOnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!FOnUpdate) return false;
    FOnUpdate(this);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// TContainedAction

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

// Leaves the list while the action still exists, so the list keeps no pointer to a freed action.
// The list's OnChange fires from here as well.
TContainedAction::~TContainedAction() {
    SetActionList(nullptr);
}

// Keeps both sides of the link in step: the action's FActionList and the list's FActions. Moving
// from one list to another fires OnChange on each, the old one first. At that first event the
// action is already out of the old FActions, though FActionList is not yet changed.
void TContainedAction::SetActionList(TCustomActionList* value) {
    if (value == FActionList) return;
    if (FActionList != nullptr) {
        auto& list = FActionList->FActions;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        FActionList->FOnChange(FActionList);
    }
    FActionList = value;
    if (FActionList != nullptr) {
        FActionList->FActions.push_back(this);
        FActionList->FOnChange(FActionList);
    }
}

// Gives -1 for an action without a list. The position is searched for on each call, so it follows
// removals of earlier actions.
int TContainedAction::GetIndex() const {
    return FActionList == nullptr ? -1 : FActionList->IndexOf(this);
}

// The list is asked first. When its OnExecute sets handled, the action's own OnExecute does not
// run; otherwise the action's handler decides the result. Update follows the same order with
// OnUpdate.
bool TContainedAction::Execute() {
    if (FActionList != nullptr && FActionList->ExecuteAction(this)) return true;
    return TBasicAction::Execute();
}

bool TContainedAction::Update() {
    if (FActionList != nullptr && FActionList->UpdateAction(this)) return true;
    return TBasicAction::Update();
}

TComponent* TContainedAction::GetParentComponent() const {
    return FActionList;
}

// A parent that is no action list is ignored and the action stays in the list it has.
void TContainedAction::SetParentComponent(TComponent* value) {
    if (auto* list = ObjectAs<TCustomActionList>(value)) SetActionList(list);
}

// ---------------------------------------------------------------------------------------------------
// TCustomAction

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

// Clients are not owned: the pointers are dropped and no client is told.
TCustomAction::~TCustomAction() {
    FClients.clear();
}

void TCustomAction::Changed() {
    // A client may unlink itself while it takes the change.
    const std::vector<TActionClient*> clients = FClients;
    // Each client of the copy is looked up in the live list before its call, so one that an
    // earlier client unlinked in this round is skipped. One that joins during the round is not in
    // the copy, but RegisterClient has already told it the state.
    for (TActionClient* c : clients)
        if (std::find(FClients.begin(), FClients.end(), c) != FClients.end()) c->ActionChanged(*this);
}

// Null and a second registration of the same client are ignored. A new client is told at once, so
// it starts from the action's present state instead of waiting for the next change.
void TCustomAction::RegisterClient(TActionClient* client) {
    if (client == nullptr || std::find(FClients.begin(), FClients.end(), client) != FClients.end()) return;
    FClients.push_back(client);
    client->ActionChanged(*this);
}

void TCustomAction::UnRegisterClient(TActionClient* client) {
    FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}

// As in the setters below, an equal value ends here without a notice. That also stops the echo
// when a client answers ActionChanged by writing the same value back.
void TCustomAction::SetCaption(const AnsiString& value) {
    if (value == FCaption) return;
    FCaption = value;
    Changed();
}

void TCustomAction::SetChecked(bool value) {
    if (value == FChecked) return;
    FChecked = value;
    // A positive group index makes the actions of one list exclusive; 0 means no group. With A
    // checked and B being checked, both in group 1, B is stored as checked, A is unchecked and
    // tells its clients, then B tells its own. The nested call passes false, so it does not enter
    // this branch and the recursion ends there. Unchecking touches no other action, so a group may
    // have none checked.
    if (FChecked && FGroupIndex > 0 && GetActionList() != nullptr) {
        for (TContainedAction* a : GetActionList()->ActionList()) {
            auto* other = ObjectAs<TCustomAction>(a);
            if (other != nullptr && other != this && other->FGroupIndex == FGroupIndex)
                other->SetChecked(false);
        }
    }
    Changed();
}

void TCustomAction::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    Changed();
}

void TCustomAction::SetGroupIndex(Integer value) {
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    Changed();
}

void TCustomAction::SetHelpContext(Integer value) {
    if (value == FHelpContext) return;
    FHelpContext = value;
    Changed();
}

void TCustomAction::SetHint(const AnsiString& value) {
    if (value == FHint) return;
    FHint = value;
    Changed();
}

void TCustomAction::SetImageIndex(Integer value) {
    if (value == FImageIndex) return;
    FImageIndex = value;
    Changed();
}

void TCustomAction::SetShortCut(TShortCut value) {
    if (value == FShortCut) return;
    FShortCut = value;
    Changed();
}

void TCustomAction::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    Changed();
}

bool TCustomAction::Execute() {
    // A disabled action does nothing, whoever asks.
    if (!FEnabled) return false;
    // Toggled before the handlers run, so they read the new state. A checked action of a group is
    // unchecked by this too, which leaves the group without a checked one.
    if (FAutoCheck) SetChecked(!FChecked);
    return TContainedAction::Execute();
}

// ---------------------------------------------------------------------------------------------------
// TCustomActionList

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}

// The list does not own its actions, it only cuts them loose. The field is written directly
// because SetActionList would erase from FActions while this loop walks it, and would fire
// OnChange on a list that is going away.
TCustomActionList::~TCustomActionList() {
    for (TContainedAction* a : FActions) a->FActionList = nullptr;
    FActions.clear();
}

// Valid from 0 to ActionCount() - 1: with three actions, 2 is the last and both -1 and 3 throw.
TContainedAction* TCustomActionList::Actions(int index) const {
    if (index < 0 || index >= ActionCount())
        throw EListError("Action index out of bounds (" + IntToStr(index) + ")");
    return FActions[static_cast<std::size_t>(index)];
}

int TCustomActionList::IndexOf(const TContainedAction* action) const {
    auto it = std::find(FActions.begin(), FActions.end(), action);
    return it == FActions.end() ? -1 : static_cast<int>(it - FActions.begin());
}

// The image list is not owned. The free notification is moved from the old one to the new one, so
// that Notification can clear FImages when the images are freed first.
void TCustomActionList::SetImages(TCustomImageList* value) {
    if (value == FImages) return;
    if (FImages != nullptr) FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages != nullptr) FImages->FreeNotification(this);
}

// Handled starts as false, so unless a handler sets it the action goes on to its own OnExecute.
bool TCustomActionList::ExecuteAction(TBasicAction* action) {
    bool handled = false;
    FOnExecute(action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action) {
    bool handled = false;
    FOnUpdate(action, handled);
    return handled;
}

void TCustomActionList::UpdateActions() {
    // Walks a copy, since an update handler may put actions into the list or take them out. One
    // added meanwhile waits for the next call.
    const std::vector<TContainedAction*> actions = FActions;
    for (TContainedAction* a : actions) a->Update();
}

// Passes on the actions that root owns. One that sits in this list but belongs to another owner is
// left out.
void TCustomActionList::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    for (TContainedAction* a : FActions)
        if (a->GetOwner() == root) proc(a);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Without this FImages would point at a freed image list.
    if (Operation == opRemove && AComponent != nullptr && AComponent == FImages) FImages = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// TActionLink

void TActionLink::Set(TBasicAction* action) {
    // Setting the same action again registers nothing twice. For a new one the old action is let
    // go completely first: the client registration and the free notification both end before the
    // pointers change.
    if (action == FAction) return;
    if (FAction != nullptr) {
        if (FCustom != nullptr) FCustom->UnRegisterClient(&FClient);
        FAction->RemoveFreeNotification(&FOwner);
    }
    FAction = action;
    // Null when the action is no TCustomAction. Such an action can still be clicked through the
    // link, but it sends no changes to the client.
    FCustom = ObjectAs<TCustomAction>(action);
    if (FAction != nullptr) {
        FAction->FreeNotification(&FOwner);
        // A client being read takes only what it left at its defaults (ActionChanged looks at its
        // csLoading): what its form file stored differs from the action and stays.
        if (FCustom != nullptr) FCustom->RegisterClient(&FClient);
    }
}

// Decides whether a click belongs to the action. With no handler on the control, or the same one
// as the action's OnExecute, the action runs. A different handler gives false and the action is
// left alone. True means the action was asked, even if it was disabled and did nothing, since the
// result of Execute is not looked at.
bool TActionLink::Click(const TNotifyEvent& onClick) const {
    if (FAction == nullptr) return false;
    if (onClick && !(onClick == FAction->GetOnExecute())) return false;
    FAction->Execute();
    return true;
}

} // namespace vcl
