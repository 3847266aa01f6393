#include <vcl/Scheduler.h>

#include <memory>
#include <utility>

namespace vcl {

namespace {
constexpr std::size_t Arity = 4;

// A posted closure: frees itself once it has run (or when the scheduler goes).
class TPostedMessage final : public TScheduledEntry {
public:
    explicit TPostedMessage(std::function<void()> action) : FAction(std::move(action)) {}

protected:
    void Fire() override {
        std::unique_ptr<TPostedMessage> self(this);
        auto action = std::move(FAction);
        self.reset();
        action();
    }

private:
    std::function<void()> FAction;
};
} // namespace

TScheduledEntry::~TScheduledEntry() {
    if (FScheduler != nullptr) FScheduler->Release(*this);
}

bool TScheduledEntry::Armed() const {
    return FScheduler != nullptr && FScheduler->IsArmed(*this);
}

TScheduler::~TScheduler() {
    Clear();
}

void TScheduler::Clear() {
    // Timers are only taken off; messages are ours to free.
    std::vector<TPostedMessage*> messages;
    for (const TNode& n : FHeap)
        if (auto* m = dynamic_cast<TPostedMessage*>(FEntries[n.Id])) messages.push_back(m);
    FHeap.clear();
    for (auto* e : FEntries)
        if (e != nullptr) e->FScheduler = nullptr;
    FEntries.clear();
    FPosition.clear();
    FFreeIds.clear();
    for (auto* m : messages) delete m;
}

std::uint32_t TScheduler::IdOf(TScheduledEntry& entry) {
    if (entry.FScheduler == this) return entry.FId;
    if (entry.FScheduler != nullptr) entry.FScheduler->Release(entry);
    std::uint32_t id;
    if (!FFreeIds.empty()) {
        id = FFreeIds.back();
        FFreeIds.pop_back();
        FEntries[id] = &entry;
        FPosition[id] = NotArmed;
    } else {
        id = static_cast<std::uint32_t>(FEntries.size());
        FEntries.push_back(&entry);
        FPosition.push_back(NotArmed);
    }
    entry.FId = id;
    entry.FScheduler = this;
    return id;
}

void TScheduler::Release(TScheduledEntry& entry) {
    if (entry.FScheduler != this) return;
    if (IsArmed(entry)) RemoveAt(FPosition[entry.FId]);
    FEntries[entry.FId] = nullptr;
    FFreeIds.push_back(entry.FId);
    entry.FId = TScheduledEntry::NoId;
    entry.FScheduler = nullptr;
}

void TScheduler::Arm(TScheduledEntry& entry, std::int64_t due) {
    const std::uint32_t id = IdOf(entry);
    if (FPosition[id] != NotArmed) RemoveAt(FPosition[id]);
    const bool earlier = FHeap.empty() || due < FHeap.front().Due;
    entry.FDue = due;
    FHeap.push_back(TNode{due, FNextSequence++, id});
    FPosition[id] = static_cast<std::uint32_t>(FHeap.size() - 1);
    SiftUp(FHeap.size() - 1);
    if (earlier && OnEarlier) OnEarlier();
}

void TScheduler::Disarm(TScheduledEntry& entry) {
    if (entry.FScheduler != this || !IsArmed(entry)) return;
    RemoveAt(FPosition[entry.FId]);
}

void TScheduler::Post(std::function<void()> action, std::int64_t due) {
    auto* m = new TPostedMessage(std::move(action));
    Arm(*m, due);
}

bool TScheduler::DispatchOne(std::int64_t now) {
    if (FHeap.empty() || FHeap.front().Due > now) return false;
    TScheduledEntry* e = FEntries[FHeap.front().Id];
    RemoveAt(0);
    // The next entry to fall due is known now: start fetching it while this one runs. With many timers
    // spread over memory, that miss is most of a dispatch.
    if (!FHeap.empty()) __builtin_prefetch(FEntries[FHeap.front().Id]);
    e->Fire();
    return true;
}

void TScheduler::RemoveAt(std::size_t i) {
    FPosition[FHeap[i].Id] = NotArmed;
    const TNode last = FHeap.back();
    FHeap.pop_back();
    if (i == FHeap.size()) return;
    Place(i, last);
    if (i > 0 && Less(last, FHeap[(i - 1) / Arity]))
        SiftUp(i);
    else
        SiftDown(i);
}

void TScheduler::SiftUp(std::size_t i) {
    const TNode e = FHeap[i];
    while (i > 0) {
        const std::size_t parent = (i - 1) / Arity;
        if (!Less(e, FHeap[parent])) break;
        Place(i, FHeap[parent]);
        i = parent;
    }
    Place(i, e);
}

void TScheduler::SiftDown(std::size_t i) {
    const TNode e = FHeap[i];
    const std::size_t n = FHeap.size();
    for (;;) {
        const std::size_t first = i * Arity + 1;
        if (first >= n) break;
        std::size_t best = first;
        const std::size_t end = first + Arity < n ? first + Arity : n;
        for (std::size_t c = first + 1; c < end; ++c)
            if (Less(FHeap[c], FHeap[best])) best = c;
        if (!Less(FHeap[best], e)) break;
        Place(i, FHeap[best]);
        i = best;
    }
    Place(i, e);
}

} // namespace vcl
