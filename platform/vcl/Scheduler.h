// The application's schedule of timer ticks and posted messages.
//
// Entries fall due in time order, then in the order in which they were armed. Timers re-arm themselves
// from their handlers constantly (every bound control does so on every tick), so arming, disarming and
// dispatching must each be cheap and a disarmed entry must leave nothing behind.
//
// The schedule is a wheel of one bucket per millisecond for the next WheelSpan milliseconds, each bucket
// a list in arming order, and an indexed 4-ary heap for what falls due later. Arming into the wheel,
// disarming and dispatching from it cost a few pointer updates; entries move from the heap into the
// wheel once, as time reaches them, in heap order (time, then arming order), so a bucket's list stays in
// arming order. Bookkeeping lives in dense arrays indexed by the entry's slot number, so the wheel and the
// heap never touch the entries' own memory except to run them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vcl {

class TScheduler;

// Something that can fall due: a timer's tick or a posted message.
class TScheduledEntry {
public:
    TScheduledEntry() = default;
    TScheduledEntry(const TScheduledEntry&) = delete;
    TScheduledEntry& operator=(const TScheduledEntry&) = delete;
    virtual ~TScheduledEntry();

    bool Armed() const;
    std::int64_t Due() const { return FDue; }

protected:
    // Runs when the entry falls due; it is no longer armed then.
    virtual void Fire() = 0;

private:
    friend class TScheduler;
    static constexpr std::uint32_t NoId = static_cast<std::uint32_t>(-1);
    std::int64_t FDue = 0;
    std::uint32_t FId = NoId; // the entry's slot in its scheduler, given on first arming
    TScheduler* FScheduler = nullptr;
};

class TScheduler {
public:
    TScheduler();
    TScheduler(const TScheduler&) = delete;
    TScheduler& operator=(const TScheduler&) = delete;
    ~TScheduler();

    // (Re)arms the entry for the given time; arming an armed entry moves it.
    void Arm(TScheduledEntry& entry, std::int64_t due);
    void Disarm(TScheduledEntry& entry);
    // Posts a closure to run at the given time; the scheduler owns it until it has run.
    void Post(std::function<void()> action, std::int64_t due);

    // Takes everything off the schedule; posted messages are dropped.
    void Clear();

    bool Empty() const { return FWheelCount == 0 && FHeap.empty(); }
    std::size_t Size() const { return FWheelCount + FHeap.size(); }
    // The earliest due time; only meaningful when not Empty().
    std::int64_t NextDue() const;
    // Takes the earliest entry off the schedule if it is due at or before the given time and runs it.
    // Returns false when nothing was due.
    bool DispatchOne(std::int64_t now);

    // Called when an entry is armed earlier than everything else: a real event loop wakes up.
    std::function<void()> OnEarlier;

    // Milliseconds covered by the wheel; later entries wait in the heap.
    static constexpr std::int64_t WheelSpan = 1024;

private:
    friend class TScheduledEntry;
    static constexpr std::uint32_t NotArmed = static_cast<std::uint32_t>(-1);
    static constexpr std::uint32_t InWheel = static_cast<std::uint32_t>(-2);
    static constexpr std::uint32_t None = static_cast<std::uint32_t>(-1);
    static constexpr std::size_t Buckets = static_cast<std::size_t>(WheelSpan);
    static constexpr std::size_t BitmapWords = Buckets / 64;

    struct TNode {
        std::int64_t Due;
        std::uint64_t Sequence;
        std::uint32_t Id;
    };
    static bool Less(const TNode& a, const TNode& b) {
        return a.Due != b.Due ? a.Due < b.Due : a.Sequence < b.Sequence;
    }
    // By slot: where the entry is (a heap position, InWheel or NotArmed), its due time, and its links in
    // its bucket's list.
    struct TSlot {
        TScheduledEntry* Entry = nullptr;
        std::int64_t Due = 0;
        std::uint32_t Where = NotArmed;
        std::uint32_t Prev = None;
        std::uint32_t Next = None;
    };
    static std::size_t BucketOf(std::int64_t due) { return static_cast<std::size_t>(due) & (Buckets - 1); }

    // --- wheel: entries due in [FCursor, FCursor + WheelSpan)
    void WheelAppend(std::uint32_t id, std::int64_t due);
    void WheelUnlink(std::uint32_t id);
    // The first non-empty bucket from the cursor's on; only when FWheelCount > 0.
    std::size_t FirstBucket() const;
    // Moves the window forward to start at cursor (no entry is due before it) and takes in what the
    // heap holds for the new part of the window.
    void AdvanceCursor(std::int64_t cursor);
    // An entry is armed before the window: the window moves back, and what no longer fits goes to the heap.
    void RetreatCursor(std::int64_t cursor);
    void Unschedule(std::uint32_t id);

    // --- heap: entries due at or after FCursor + WheelSpan
    void HeapPush(std::uint32_t id, std::int64_t due, std::uint64_t sequence);
    void SiftUp(std::size_t i);
    void SiftDown(std::size_t i);
    void Place(std::size_t i, const TNode& n) {
        FHeap[i] = n;
        FSlots[n.Id].Where = static_cast<std::uint32_t>(i);
    }
    void RemoveAt(std::size_t i);

    std::uint32_t IdOf(TScheduledEntry& entry);
    void Release(TScheduledEntry& entry);
    bool IsArmed(const TScheduledEntry& e) const { return FSlots[e.FId].Where != NotArmed; }

    std::vector<TSlot> FSlots;
    std::vector<std::uint32_t> FFreeIds;
    std::vector<TNode> FHeap;
    std::uint32_t FHead[Buckets];
    std::uint32_t FTail[Buckets];
    std::uint64_t FBitmap[BitmapWords] = {};
    std::size_t FWheelCount = 0;
    std::int64_t FCursor = 0;
    std::int64_t FLastNow = 0; // the time of the last dispatch: where a fresh window starts
    std::uint64_t FNextSequence = 0;
};

} // namespace vcl
