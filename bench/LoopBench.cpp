// The real event loop: the application's own loop on the steady clock, as a program runs, rather than
// the manual clock of the other benchmarks (which sets the clock to each due time, so nothing can be
// late and no clock is read). Printed, for 10,000 timers that disable and re-enable themselves every
// 110 ms (the refresh pattern of the bound controls) and for 10,000 bound spin edits at their interval:
// CPU time of the process as a share of one core over the wall time, the ticks delivered against the
// ideal count, and how late the ticks came (the loop's own lateness, measured with a clock of the
// benchmark's own). The manual-clock CPU figure of the same work stands beside it, labelled as such.
#include "LoopScenarios.h"

#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace loop_bench {

using namespace vcl;
using Clock = std::chrono::steady_clock;

using vemla_bench::ProcessCpuSeconds;
using vemla_bench::RunRealLoop;
using TFigures = vemla_bench::TLoopFigures;

// The benchmark's own clock, in the application's milliseconds (fractional).
struct TOwnClock {
    Clock::time_point Origin;
    double OffsetMs = 0;
    void Sync() {
        // Application->Now() outside a dispatch batch is a fresh reading of its clock.
        Origin = Clock::now();
        OffsetMs = static_cast<double>(Application->Now());
    }
    double Now() const {
        return OffsetMs + std::chrono::duration<double, std::milli>(Clock::now() - Origin).count();
    }
};
TOwnClock Own;

struct TLateness {
    std::vector<float> Samples;
    void Add(double ms) { Samples.push_back(static_cast<float>(ms < 0 ? 0 : ms)); }
    void Print() {
        if (Samples.empty()) return;
        std::sort(Samples.begin(), Samples.end());
        auto at = [&](double q) { return Samples[static_cast<std::size_t>(q * (Samples.size() - 1))]; };
        // A tick due at t ms can only be seen once the millisecond clock reads t, so up to 1 ms is the
        // clock's grain; the loop's own lateness is what comes on top.
        std::printf("    lateness after the due time: median %.2f ms, 99%% %.2f ms, max %.2f ms\n", at(0.5),
                    at(0.99), Samples.back());
    }
};

// A timer with the refresh pattern; records its lateness against the due time it armed for.
struct TRefresher : TObject {
    TTimer* Timer = nullptr;
    std::int64_t Due = 0;
    long Ticks = 0;
    TLateness* Late = nullptr;
    void Arm() { Due = Application->Now() + static_cast<std::int64_t>(Timer->GetInterval()); }
    void OnTimer(TObject*) {
        if (Late) Late->Add(Own.Now() - static_cast<double>(Due));
        ++Ticks;
        Timer->SetEnabled(false);
        Timer->SetEnabled(true);
        Arm();
    }
};

void Report(const char* what, const TFigures& f, long ideal, double manualCpuPerSecond) {
    std::printf("  %s\n", what);
    std::printf("    real loop: CPU %.3f s over %.2f s of wall time = %.2f%% of one core (target <= 2%%); "
                "%ld ticks of %ld ideal (%.2f%%), %.0f wake-ups per second\n",
                f.Cpu, f.Wall, f.Cpu / f.Wall * 100.0, f.Ticks, ideal,
                100.0 * static_cast<double>(f.Ticks) / static_cast<double>(ideal),
                static_cast<double>(f.Wakeups) / f.Wall);
    std::printf("    manual clock (simulated, no clock reads, nothing late): %.2f%% of one core\n",
                manualCpuPerSecond * 100.0);
}

TFigures Timers(int n, double seconds, bool real, TLateness* late) {
    Application->ResetForTests();
    if (real) Application->UseSteadyClock();
    std::vector<std::unique_ptr<TRefresher>> refreshers;
    std::vector<std::unique_ptr<TTimer>> timers;
    for (int i = 0; i < n; ++i) {
        auto& r = refreshers.emplace_back(std::make_unique<TRefresher>());
        auto& t = timers.emplace_back(std::make_unique<TTimer>(nullptr));
        r->Timer = t.get();
        r->Late = late;
        t->SetInterval(110);
        t->SetOnTimer(TNotifyEvent(r.get(), &TRefresher::OnTimer));
        r->Arm();
    }
    TFigures f;
    if (real) {
        Own.Sync();
        f = RunRealLoop(seconds);
    } else {
        const double cpu0 = ProcessCpuSeconds();
        Application->AdvanceTime(static_cast<std::int64_t>(seconds * 1000));
        f.Cpu = ProcessCpuSeconds() - cpu0;
        f.Wall = seconds;
    }
    for (auto& r : refreshers) f.Ticks += r->Ticks;
    timers.clear();
    Application->ResetForTests();
    return f;
}

TFigures SpinEdits(int n, double seconds, bool real) {
    Application->ResetForTests();
    if (real) Application->UseSteadyClock();
    const TFigures f = vemla_bench::SpinEdits(n, seconds, real);
    Application->ResetForTests();
    return f;
}

} // namespace loop_bench

int main(int argc, char** argv) {
    using namespace loop_bench;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    constexpr int n = 10000;
    const long ideal = static_cast<long>(n * (seconds * 1000.0 / 110.0));
    std::printf("The platform's own loop on the steady clock, %.1f s of wall time per run\n", seconds);

    TLateness late;
    const TFigures manualTimers = Timers(n, seconds, false, nullptr);
    const TFigures realTimers = Timers(n, seconds, true, &late);
    Report("10,000 timers at 110 ms, each disabling and re-enabling itself", realTimers, ideal,
           manualTimers.Cpu / manualTimers.Wall);
    late.Print();

    const TFigures manualSpins = SpinEdits(n, seconds, false);
    const TFigures realSpins = SpinEdits(n, seconds, true);
    Report("10,000 bound spin edits at their interval (110 ms)", realSpins, ideal,
           manualSpins.Cpu / manualSpins.Wall);
    return 0;
}
