// The real-loop scenarios shared by LoopBench (the platform's own loop) and QtTickBench (Qt's loop):
// bound spin edits polling a component's integer property at their interval on the steady clock, with
// the process's CPU time measured over the wall time.
#pragma once

#include <controls/VemlaSpinEdit.h>
#include <vcl/Forms.h>

#include <chrono>
#include <ctime>

#include <memory>
#include <sys/resource.h>
#include <vector>

namespace vemla_bench {

inline double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A component with an integer property, bound by the spin edits.
class TLoopSource : public vcl::TComponent {
    VCL_CLASS(TLoopSource, vcl::TComponent)
public:
    using vcl::TComponent::TComponent;
    [[gnu::noinline]] vcl::Integer GetValue() const {
        ++Reads;
        return FValue;
    }
    void SetValue(vcl::Integer v) { FValue = v; }
    vcl::Integer FValue = 7;
    static inline long Reads = 0;
};
VCL_PUBLISHED(TLoopSource, Property("Value", &TLoopSource::GetValue, &TLoopSource::SetValue))

struct TLoopFigures {
    double Cpu = 0, Wall = 0;
    long Ticks = 0;
    long Wakeups = 0; // times the process went to sleep and woke up again (voluntary context switches)
};

inline long VoluntarySwitches() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw;
}

// Runs the application's loop (whatever driver is installed) for the given wall time.
inline TLoopFigures RunRealLoop(double seconds) {
    using Clock = std::chrono::steady_clock;
    vcl::Application->PostMessageAfter(static_cast<std::int64_t>(seconds * 1000),
                                       [] { vcl::Application->Terminate(); });
    const long switches0 = VoluntarySwitches();
    const double cpu0 = ProcessCpuSeconds();
    const auto wall0 = Clock::now();
    vcl::Application->Run();
    TLoopFigures f;
    f.Cpu = ProcessCpuSeconds() - cpu0;
    f.Wakeups = VoluntarySwitches() - switches0;
    f.Wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    return f;
}

// n bound spin edits (bound round-robin to 100 components), polling as after their form was read, for
// the given time: on the real loop (the clock and driver the caller set up) or on the manual clock.
inline TLoopFigures SpinEdits(int n, double seconds, bool real) {
    auto owner = std::make_unique<vcl::TComponent>(nullptr);
    std::vector<TLoopSource*> sources;
    for (int i = 0; i < 100; ++i) sources.push_back(new TLoopSource(owner.get()));
    for (int i = 0; i < n; ++i) {
        auto* edit = new vemla::TVemlaSpinEdit(owner.get());
        edit->SetComponent(sources[static_cast<std::size_t>(i % 100)]);
        edit->SetPropertyName("Value");
        static_cast<vcl::TComponent*>(edit)->Loaded(); // what the form reader does last: the timer starts
    }
    const long reads = TLoopSource::Reads;
    TLoopFigures f;
    if (real) {
        f = RunRealLoop(seconds);
    } else {
        const double cpu0 = ProcessCpuSeconds();
        vcl::Application->AdvanceTime(static_cast<std::int64_t>(seconds * 1000));
        f.Cpu = ProcessCpuSeconds() - cpu0;
        f.Wall = seconds;
    }
    f.Ticks = TLoopSource::Reads - reads;
    return f;
}

} // namespace vemla_bench
