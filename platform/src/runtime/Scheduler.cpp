#include <vcl/Scheduler.h>

#include <algorithm>
#include <iterator>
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

TScheduler::TScheduler() {
    std::fill(std::begin(FHead), std::end(FHead), None);
    std::fill(std::begin(FTail), std::end(FTail), None);
}

TScheduler::~TScheduler() {
    Clear();
}

void TScheduler::Clear() {
    // Timers are only taken off; messages are ours to free.
    std::vector<TPostedMessage*> messages;
    for (const TSlot& slot : FSlots)
        if (slot.Entry != nullptr && slot.Where != NotArmed)
            if (auto* m = dynamic_cast<TPostedMessage*>(slot.Entry)) messages.push_back(m);
    for (const TSlot& slot : FSlots)
        if (slot.Entry != nullptr) slot.Entry->FScheduler = nullptr;
    FSlots.clear();
    FFreeIds.clear();
    FHeap.clear();
    std::fill(std::begin(FHead), std::end(FHead), None);
    std::fill(std::begin(FTail), std::end(FTail), None);
    std::fill(std::begin(FBitmap), std::end(FBitmap), 0);
    FWheelCount = 0;
    FCursor = 0;
    FLastNow = 0;
    for (auto* m : messages) delete m;
}

std::uint32_t TScheduler::IdOf(TScheduledEntry& entry) {
    if (entry.FScheduler == this) return entry.FId;
    if (entry.FScheduler != nullptr) entry.FScheduler->Release(entry);
    std::uint32_t id;
    if (!FFreeIds.empty()) {
        id = FFreeIds.back();
        FFreeIds.pop_back();
    } else {
        id = static_cast<std::uint32_t>(FSlots.size());
        FSlots.emplace_back();
    }
    FSlots[id] = TSlot{};
    FSlots[id].Entry = &entry;
    entry.FId = id;
    entry.FScheduler = this;
    return id;
}

void TScheduler::Release(TScheduledEntry& entry) {
    if (entry.FScheduler != this) return;
    Unschedule(entry.FId);
    FSlots[entry.FId].Entry = nullptr;
    FFreeIds.push_back(entry.FId);
    entry.FId = TScheduledEntry::NoId;
    entry.FScheduler = nullptr;
}

void TScheduler::Unschedule(std::uint32_t id) {
    const std::uint32_t where = FSlots[id].Where;
    if (where == InWheel)
        WheelUnlink(id);
    else if (where != NotArmed)
        RemoveAt(where);
}

std::int64_t TScheduler::NextDue() const {
    if (FWheelCount == 0) return FHeap.front().Due;
    return FSlots[FHead[FirstBucket()]].Due;
}

void TScheduler::Arm(TScheduledEntry& entry, std::int64_t due) {
    const std::uint32_t id = IdOf(entry);
    Unschedule(id);
    const bool earlier = OnEarlier && (Empty() || due < NextDue());
    entry.FDue = due;
    // A fresh window starts at the last dispatch's time rather than at this entry: what is armed next
    // (a message for now, a shorter timer) then still falls inside it.
    if (Empty()) FCursor = std::min(due, FLastNow);
    if (due < FCursor) RetreatCursor(due);
    if (due - FCursor < WheelSpan)
        WheelAppend(id, due);
    else
        HeapPush(id, due, FNextSequence);
    ++FNextSequence;
    if (earlier) OnEarlier();
}

void TScheduler::Disarm(TScheduledEntry& entry) {
    if (entry.FScheduler != this) return;
    Unschedule(entry.FId);
}

void TScheduler::Post(std::function<void()> action, std::int64_t due) {
    auto* m = new TPostedMessage(std::move(action));
    Arm(*m, due);
}

