// The refresh tick of the bound controls.
//
// Printed: (a) for each of the seven controls, the cost of one tick of its refresh timer (the timer
// switched off, the lookup of the property among the 40 published properties of the bound component,
// the read through the type information, the conversion and the display, the timer switched on again)
// as a ratio to a direct call of the bound property's getter; (b) 10,000 bound controls of all seven
// kinds on one form, each polling at its own interval, over 10 s of manual clock: CPU per tick and per
// simulated second, and the per-tick cost of 10,000 against 1,000 controls (1.0 means linear), each the
// best of three runs.
#include "BenchRatio.h"

#include <vcl/Classes.h>
#include <vcl/Forms.h>

#include <controls/VemlaCheckBox.h>
#include <controls/VemlaCheckListBox.h>
#include <controls/VemlaComboBox.h>
#include <controls/VemlaEdit.h>
#include <controls/VemlaListBox.h>
#include <controls/VemlaRadioGroup.h>
#include <controls/VemlaSpinEdit.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using namespace vcl;

VCL_ENUM(TBenchLevel, blLow, blMiddle, blHigh, blExtra)
using TBenchLevels = TSet<TBenchLevel>;

// Every getter call of the bench component, so a run can count the refreshes it made.
long GReads = 0;

// A component with 40 published properties, eight of each kind the controls bind to. The getters are
// real calls (not inlined into the caller), as a getter with any work in it would be.
class TBench40 : public TComponent {
    VCL_CLASS(TBench40, TComponent)
public:
    explicit TBench40(TComponent* AOwner) : TComponent(AOwner) {}

    template <int N>
    [[gnu::noinline]] AnsiString GetS() const {
        ++GReads;
        return FS[N];
    }
    template <int N>
    void SetS(const AnsiString& v) {
        FS[N] = v;
    }
    template <int N>
    [[gnu::noinline]] Integer GetI() const {
        ++GReads;
        return FI[N];
    }
    template <int N>
    void SetI(Integer v) {
        FI[N] = v;
    }
    template <int N>
    [[gnu::noinline]] TBenchLevel GetE() const {
        ++GReads;
        return FE[N];
    }
    template <int N>
    void SetE(TBenchLevel v) {
        FE[N] = v;
    }
    template <int N>
    [[gnu::noinline]] bool GetB() const {
        ++GReads;
        return FB[N];
    }
    template <int N>
    void SetB(bool v) {
        FB[N] = v;
    }
    template <int N>
    [[gnu::noinline]] TBenchLevels GetT() const {
        ++GReads;
        return FT[N];
    }
    template <int N>
    void SetT(TBenchLevels v) {
        FT[N] = v;
    }

