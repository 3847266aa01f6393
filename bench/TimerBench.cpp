// The timer service. Printed: ns per dispatched tick with 100,000 armed timers; the refresh pattern of
// the bound controls (each handler disables its timer and enables it again) with 10,000 timers at
// 110 ms over 10 s of manual clock, as CPU per simulated second; and the memory of a component and a
// timer. The manual clock stands at each due time while the entry runs, so nothing can be late on it:
// lateness and CPU on the real loop are LoopBench's.
#include "BenchRatio.h"

#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace vcl;

struct TCounter : TObject {
    long Ticks = 0;
    void Tick(TObject*) { ++Ticks; }
    // What every bound control does on each tick.
    void Refresh(TObject* sender) {
        auto* t = static_cast<TTimer*>(sender);
        t->SetEnabled(false);
        ++Ticks;
        t->SetEnabled(true);
    }
};

std::vector<std::unique_ptr<TTimer>> MakeTimers(int n, TCounter& c, bool refresh, bool varied) {
    std::vector<std::unique_ptr<TTimer>> timers;
    timers.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& t = timers.emplace_back(std::make_unique<TTimer>(nullptr));
        t->SetInterval(varied ? 100 + static_cast<Cardinal>(i % 13) : 110);
        t->SetOnTimer(refresh ? TNotifyEvent(&c, &TCounter::Refresh) : TNotifyEvent(&c, &TCounter::Tick));
    }
    return timers;
}

void DispatchWith100kTimers(benchmark::State& state) {
    Application->ResetForTests();
    TCounter c;
    auto timers = MakeTimers(100000, c, false, true);
    for (auto _ : state) Application->AdvanceTime(1);
    state.counters["ticks"] = static_cast<double>(c.Ticks);
    state.counters["ns_per_tick"] = benchmark::Counter(
        static_cast<double>(c.Ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    timers.clear();
    Application->ResetForTests();
}
BENCHMARK(DispatchWith100kTimers)->Unit(benchmark::kMicrosecond);

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv) {
    vemla_bench::TRecordingReporter r;
    if (int rc = vemla_bench::RunAll(argc, argv, r)) return rc;

    // Refresh pattern: 10,000 timers at 110 ms, 10 s of clock time.
    Application->ResetForTests();
    TCounter c;
    auto timers = MakeTimers(10000, c, true, false);
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    Application->AdvanceTime(10000);
    const double cpu = CpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const long expected = 10000L * (10000 / 110);
    std::printf(
        "\nrefresh pattern, 10,000 timers at 110 ms, 10 s of manual clock: %ld ticks (expected %ld)\n",
        c.Ticks, expected);
    std::printf(
        "  manual clock (simulated): CPU %.4f s for 10 s of clock = %.3f%% of one core; %.0f ns per tick "
        "incl. disable/enable (wall %.4f s); the real loop: LoopBench\n",
        cpu, cpu / 10.0 * 100.0, cpu * 1e9 / static_cast<double>(c.Ticks), wall);
    timers.clear();
    Application->ResetForTests();

    // Memory.
    constexpr int n = 10000;
    auto allocated = [] { return static_cast<std::size_t>(mallinfo2().uordblks); };
    std::size_t before = allocated();
    {
        TComponent owner(nullptr);
        before = allocated();
        for (int i = 0; i < n; ++i) new TComponent(&owner);
        std::printf("TComponent: sizeof %zu bytes, %zu bytes allocated per component owned by another\n",
                    sizeof(TComponent), (allocated() - before) / n);
    }
    before = allocated();
    {
        std::vector<TTimer*> list;
        list.reserve(n);
        before = allocated();
        for (int i = 0; i < n; ++i) list.push_back(new TTimer(nullptr));
        std::printf("TTimer: sizeof %zu bytes, %zu bytes allocated per timer\n", sizeof(TTimer),
                    (allocated() - before) / n);
        for (auto* t : list) delete t;
    }
    return 0;
}
