// The application's schedule of timer ticks and posted messages.
//
// Entries are kept in an indexed 4-ary heap ordered by due time, then by the order in which they were
// armed, so arming, disarming and dispatching each cost O(log n) and a disarmed entry leaves nothing
// behind. Timers re-arm themselves from their handlers constantly (every bound control does so on every
// tick), which is why removal must not be linear or lazy.
//
// The heap holds the keys itself and each entry's position lives in a dense array indexed by the
// entry's slot number, so moving nodes never touches the entries' own memory: with 100,000 timers
// spread over the address space that is the difference between cache hits and misses.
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
    TScheduler() = default;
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

    bool Empty() const { return FHeap.empty(); }
    std::size_t Size() const { return FHeap.size(); }
    // The earliest due time; only meaningful when not Empty().
    std::int64_t NextDue() const { return FHeap.front().Due; }
    // Takes the earliest entry off the schedule if it is due at or before the given time and runs it.
    // Returns false when nothing was due.
    bool DispatchOne(std::int64_t now);

    // Called when an entry is armed earlier than everything else: a real event loop wakes up.
    std::function<void()> OnEarlier;

private:
    friend class TScheduledEntry;
    static constexpr std::uint32_t NotArmed = static_cast<std::uint32_t>(-1);
    struct TNode {
        std::int64_t Due;
        std::uint64_t Sequence;
        std::uint32_t Id;
    };
    static bool Less(const TNode& a, const TNode& b) {
        return a.Due != b.Due ? a.Due < b.Due : a.Sequence < b.Sequence;
    }
    void SiftUp(std::size_t i);
    void SiftDown(std::size_t i);
    void Place(std::size_t i, const TNode& n) {
        FHeap[i] = n;
        FPosition[n.Id] = static_cast<std::uint32_t>(i);
    }
    void RemoveAt(std::size_t i);
    std::uint32_t IdOf(TScheduledEntry& entry);
    void Release(TScheduledEntry& entry);
    bool IsArmed(const TScheduledEntry& e) const { return FPosition[e.FId] != NotArmed; }

    std::vector<TNode> FHeap;
    std::vector<std::uint32_t> FPosition;   // by slot: the position in FHeap, or NotArmed
    std::vector<TScheduledEntry*> FEntries; // by slot: the entry (nil when free)
    std::vector<std::uint32_t> FFreeIds;
    std::uint64_t FNextSequence = 0;
};

} // namespace vcl