bool TScheduler::DispatchOne(std::int64_t now) {
    FLastNow = now;
    if (FWheelCount == 0) {
        if (FHeap.empty() || FHeap.front().Due > now) return false;
        AdvanceCursor(FHeap.front().Due);
    }
    const std::size_t bucket = FirstBucket();
    const std::uint32_t id = FHead[bucket];
    const std::int64_t due = FSlots[id].Due;
    if (due > now) return false;
    if (due > FCursor) AdvanceCursor(due);
    TScheduledEntry* e = FSlots[id].Entry;
    WheelUnlink(id);
    // The next entry of the same moment is known now: start fetching it while this one runs.
    if (FHead[bucket] != None) __builtin_prefetch(FSlots[FHead[bucket]].Entry);
    e->Fire();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The wheel

void TScheduler::WheelAppend(std::uint32_t id, std::int64_t due) {
    const std::size_t b = BucketOf(due);
    TSlot& slot = FSlots[id];
    slot.Due = due;
    slot.Where = InWheel;
    slot.Next = None;
    slot.Prev = FTail[b];
    if (FTail[b] != None)
        FSlots[FTail[b]].Next = id;
    else
        FHead[b] = id;
    FTail[b] = id;
    FBitmap[b / 64] |= std::uint64_t{1} << (b % 64);
    ++FWheelCount;
}

void TScheduler::WheelUnlink(std::uint32_t id) {
    TSlot& slot = FSlots[id];
    const std::size_t b = BucketOf(slot.Due);
    if (slot.Prev != None)
        FSlots[slot.Prev].Next = slot.Next;
    else
        FHead[b] = slot.Next;
    if (slot.Next != None)
        FSlots[slot.Next].Prev = slot.Prev;
    else
        FTail[b] = slot.Prev;
    if (FHead[b] == None) FBitmap[b / 64] &= ~(std::uint64_t{1} << (b % 64));
    slot.Where = NotArmed;
    slot.Prev = slot.Next = None;
    --FWheelCount;
}

std::size_t TScheduler::FirstBucket() const {
    // From the cursor's bucket to the end of the bitmap, then from its start: the window wraps around.
    const std::size_t start = BucketOf(FCursor);
    std::size_t word = start / 64;
    std::uint64_t bits = FBitmap[word] & (~std::uint64_t{0} << (start % 64));
    for (std::size_t n = 0; n <= BitmapWords; ++n) {
        if (bits != 0) return word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        word = (word + 1) % BitmapWords;
        bits = FBitmap[word];
    }
    return start; // not reached while the wheel holds an entry
}

void TScheduler::AdvanceCursor(std::int64_t cursor) {
    FCursor = cursor;
    // What the heap holds for the window's new end comes in in heap order: time, then arming order, so
    // each bucket's list stays in arming order (its bucket was outside the window until now, and empty).
    while (!FHeap.empty() && FHeap.front().Due - FCursor < WheelSpan) {
        const TNode top = FHeap.front();
        RemoveAt(0);
        WheelAppend(top.Id, top.Due);
    }
}

void TScheduler::RetreatCursor(std::int64_t cursor) {
    // Rare: a clock set back, or a message posted for a moment before the earliest entry. Whatever
    // falls outside the moved window goes to the heap, which orders it by time and arming order; the
    // entries of one bucket keep their order there because they go in one after another.
    std::vector<std::uint32_t> moved;
    for (std::size_t b = 0; b < Buckets; ++b)
        for (std::uint32_t id = FHead[b]; id != None; id = FSlots[id].Next)
            if (FSlots[id].Due - cursor >= WheelSpan) moved.push_back(id);
    for (std::uint32_t id : moved) {
        const std::int64_t due = FSlots[id].Due;
        WheelUnlink(id);
        HeapPush(id, due, FNextSequence++);
    }
    FCursor = cursor;
}

// ---------------------------------------------------------------------------------------------------
// The heap

void TScheduler::HeapPush(std::uint32_t id, std::int64_t due, std::uint64_t sequence) {
    FSlots[id].Due = due;
    FHeap.push_back(TNode{due, sequence, id});
    FSlots[id].Where = static_cast<std::uint32_t>(FHeap.size() - 1);
    SiftUp(FHeap.size() - 1);
}

void TScheduler::RemoveAt(std::size_t i) {
    FSlots[FHeap[i].Id].Where = NotArmed;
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