    AnsiString FS[8] = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7"};
    Integer FI[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    TBenchLevel FE[8] = {blLow, blMiddle, blHigh, blExtra, blLow, blMiddle, blHigh, blExtra};
    bool FB[8] = {false, true, false, true, false, true, false, true};
    TBenchLevels FT[8] = {{},        {blLow},          {blMiddle}, {blLow, blHigh},
                          {blExtra}, {blLow, blExtra}, {blHigh},   {}};
};

#define BENCH_PROPS(N)                                                                                       \
    Property("S" #N, &TBench40::GetS<N>, &TBench40::SetS<N>),                                                \
        Property("I" #N, &TBench40::GetI<N>, &TBench40::SetI<N>),                                            \
        Property("E" #N, &TBench40::GetE<N>, &TBench40::SetE<N>),                                            \
        Property("B" #N, &TBench40::GetB<N>, &TBench40::SetB<N>),                                            \
        Property("T" #N, &TBench40::GetT<N>, &TBench40::SetT<N>)

// clang-format off
VCL_PUBLISHED(TBench40,
    BENCH_PROPS(0), BENCH_PROPS(1), BENCH_PROPS(2), BENCH_PROPS(3),
    BENCH_PROPS(4), BENCH_PROPS(5), BENCH_PROPS(6), BENCH_PROPS(7))
// clang-format on

// The form the controls live on.
class TBenchForm : public TWinControl {
    VCL_CLASS(TBenchForm, TWinControl)
public:
    explicit TBenchForm(TComponent* AOwner) : TWinControl(AOwner) {}
};
VCL_PUBLISHED(TBenchForm)

// The seven kinds, with the property letter each binds to.
enum TKind { kEdit, kComboBox, kListBox, kRadioGroup, kCheckBox, kSpinEdit, kCheckListBox, kKinds };
const char* const KindNames[kKinds] = {"Edit",     "ComboBox", "ListBox",     "RadioGroup",
                                       "CheckBox", "SpinEdit", "CheckListBox"};
const char KindLetters[kKinds] = {'S', 'E', 'E', 'E', 'B', 'I', 'T'};

// A control of the kind bound to property <letter><index> of the component, polling from now on as it
// would after its form was read. Returns the control's tick.
std::function<void()> MakeBound(TKind kind, TComponent* form, TBench40* bound, int index) {
    const AnsiString name = KindLetters[kind] + std::to_string(index);
    auto bind = [&](auto* c) -> std::function<void()> {
        c->SetComponent(bound);
        c->SetPropertyName(name);
        static_cast<TComponent*>(c)->Loaded(); // what the form reader does last: the timer starts
        return [c] { c->TimerEvent(nullptr); };
    };
    switch (kind) {
    case kEdit:
        return bind(new vemla::TVemlaEdit(form));
    case kComboBox:
        return bind(new vemla::TVemlaComboBox(form));
    case kListBox:
        return bind(new vemla::TVemlaListBox(form));
    case kRadioGroup:
        return bind(new vemla::TVemlaRadioGroup(form));
    case kCheckBox:
        return bind(new vemla::TVemlaCheckBox(form));
    case kSpinEdit:
        return bind(new vemla::TVemlaSpinEdit(form));
    case kCheckListBox:
        return bind(new vemla::TVemlaCheckListBox(form));
    default:
        return {};
    }
}

// (a) One tick of one control, the value unchanged between ticks (the common case: a display that
// already shows the value).
void Tick(benchmark::State& state, TKind kind) {
    Application->ResetForTests();
    auto* form = new TBenchForm(nullptr);
    auto* bound = new TBench40(form);
    std::function<void()> tick = MakeBound(kind, form, bound, 5);
    tick(); // the display now shows the value
    const long reads = GReads;
    for (auto _ : state) tick();
    if (GReads - reads != static_cast<long>(state.iterations())) state.SkipWithError("a tick did not read");
    Free(form);
    Application->ResetForTests();
}

// The direct call of the getter that the tick reads.
void Getter(benchmark::State& state, TKind kind) {
    TBench40 bound(nullptr);
    TBench40* b = &bound;
    benchmark::DoNotOptimize(b);
    for (auto _ : state) {
        switch (KindLetters[kind]) {
        case 'S':
            benchmark::DoNotOptimize(b->GetS<5>());
            break;
        case 'E':
            benchmark::DoNotOptimize(b->GetE<5>());
            break;
        case 'B':
            benchmark::DoNotOptimize(b->GetB<5>());
            break;
        case 'I':
            benchmark::DoNotOptimize(b->GetI<5>());
            break;
        default:
            benchmark::DoNotOptimize(b->GetT<5>());
            break;
        }
    }
}

void RegisterPerKind() {
    for (int k = 0; k < kKinds; ++k) {
        const auto kind = static_cast<TKind>(k);
        benchmark::RegisterBenchmark((std::string("Tick/") + KindNames[k]).c_str(),
                                     [kind](benchmark::State& s) { Tick(s, kind); });
        benchmark::RegisterBenchmark((std::string("Getter/") + KindNames[k]).c_str(),
                                     [kind](benchmark::State& s) { Getter(s, kind); });
    }
}

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

struct TScale {
    long Ticks = 0;
    double Cpu = 0;
};

// (b) n controls of all seven kinds in turn on one form, bound round-robin to 100 components (each to
// one of the eight properties of its kind), 10 s of manual clock. Every tick of every control is
// dispatched by the application's timer service.
TScale Scale(int n) {
    Application->ResetForTests();
    Application->UseManualClock();
    auto* form = new TBenchForm(nullptr);
    std::vector<TBench40*> bound;
    for (int i = 0; i < 100; ++i) bound.push_back(new TBench40(form));
    for (int i = 0; i < n; ++i)
        MakeBound(static_cast<TKind>(i % kKinds), form, bound[static_cast<std::size_t>(i % 100)],
                  (i / kKinds) % 8);
    // Some bound values change while the clock runs, so some refreshes also change what they show.
    Application->PostMessageAfter(5000, [&] {
        for (TBench40* b : bound)
            for (int j = 0; j < 8; ++j) {
                b->FS[j] += "+";
                b->FI[j] += 1;
                b->FE[j] = static_cast<TBenchLevel>((b->FE[j] + 1) % 4);
                b->FB[j] = !b->FB[j];
            }
    });
    const long reads = GReads;
    const double cpu0 = CpuSeconds();
    Application->AdvanceTime(10000);
    TScale r;
    r.Cpu = CpuSeconds() - cpu0;
    r.Ticks = GReads - reads;
    Free(form);
    Application->ResetForTests();
    return r;
}

} // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    RegisterPerKind();
    vemla_bench::TRecordingReporter r;
    if (int rc = vemla_bench::RunAll(argc, argv, r)) return rc;

    std::printf("\n(a) one refresh tick, bound component with 40 published properties\n");
    std::printf("  %-13s %12s %12s %10s\n", "control", "tick ns", "getter ns", "ratio");
    for (int k = 0; k < kKinds; ++k) {
        const double tick = r.Ns(std::string("Tick/") + KindNames[k]);
        const double getter = r.Ns(std::string("Getter/") + KindNames[k]);
        std::printf("  %-13s %12.1f %12.2f %10.0f\n", KindNames[k], tick, getter,
                    getter > 0 ? tick / getter : 0);
    }

    // Each kind's share of n controls polls every 550 ms or 110 ms (check box, spin edit).
    auto expectedTicks = [](int n) {
        long ticks = 0;
        for (int i = 0; i < n; ++i) {
            const auto kind = static_cast<TKind>(i % kKinds);
            ticks += (kind == kCheckBox || kind == kSpinEdit) ? 10000 / 110 : 10000 / 550;
        }
        return ticks;
    };
    // The best of three runs each, so that a busy machine disturbs the comparison less.
    auto best = [](int n) {
        TScale b = Scale(n);
        for (int i = 0; i < 2; ++i)
            if (TScale s = Scale(n); s.Cpu < b.Cpu) b = s;
        return b;
    };
    const TScale small = best(1000);
    const TScale large = best(10000);
    std::printf("\n(b) bound controls of all seven kinds on one form, 10 s of manual clock\n");
    for (const auto& [n, s] : {std::pair{1000, small}, std::pair{10000, large}}) {
        const double perTick = s.Cpu * 1e9 / static_cast<double>(s.Ticks);
        std::printf("  %6d controls: %ld ticks (expected %ld), CPU %.4f s = %.1f ms per simulated second, "
                    "%.0f ns per tick (target <= 1000 ns)\n",
                    n, s.Ticks, expectedTicks(n), s.Cpu, s.Cpu * 1000 / 10.0, perTick);
    }
    const double ratio =
        (large.Cpu / static_cast<double>(large.Ticks)) / (small.Cpu / static_cast<double>(small.Ticks));
    std::printf("  per-tick cost, 10,000 / 1,000 controls: %.2f (1.0 = linear in the number of controls)\n",
                ratio);
    return 0;
}
