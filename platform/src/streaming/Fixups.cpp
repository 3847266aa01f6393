// Roots found by name, and references waiting for a root that does not exist yet.
//
// A waiting reference points into a live component (the holder), which may be freed long before the
// root it waits for turns up. A hidden component watches every holder and every root through free
// notifications and drops their references when they go, so the list never holds a dangling pointer.
#include "Fixups.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vcl {

namespace {

class TFixupWatcher final : public TComponent {
public:
    TFixupWatcher() : TComponent(nullptr) {}
    void Notification(TComponent* AComponent, TOperation Operation) override;
};

// Entries are never moved while they wait: a finished one is only marked (Instance = nil) and the list
// is compacted now and then, so that every operation stays linear however many references wait.
struct TFixupRegistry {
    struct TWatch {
        std::vector<std::size_t> Entries; // entries that name the component as holder or root (some gone)
        int Alive = 0;
    };
    std::vector<TFindGlobalComponent> Finders;
    std::vector<detail::TGlobalFixup> Entries;
    std::size_t Alive = 0;
    std::unordered_map<TComponent*, TWatch> Watched;
    std::unordered_map<TComponent*, int> PerRoot; // waiting entries of each root, for csFixups
    std::unique_ptr<TFixupWatcher> Watcher = std::make_unique<TFixupWatcher>();
    std::uint64_t NextSession = 1;
    int Walking = 0; // walks over Entries under way (a setter may start another); no compaction then
};

TFixupRegistry& Registry() {
    static TFixupRegistry r;
    return r;
}

// Counts a walk over the entries for as long as it runs.
class TWalk {
public:
    TWalk() { ++Registry().Walking; }
    ~TWalk() { --Registry().Walking; }
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;
};

bool IsAlive(const detail::TGlobalFixup& f) {
    return f.Instance != nullptr;
}

void Link(TComponent* c, std::size_t entry) {
    auto& r = Registry();
    auto& w = r.Watched[c];
    if (w.Alive++ == 0) c->FreeNotification(r.Watcher.get());
    w.Entries.push_back(entry);
}

void Unlink(TComponent* c, TComponent* freed) {
    auto& r = Registry();
    auto it = r.Watched.find(c);
    if (it == r.Watched.end() || --it->second.Alive > 0) return;
    if (c != freed) c->RemoveFreeNotification(r.Watcher.get());
    r.Watched.erase(it);
}

// Ends the wait of an entry. freed: a component that is being freed (it is told nothing more).
void Finish(std::size_t entry, TComponent* freed = nullptr) {
    auto& r = Registry();
    detail::TGlobalFixup& f = r.Entries[entry];
    if (!IsAlive(f)) return;
    f.Instance = nullptr;
    --r.Alive;
    Unlink(f.Holder, freed);
    if (f.Root != f.Holder) Unlink(f.Root, freed);
    auto it = r.PerRoot.find(f.Root);
    if (it != r.PerRoot.end() && --it->second == 0) {
        r.PerRoot.erase(it);
        if (f.Root != freed && !f.Root->Is(csDestroying)) f.Root->ExcludeState(csFixups);
    }
}

// Drops the finished entries once they outnumber the waiting ones.
void Compact() {
    auto& r = Registry();
    const std::size_t gone = r.Entries.size() - r.Alive;
    if (r.Walking > 0 || gone < 64 || gone < r.Alive) return;
    std::vector<detail::TGlobalFixup> alive;
    alive.reserve(r.Alive);
    for (auto& f : r.Entries)
        if (IsAlive(f)) alive.push_back(std::move(f));
    r.Entries = std::move(alive);
    for (auto& [component, watch] : r.Watched) watch.Entries.clear();
    for (std::size_t i = 0; i < r.Entries.size(); ++i) {
        const auto& f = r.Entries[i];
        r.Watched[f.Holder].Entries.push_back(i);
        if (f.Root != f.Holder) r.Watched[f.Root].Entries.push_back(i);
    }
}

void TFixupWatcher::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    auto& r = Registry();
    auto it = r.Watched.find(AComponent);
    if (it == r.Watched.end()) return;
    const std::vector<std::size_t> entries = std::move(it->second.Entries);
    for (std::size_t e : entries) Finish(e, AComponent);
    r.Watched.erase(AComponent);
}

