// The schedule against a model of what it promises: entries fall due in time order, then in arming
// order; re-arming moves an entry, disarming leaves nothing behind. Random operations over every path of
// the wheel and the heap: near and far due times, due times before everything armed (a clock set
// back), jumps of the clock past the wheel's span, entries that re-arm or disarm others while they run.
#include <gtest/gtest.h>

#include <vcl/Scheduler.h>

#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace scheduler_test {

using namespace vcl;

struct TModel;

class TProbe final : public TScheduledEntry {
public:
    TProbe(TModel& model, int index) : FModel(model), FIndex(index) {}
    int Index() const { return FIndex; }

protected:
    void Fire() override;

private:
    TModel& FModel;
    int FIndex;
};

struct TModel {
    TScheduler Schedule;
    std::vector<std::unique_ptr<TProbe>> Probes;
    // (due, arming number, index) of every armed probe.
    std::set<std::tuple<std::int64_t, std::uint64_t, int>> Armed;
    std::vector<std::tuple<std::int64_t, std::uint64_t, int>> Where; // by index; due < 0 means not armed
    std::uint64_t Armings = 0;
    std::vector<int> Fired;
    std::mt19937 Random{12345};
    std::int64_t Now = 0;

    void Arm(int i, std::int64_t due) {
        Disarm(i);
        Schedule.Arm(*Probes[static_cast<std::size_t>(i)], due);
        Where[static_cast<std::size_t>(i)] = {due, Armings, i};
        Armed.insert({due, Armings++, i});
    }
    void Disarm(int i) {
        auto& w = Where[static_cast<std::size_t>(i)];
        if (std::get<0>(w) >= 0) Armed.erase(w);
        w = {-1, 0, i};
        Schedule.Disarm(*Probes[static_cast<std::size_t>(i)]);
    }
    std::int64_t RandomDue() {
        switch (Random() % 8) {
        case 0:
            return Now + 1024 + static_cast<std::int64_t>(Random() % 5000); // past the wheel
        case 1:
            return Now > 50 ? Now - static_cast<std::int64_t>(Random() % 50) : Now; // before now
        case 2:
            return Now + 1023 + static_cast<std::int64_t>(Random() % 3); // the wheel's edge
        default:
            return Now + static_cast<std::int64_t>(Random() % 200);
        }
    }
    // A probe that runs sometimes re-arms itself (as a timer does), or moves or disarms another.
    void Fired_(int i) {
        auto& w = Where[static_cast<std::size_t>(i)];
        ASSERT_FALSE(Armed.empty());
        ASSERT_EQ(*Armed.begin(), w) << "probe " << i << " ran out of order";
        Armed.erase(Armed.begin());
        w = {-1, 0, i};
        Fired.push_back(i);
        switch (Random() % 4) {
        case 0:
            Arm(i, Now + 110);
            break;
        case 1:
            Arm(static_cast<int>(Random() % Probes.size()), RandomDue());
            break;
        case 2:
            Disarm(static_cast<int>(Random() % Probes.size()));
            break;
        default:
            break;
        }
    }
};

void TProbe::Fire() {
    FModel.Fired_(FIndex);
}

TEST(Scheduler, DispatchesInTimeThenArmingOrderWhateverTheMixOfOperations) {
    TModel m;
    constexpr int n = 300;
    for (int i = 0; i < n; ++i) {
        m.Probes.push_back(std::make_unique<TProbe>(m, i));
        m.Where.emplace_back(-1, 0, i);
    }
    long dispatched = 0;
    for (int step = 0; step < 20000; ++step) {
        const auto op = m.Random() % 10;
        if (op < 4) {
            m.Arm(static_cast<int>(m.Random() % n), m.RandomDue());
        } else if (op < 5) {
            m.Disarm(static_cast<int>(m.Random() % n));
        } else {
            // Time moves on, now and then by more than the wheel's span, and sometimes back (a test's
            // manual clock set to an earlier time).
            const auto jump = m.Random() % 50;
            if (jump == 0)
                m.Now += 3000;
            else if (jump == 1 && m.Now > 500)
                m.Now -= 500;
            else
                m.Now += static_cast<std::int64_t>(m.Random() % 20);
            while (m.Schedule.DispatchOne(m.Now)) {
                ++dispatched;
                if (testing::Test::HasFatalFailure()) return;
            }
            // Nothing due is left behind, and the schedule's own view agrees with the model's.
            if (!m.Armed.empty()) {
                ASSERT_GT(std::get<0>(*m.Armed.begin()), m.Now);
                ASSERT_EQ(m.Schedule.NextDue(), std::get<0>(*m.Armed.begin()));
            }
            ASSERT_EQ(m.Schedule.Size(), m.Armed.size());
        }
        for (int i = 0; i < n; i += 37)
            ASSERT_EQ(m.Probes[static_cast<std::size_t>(i)]->Armed(),
                      std::get<0>(m.Where[static_cast<std::size_t>(i)]) >= 0);
    }
    EXPECT_GT(dispatched, 5000);
    // Freeing armed entries takes them off.
    m.Probes.resize(n / 2);
    for (int i = n / 2; i < n; ++i) {
        auto& w = m.Where[static_cast<std::size_t>(i)];
        if (std::get<0>(w) >= 0) m.Armed.erase(w);
    }
    EXPECT_EQ(m.Schedule.Size(), m.Armed.size());
    m.Schedule.Clear();
    EXPECT_TRUE(m.Schedule.Empty());
}

TEST(Scheduler, EntriesOfOneMomentKeepTheirOrderAcrossTheHeapAndTheWheel) {
    // Armed far ahead (into the heap) and near (into the wheel) for the same moment, interleaved; and a
    // message for a moment before all of them, which moves the window back.
    TModel m;
    for (int i = 0; i < 8; ++i) {
        m.Probes.push_back(std::make_unique<TProbe>(m, i));
        m.Where.emplace_back(-1, 0, i);
    }
    m.Arm(0, 5000);
    m.Arm(1, 5000);
    m.Schedule.DispatchOne(4500); // nothing due; the window moves only as far as the earliest entry
    m.Arm(2, 5000);
    m.Arm(3, 4990);
    m.Arm(4, 5000);
    m.Arm(5, 10);
    m.Arm(6, 5000);
    m.Schedule.DispatchOne(10);
    m.Arm(7, 5000);
    // Each probe that runs checks that it is the model's earliest (and may re-arm itself or others).
    for (int k = 0; k < 40 && !m.Armed.empty(); ++k) {
        m.Now = std::get<0>(*m.Armed.begin());
        ASSERT_TRUE(m.Schedule.DispatchOne(m.Now));
        if (testing::Test::HasFatalFailure()) return;
    }
    ASSERT_GE(m.Fired.size(), 6u);
    EXPECT_EQ(std::vector<int>(m.Fired.begin(), m.Fired.begin() + 2), (std::vector<int>{5, 3}));
}

} // namespace scheduler_test
