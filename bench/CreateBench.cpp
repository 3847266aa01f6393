// Building a form in code: creating bound edits on one owner and binding each to a panel of the same
// owner (Component, then PropertyName), as a program that builds its forms in code or a designer that
// drops many controls does. Printed: microseconds per control at 2,000, 20,000 and 100,000 controls,
// against the target of 2 us, and the ratio of the per-control cost at 100,000 to that at 2,000
// (target: at most 1.3, that is linear). Freeing the owner is timed beside it.
#include "BenchRatio.h"

#include <controls/VemlaEdit.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace vcl;
using Clock = std::chrono::steady_clock;

struct TFigures {
    double CreateUs = 0;
    double FreeUs = 0;
};

TFigures CreateAndBind(int n) {
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* panel = new TPanel(owner.get());
    panel->SetName("Panel1");
    const auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) {
        auto* edit = new vemla::TVemlaEdit(owner.get());
        edit->SetComponent(panel);
        edit->SetPropertyName("Caption");
    }
    const auto t1 = Clock::now();
    owner.reset();
    const auto t2 = Clock::now();
    TFigures f;
    f.CreateUs = std::chrono::duration<double, std::micro>(t1 - t0).count() / n;
    f.FreeUs = std::chrono::duration<double, std::micro>(t2 - t1).count() / n;
    return f;
}

void CreateBoundEdits(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CreateAndBind(n));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(CreateBoundEdits)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Application->UseManualClock();
    vemla_bench::TRecordingReporter r;
    if (int rc = vemla_bench::RunAll(argc, argv, r)) return rc;
    std::printf("\ncreate + bind of a bound edit on one owner, one run each (min of 3):\n");
    double at2k = 0, at100k = 0;
    for (int n : {2000, 20000, 100000}) {
        TFigures best{1e9, 1e9};
        for (int k = 0; k < 3; ++k) {
            const TFigures f = CreateAndBind(n);
            if (f.CreateUs < best.CreateUs) best.CreateUs = f.CreateUs;
            if (f.FreeUs < best.FreeUs) best.FreeUs = f.FreeUs;
        }
        std::printf("  %6d controls: %.3f us per control to create and bind (target 2), %.3f us to free\n", n,
                    best.CreateUs, best.FreeUs);
        if (n == 2000) at2k = best.CreateUs;
        if (n == 100000) at100k = best.CreateUs;
    }
    std::printf("  per-control cost at 100,000 / at 2,000 = %.2f (target at most 1.3)\n", at100k / at2k);
    return 0;
}
