#include <vcl/Classes.h>

#include <algorithm>

namespace vcl {

// ---------------------------------------------------------------------------------------------------
// TPersistent

// clang-format off
VCL_PUBLISHED(TPersistent)
// clang-format on

void TPersistent::Assign(TPersistent* source) {
    if (source == nullptr) throw EConvertError("Cannot assign a nil to a " + ClassName().Str());
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) {
    const std::string from = ClassName().Str();
    const std::string to = dest ? dest->ClassName().Str() : std::string("nil");
    throw EConvertError("Cannot assign a " + from + " to a " + to);
}

void TPersistent::DefineProperties(TFiler&) {}

AnsiString TPersistent::GetNamePath() const {
    return ClassName().Str();
}

// ---------------------------------------------------------------------------------------------------
// TComponent

// clang-format off
VCL_PUBLISHED(TComponent,
    Property("Name", &TComponent::GetName, &TComponent::SetName).Stored(false),
    Property("Tag",  &TComponent::GetTag,  &TComponent::SetTag).Default(0))
// clang-format on

namespace {
// Below this many components an owner finds names by walking its list (the index allocates nothing
// per name, so it pays off early).
constexpr std::size_t NameIndexThreshold = 8;
} // namespace

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    Destroying();
    // Tell every component that asked; a partner's Notification normally removes the link itself, but
    // whatever it does, no partner keeps a pointer to this component afterwards.
    while (!FFreeNotifies.empty()) {
        TComponent* partner = FFreeNotifies.back();
        RemovePartner(partner);
        partner->RemovePartner(this);
        partner->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FComponents[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const {
    if (FOwner == nullptr) return -1;
    const auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetName(const AnsiString& name) {
    if (name == FName) return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("\"" + name + "\" is not a valid component name");
    if (FOwner != nullptr)
        FOwner->ValidateRename(this, FName, name);
    else
        ValidateRename(nullptr, FName, name);
    SetReference(false);
    if (FOwner != nullptr) FOwner->UnindexName(this);
    FName = name;
    if (FOwner != nullptr) FOwner->IndexName(this);
    SetReference(true);
}

void TComponent::SetReference(bool enable) {
    // The owner's published field of this component's name follows it, so that a form's member never
    // points to a component that was freed or renamed. An owner being destroyed is left alone: its own
    // members are already gone.
    if (FOwner == nullptr || FName.empty() || FOwner->Is(csDestroying)) return;
    const TFieldInfo* field = FOwner->ClassType()->FindField(FName);
    if (field == nullptr) return;
    if (enable)
        field->Accessor->Set(FOwner, this);
    else if (field->Accessor->Get(FOwner) == this)
        field->Accessor->Set(FOwner, nullptr);
}

void TComponent::ValidateRename(TComponent* component, std::string_view curName, std::string_view newName) {
    if (component != nullptr && !newName.empty() && !SameText(curName, newName)) {
        TComponent* other = FindComponent(newName);
        if (other != nullptr && other != component)
            throw EComponentError("A component named " + std::string(newName) + " already exists");
    }
}

void TComponent::SetDesigning(bool designing, bool setChildren) {
    if (designing)
        FState.Include(csDesigning);
    else
        FState.Exclude(csDesigning);
    if (setChildren)
        for (TComponent* c : FComponents) c->SetDesigning(designing, true);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    if (FNameIndex) return FNameIndex->Find(name);
    for (TComponent* c : FComponents)
        if (SameText(c->FName, name)) return c;
    return nullptr;
}

void TComponent::IndexName(TComponent* component) {
    if (FNameIndex && !component->FName.empty()) FNameIndex->Insert(component);
}

void TComponent::UnindexName(TComponent* component) {
    if (!FNameIndex || component->FName.empty()) return;
    FNameIndex->Erase(component);
}

void TComponent::InsertComponent(TComponent* component) {
    if (component == nullptr) return;
    if (component->FOwner == this) return;
    ValidateRename(component, "", component->FName);
    if (component->FOwner != nullptr) component->FOwner->RemoveComponent(component);
    Insert(component);
    component->SetReference(true);
    if (Is(csDesigning)) component->SetDesigning(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (component == nullptr || component->FOwner != this) return;
    Notification(component, opRemove);
    Remove(component);
}

void TComponent::Insert(TComponent* component) {
    FComponents.push_back(component);
    component->FOwner = this;
    if (component->HearsInsertions()) AddInsertListener(component);
    if (!FNameIndex && FComponents.size() > NameIndexThreshold) {
        FNameIndex = std::make_unique<TTextIndex<TComponent, &TComponent::IndexedName>>();
        for (TComponent* c : FComponents) IndexName(c);
    } else {
        IndexName(component);
    }
}

void TComponent::Remove(TComponent* component) {
    if (component->HearsInsertions()) RemoveInsertListener(component);
    component->SetReference(false);
    UnindexName(component);
    // Owners mostly free their components last first, so look from the back.
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), component);
    if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    // No removal notices among the components of an owner that frees them: each leaves the list first.
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        Remove(c);
        c->BeforeDestruction();
        delete c;
    }
}

void TComponent::Destroying() {
    if (FState.Contains(csDestroying)) return;
    FState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::BeforeDestruction() {
    Destroying();
}

void TComponent::FreeNotification(TComponent* component) {
    if (component == nullptr || component == this) return;
    // Kept also between components of one owner, which hear of each other's removal through the owner
    // as well: either may move to another owner later, and the link must still hold then.
    if (HasPartner(component)) return;
    AddPartner(component);
    component->FreeNotification(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!HasPartner(component)) return;
    RemovePartner(component);
    component->RemoveFreeNotification(this);
}

namespace {
// Above this many partners a component keeps an index of them.
constexpr std::size_t PartnerIndexThreshold = 32;
} // namespace

TComponent::TLinks& TComponent::Links() {
    if (!FLinks) FLinks = std::make_unique<TLinks>();
    return *FLinks;
}

bool TComponent::HasPartner(TComponent* c) const {
    if (FLinks && !FLinks->PartnerIndex.empty()) return FLinks->PartnerIndex.count(c) != 0;
    return std::find(FFreeNotifies.begin(), FFreeNotifies.end(), c) != FFreeNotifies.end();
}

void TComponent::AddPartner(TComponent* c) {
    FFreeNotifies.push_back(c);
    if (FLinks && !FLinks->PartnerIndex.empty()) {
        FLinks->PartnerIndex.emplace(c, FFreeNotifies.size() - 1);
    } else if (FFreeNotifies.size() > PartnerIndexThreshold) {
        auto& index = Links().PartnerIndex;
        for (std::size_t i = 0; i < FFreeNotifies.size(); ++i) index.emplace(FFreeNotifies[i], i);
    }
}

void TComponent::RemovePartner(TComponent* c) {
    if (!FLinks || FLinks->PartnerIndex.empty()) {
        auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), c);
        if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
        return;
    }
    // Order among many partners carries no meaning: the last one takes the place of the removed one.
    auto& index = FLinks->PartnerIndex;
    auto it = index.find(c);
    if (it == index.end()) return;
    const std::size_t i = it->second;
    index.erase(it);
    if (i + 1 != FFreeNotifies.size()) {
        FFreeNotifies[i] = FFreeNotifies.back();
        index[FFreeNotifies[i]] = i;
    }
    FFreeNotifies.pop_back();
}

void TComponent::SetInsertNotices(bool enable) {
    if (enable == FInsertNotices) return;
    const bool before = HearsInsertions();
    FInsertNotices = enable;
    if (FOwner == nullptr || before == HearsInsertions()) return;
    if (enable)
        FOwner->AddInsertListener(this);
    else
        FOwner->RemoveInsertListener(this);
}

void TComponent::AddInsertListener(TComponent* component) {
    const bool before = HearsInsertions();
    Links().InsertListeners.push_back(component);
    // An owner of a listener passes the notices it gets on to it, so it listens for its own owner too.
    if (!before && FOwner != nullptr) FOwner->AddInsertListener(this);
}

void TComponent::RemoveInsertListener(TComponent* component) {
    if (!FLinks) return;
    auto& list = FLinks->InsertListeners;
    auto it = std::find(list.begin(), list.end(), component);
    if (it == list.end()) return;
    list.erase(it);
    if (!HearsInsertions() && FOwner != nullptr) FOwner->RemoveInsertListener(this);
}

void TComponent::GetChildren(const std::function<void(TComponent*)>&, TComponent*) {}

void TComponent::Loaded() {
    FState.Exclude(csLoading);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // A component that only moves to another owner is reported removed too; the link stays for it.
    if (Operation == opRemove && AComponent != nullptr && AComponent->Is(csDestroying))
        RemoveFreeNotification(AComponent);
    // While a form is read, the insertion of each new component is not passed on to all that the owner
    // already holds: that would make reading n components cost n squared. Removal notices always are.
    if (Operation == opInsert) {
        if (FState.Contains(csLoading) || !FLinks) return;
        // Only to the owned components that hear insertions. A handler may free components, so the
        // list is re-read at every step.
        for (std::size_t i = 0; i < FLinks->InsertListeners.size(); ++i)
            FLinks->InsertListeners[i]->Notification(AComponent, Operation);
        return;
    }
    // Pass the notice on to the owned components. A handler may free components, so the list is
    // re-read at every step.
    for (std::size_t i = 0; i < FComponents.size(); ++i) {
        TComponent* c = FComponents[i];
        c->Notification(AComponent, Operation);
    }
}

} // namespace vcl