AnsiString HolderPath(const detail::TGlobalFixup& f) {
    AnsiString path = f.Root->GetName();
    if (f.Holder != f.Root) path += "." + f.Holder->GetName();
    if (f.Instance != f.Holder) path += '.' + f.Instance->GetNamePath();
    return path + "." + f.Prop->Name.Str();
}

// Fixes up every waiting entry for which target() names a component. An entry ends its wait before
// its setter runs; a setter that frees other holders ends their entries' waits through the watcher,
// and the walk passes over them. Raises the first setter's error at the end.
template <class TTarget>
void Resolve(TTarget target) {
    auto& r = Registry();
    std::string firstError;
    {
        TWalk walk;
        for (std::size_t i = 0; i < r.Entries.size(); ++i) {
            if (!IsAlive(r.Entries[i])) continue;
            TComponent* component = target(r.Entries[i]);
            if (component == nullptr) continue;
            const detail::TGlobalFixup f = r.Entries[i];
            Finish(i);
            try {
                SetObjectProp(f.Instance, f.Prop, component);
            } catch (const Exception& e) {
                if (firstError.empty()) firstError = HolderPath(f) + ": " + e.Message();
            }
        }
    }
    Compact();
    if (!firstError.empty()) throw EReadError(firstError);
}

template <class TPredicate>
void FinishIf(TPredicate pred) {
    auto& r = Registry();
    {
        TWalk walk;
        for (std::size_t i = 0; i < r.Entries.size(); ++i)
            if (IsAlive(r.Entries[i]) && pred(r.Entries[i])) Finish(i);
    }
    Compact();
}

} // namespace

// ---------------------------------------------------------------------------------------------------

void RegisterFindGlobalComponent(TFindGlobalComponent find) {
    auto& finders = Registry().Finders;
    if (find != nullptr && std::find(finders.begin(), finders.end(), find) == finders.end())
        finders.push_back(find);
}

void UnregisterFindGlobalComponent(TFindGlobalComponent find) {
    auto& finders = Registry().Finders;
    finders.erase(std::remove(finders.begin(), finders.end(), find), finders.end());
}

TComponent* FindGlobalComponent(std::string_view name) {
    if (name.empty()) return nullptr;
    for (TFindGlobalComponent find : Registry().Finders)
        if (TComponent* c = find(name)) return c;
    return nullptr;
}

void GlobalFixupReferences() {
    Resolve([](const detail::TGlobalFixup& f) {
        return detail::FindNestedComponent(FindGlobalComponent(f.RootName), f.Path);
    });
}

void GetFixupReferenceNames(TComponent* root, TStrings& names) {
    for (const auto& f : Registry().Entries)
        if (IsAlive(f) && f.Root == root && names.IndexOf(f.RootName) < 0) names.Add(f.RootName);
}

void RemoveFixupReferences(TComponent* root, std::string_view rootName) {
    FinishIf([&](const detail::TGlobalFixup& f) {
        return (root == nullptr || f.Root == root) && (rootName.empty() || SameText(f.RootName, rootName));
    });
}

int PendingFixupCount() {
    return static_cast<int>(Registry().Alive);
}

void ResetGlobalFixups() {
    RemoveFixupReferences(nullptr);
}

namespace detail {

TComponent* FindNestedComponent(TComponent* start, std::string_view path) {
    TComponent* c = start;
    while (c != nullptr && !path.empty()) {
        const auto dot = path.find('.');
        c = c->FindComponent(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return c;
}

std::uint64_t NewFixupSession() {
    return Registry().NextSession++;
}

void AddGlobalFixups(std::vector<TGlobalFixup>& fixups) {
    auto& r = Registry();
    for (auto& f : fixups) {
        const std::size_t entry = r.Entries.size();
        TComponent* holder = f.Holder;
        TComponent* root = f.Root;
        r.Entries.push_back(std::move(f));
        ++r.Alive;
        Link(holder, entry);
        if (root != holder) Link(root, entry);
        ++r.PerRoot[root];
        root->IncludeState(csFixups);
    }
    fixups.clear();
}

void RemoveSessionFixups(std::uint64_t session) {
    FinishIf([&](const TGlobalFixup& f) { return f.Session == session; });
}

void FixupReferencesTo(TComponent* root, std::string_view name) {
    if (name.empty()) return;
    Resolve([&](const TGlobalFixup& f) {
        return SameText(f.RootName, name) ? FindNestedComponent(root, f.Path) : nullptr;
    });
}

} // namespace detail

} // namespace vcl
