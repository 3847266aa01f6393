/*
 * Keeps entries that wait for a due time in a four-way heap and fires them one at a time from the
 * front. Arm and Post put an entry in, DispatchOne takes the front one out once it is due, and
 * Disarm takes one out early. An entry carries its own slot in FHeapIndex, which lets it leave the
 * middle of the heap without a search, so that index has to follow every move.
 */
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
        // The message is already off the heap here, so freeing it disarms nothing. The closure is
        // moved to a local first and runs last, when the message is gone: if it throws, nothing
        // leaks.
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
    if (FScheduler != nullptr && Armed()) FScheduler->Disarm(*this);
}

TScheduler::~TScheduler() { Clear(); }

void TScheduler::Clear() {
    // Timers are only taken off; messages are ours to free.
    auto heap = std::move(FHeap);
    for (TScheduledEntry* e : heap) {
        // Both fields are reset before the delete, or the entry's destructor would call back into
        // Disarm.
        e->FHeapIndex = TScheduledEntry::NotArmed;
        e->FScheduler = nullptr;
        if (auto* m = dynamic_cast<TPostedMessage*>(e)) delete m;
    }
}

void TScheduler::Arm(TScheduledEntry& entry, std::int64_t due) {
    if (entry.Armed()) {
        if (entry.FScheduler == this) RemoveAt(entry.FHeapIndex);
        else entry.FScheduler->Disarm(entry);
    }
    // Measured after a re-armed entry has left and before it goes back in. With the front due at
    // 100, arming for 80 counts as earlier and arming for 100 does not.
    const bool earlier = FHeap.empty() || due < FHeap.front()->FDue;
    entry.FDue = due;
    entry.FSequence = FNextSequence++;
    entry.FScheduler = this;
    FHeap.push_back(&entry);
    entry.FHeapIndex = FHeap.size() - 1;
    SiftUp(entry.FHeapIndex);
    if (earlier && OnEarlier) OnEarlier();
}

void TScheduler::Disarm(TScheduledEntry& entry) {
    if (!entry.Armed() || entry.FScheduler != this) return;
    RemoveAt(entry.FHeapIndex);
}

void TScheduler::Post(std::function<void()> action, std::int64_t due) {
    auto* m = new TPostedMessage(std::move(action));
    Arm(*m, due);
}

bool TScheduler::DispatchOne(std::int64_t now) {
    if (FHeap.empty() || FHeap.front()->FDue > now) return false;
    TScheduledEntry* e = FHeap.front();
    // Taken off before it fires, so Fire may arm the same entry again or free it.
    RemoveAt(0);
    e->Fire();
    return true;
}

void TScheduler::RemoveAt(std::size_t i) {
    TScheduledEntry* gone = FHeap[i];
    gone->FHeapIndex = TScheduledEntry::NotArmed;
    TScheduledEntry* last = FHeap.back();
    FHeap.pop_back();
    if (i == FHeap.size()) return;
    Place(i, last);
    // The last entry fills the hole and may come from another branch, so it can belong above slot
    // i as well as below it.
    if (i > 0 && Less(last, FHeap[(i - 1) / Arity])) SiftUp(i);
    else SiftDown(i);
}

void TScheduler::SiftUp(std::size_t i) {
    TScheduledEntry* e = FHeap[i];
    while (i > 0) {
        // Slot i has its children at 4i+1 to 4i+4: slot 2 has 9 to 12, and (9-1)/4 and (12-1)/4
        // both lead back to 2.
        const std::size_t parent = (i - 1) / Arity;
        if (!Less(e, FHeap[parent])) break;
        Place(i, FHeap[parent]);
        i = parent;
    }
    Place(i, e);
}

void TScheduler::SiftDown(std::size_t i) {
    TScheduledEntry* e = FHeap[i];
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
