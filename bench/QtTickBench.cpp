// The bound controls' refresh with Qt peers. One form holds 1,000 bound controls (the seven kinds in
// equal shares) bound to the properties of one component. Printed: ns per refresh tick with Qt peers
// (the window shown offscreen, Qt's painting included), with the headless widgetset's recording peers,
// and with no peers at all, both while the bound values stay put and while every tick has a new value
// to show; the ratios; and the CPU used per second of wall time when the form runs on Qt's event loop
// in real time.
#include "BenchRatio.h"
#include "LoopScenarios.h"

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>

#include <controls/VemlaEdit.h>
#include <headless/HeadlessWidgetSet.h>
#include <qt/QtWidgetSet.h>

namespace qtbench {

using namespace vcl;

// What the controls are bound to: one property of each kind they show.
class TBenchTarget : public TComponent {
    VCL_CLASS(TBenchTarget, TComponent)
public:
    using TComponent::TComponent;
    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& v) { FCaption = v; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment v) { FAlignment = v; }
    bool GetFlag() const { return FFlag; }
    void SetFlag(bool v) { FFlag = v; }
    Integer GetCount() const { return FCount; }
    void SetCount(Integer v) { FCount = v; }
    TBorderIcons GetIcons() const { return FIcons; }
    void SetIcons(TBorderIcons v) { FIcons = v; }

    // A new value for every property: each control has something new to show at its next tick.
    void Step() {
        ++FStep;
        FCaption = "Value " + std::to_string(FStep);
        FAlignment = static_cast<TAlignment>(FStep % 3);
        FFlag = !FFlag;
        FCount = FStep;
        FIcons = TBorderIcons::FromBits(static_cast<Cardinal>(FStep % 16));
    }
    void StepEvent(TObject*) { Step(); }

private:
    AnsiString FCaption = "Start";
    TAlignment FAlignment = taCenter;
    bool FFlag = true;
    Integer FCount = 1;
    TBorderIcons FIcons{biSystemMenu};
    int FStep = 0;
};

} // namespace qtbench

using qtbench::TBenchTarget;

// clang-format off
VCL_PUBLISHED(TBenchTarget,
    Property("Caption",   &TBenchTarget::GetCaption,   &TBenchTarget::SetCaption),
    Property("Alignment", &TBenchTarget::GetAlignment, &TBenchTarget::SetAlignment),
    Property("Flag",      &TBenchTarget::GetFlag,      &TBenchTarget::SetFlag),
    Property("Count",     &TBenchTarget::GetCount,     &TBenchTarget::SetCount),
    Property("Icons",     &TBenchTarget::GetIcons,     &TBenchTarget::SetIcons).Type(TypeInfoBorderIcons()))
// clang-format on

VCL_REGISTER_CLASSES(TBenchTarget)

namespace {

using namespace vcl;

constexpr int Controls = 1000;
constexpr int Columns = 40;

struct TKind {
    const char* Class;
    const char* Property;
    const char* Items; // Items.Strings of the list kinds
    unsigned Interval;
};
const TKind Kinds[] = {
    {"TVemlaEdit", "Caption", nullptr, 550},
    {"TVemlaComboBox", "Alignment", "'taLeftJustify' 'taRightJustify' 'taCenter'", 550},
    {"TVemlaListBox", "Alignment", "'taLeftJustify' 'taRightJustify' 'taCenter'", 550},
    {"TVemlaCheckBox", "Flag", nullptr, 110},
    {"TVemlaSpinEdit", "Count", nullptr, 110},
    {"TVemlaRadioGroup", "Alignment", "'taLeftJustify' 'taRightJustify' 'taCenter'", 550},
    {"TVemlaCheckListBox", "Icons", "'biSystemMenu' 'biMinimize' 'biMaximize' 'biHelp'", 550},
};
constexpr int KindCount = sizeof(Kinds) / sizeof(Kinds[0]);

// The form: 1,000 bound controls in a grid, 60 x 40 pixels each, and the target.
std::string FormText() {
    std::string s = "object BenchForm: TForm\n  ClientWidth = " + std::to_string(Columns * 60) +
                    "\n  ClientHeight = " + std::to_string((Controls / Columns) * 40) + "\n";
    for (int i = 0; i < Controls; ++i) {
        const TKind& k = Kinds[i % KindCount];
        s += "  object C" + std::to_string(i) + ": " + k.Class + "\n";
        s += "    Left = " + std::to_string((i % Columns) * 60) +
             "\n    Top = " + std::to_string((i / Columns) * 40) +
             "\n    Width = 58\n    Height = 38\n    Component = Target\n    PropertyName = '" + k.Property +
             "'\n";
        if (k.Items) s += "    Items.Strings = (" + std::string(k.Items) + ")\n";
        s += "  end\n";
    }
    return s + "  object Target: TBenchTarget\n  end\nend\n";
}

// Refresh ticks in 550 ms of steady state: the 110 ms kinds tick five times, the others once.
long TicksPer550() {
    long ticks = 0;
    for (int i = 0; i < Controls; ++i) ticks += 550 / Kinds[i % KindCount].Interval;
    return ticks;
}

enum class TPeers { None, Headless, Qt };

struct TFree {
    void operator()(TComponent* c) const { Free(c); }
};

// The form shown with the given peers, on the manual clock.
class TBenchForm {
public:
    explicit TBenchForm(TPeers peers) {
        Application->ResetForTests();
        if (peers == TPeers::Qt) {
            int argc = 0;
            FQt = std::make_unique<TQtApplication>(argc, nullptr);
        } else if (peers == TPeers::Headless) {
            FHeadless = std::make_unique<headless::THeadlessWidgetSet>();
            SetWidgetSet(FHeadless.get());
        }
        FForm.reset(static_cast<TCustomForm*>(ReadComponentFromText(FormText())));
        FForm->Show();
        Target = static_cast<TBenchTarget*>(FForm->FindComponent("Target"));
        Advance(1100);
    }
    ~TBenchForm() {
        FForm.reset();
        FQt.reset();
        SetWidgetSet(nullptr);
        FHeadless.reset();
        TQtApplication::FlushDeletedWidgets();
        Application->ResetForTests();
    }
    // Moves the clock; with Qt, lets Qt paint what changed, as its event loop would.
    void Advance(std::int64_t ms) {
        Application->AdvanceTime(ms);
        if (FQt) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        // The recording peers keep every update; the log of the widgetset is not the work measured.
        if (FHeadless) FHeadless->ClearLog();
    }
    TBenchTarget* Target = nullptr;

private:
    std::unique_ptr<TQtApplication> FQt;
    std::unique_ptr<headless::THeadlessWidgetSet> FHeadless;
    std::unique_ptr<TCustomForm, TFree> FForm;
};

void Refresh(benchmark::State& state, TPeers peers, bool changing, bool paint = true) {
    TBenchForm form(peers);
    for (auto _ : state) {
        if (changing) form.Target->Step();
        if (paint) {
            form.Advance(550);
        } else {
            // The peers' updates alone; Qt paints outside the measured time.
            Application->AdvanceTime(550);
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    state.counters["ticks"] = static_cast<double>(TicksPer550()) * static_cast<double>(state.iterations());
    state.counters["ns_per_tick"] =
        benchmark::Counter(static_cast<double>(TicksPer550()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void SteadyNone(benchmark::State& s) {
    Refresh(s, TPeers::None, false);
}
void SteadyHeadless(benchmark::State& s) {
    Refresh(s, TPeers::Headless, false);
}
void SteadyQt(benchmark::State& s) {
    Refresh(s, TPeers::Qt, false);
}
void ChangingNone(benchmark::State& s) {
    Refresh(s, TPeers::None, true);
}
void ChangingHeadless(benchmark::State& s) {
    Refresh(s, TPeers::Headless, true);
}
void ChangingQt(benchmark::State& s) {
    Refresh(s, TPeers::Qt, true);
}
void ChangingQtUnpainted(benchmark::State& s) {
    Refresh(s, TPeers::Qt, true, false);
}
BENCHMARK(SteadyNone)->Unit(benchmark::kMicrosecond);
BENCHMARK(SteadyHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(SteadyQt)->Unit(benchmark::kMicrosecond);
// The recording peers keep every update they are told; a bounded number of rounds keeps that small.
BENCHMARK(ChangingNone)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChangingHeadless)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(ChangingQt)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChangingQtUnpainted)->Unit(benchmark::kMicrosecond);

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The form on Qt's event loop in real time for the given seconds; CPU seconds per wall second.
double CpuPerWallSecond(double seconds, bool changing, std::uint64_t& wakeups) {
    Application->ResetForTests();
    int argc = 0;
    auto qt = std::make_unique<TQtApplication>(argc, nullptr);
    Application->UseSteadyClock();
    std::unique_ptr<TCustomForm, TFree> form(static_cast<TCustomForm*>(ReadComponentFromText(FormText())));
    auto* target = static_cast<TBenchTarget*>(form->FindComponent("Target"));
    TTimer stepper(nullptr);
    stepper.SetInterval(550);
    stepper.SetEnabled(changing);
    stepper.SetOnTimer(TNotifyEvent(target, &TBenchTarget::StepEvent));
    form->Show();
    // Settle: the first ticks, the first paint.
    Application->PostMessageAfter(1200, [] { Application->Terminate(); });
    Application->Run();
    const std::uint64_t wakeups0 = qt->LoopDriver().Wakeups();
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    Application->PostMessageAfter(static_cast<std::int64_t>(seconds * 1000),
                                  [] { Application->Terminate(); });
    Application->Run();
    const double cpu = CpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    wakeups = qt->LoopDriver().Wakeups() - wakeups0;
    form.reset();
    qt.reset();
    Application->ResetForTests();
    return cpu / wall;
}

// 10,000 bound spin edits at their interval on Qt's loop, no window: CPU per wall second.
vemla_bench::TLoopFigures SpinEditsOnQtLoop(double seconds) {
    Application->ResetForTests();
    int argc = 0;
    auto qt = std::make_unique<TQtApplication>(argc, nullptr);
    Application->UseSteadyClock();
    const auto f = vemla_bench::SpinEdits(10000, seconds, true);
    qt.reset();
    Application->ResetForTests();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    (void)vemla::TVemlaEdit::StaticClass(); // the package's controls are registered
    UseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    vemla_bench::TRecordingReporter r;
    if (int rc = vemla_bench::RunAll(argc, argv, r)) return rc;

    auto ns = [&](const char* name) {
        const double us = r.Ns(name); // per iteration, in microseconds
        return us * 1000.0 / static_cast<double>(TicksPer550());
    };
    std::printf("\n1,000 bound controls on one form, %ld refresh ticks per 550 ms:\n", TicksPer550());
    std::printf("  values unchanged: %.0f ns per tick with Qt peers, %.0f headless, %.0f without peers; "
                "Qt / headless = %.2f, Qt / none = %.2f\n",
                ns("SteadyQt"), ns("SteadyHeadless"), ns("SteadyNone"), ns("SteadyQt") / ns("SteadyHeadless"),
                ns("SteadyQt") / ns("SteadyNone"));
    std::printf(
        "  a new value at every tick: %.0f ns per tick with Qt peers (painting included), %.0f headless, "
        "%.0f without peers; Qt / headless = %.2f, Qt / none = %.2f\n",
        ns("ChangingQt"), ns("ChangingHeadless/iterations:200"), ns("ChangingNone"),
        ns("ChangingQt") / ns("ChangingHeadless/iterations:200"), ns("ChangingQt") / ns("ChangingNone"));
    std::printf("    of which the peers' updates of the widgets: %.0f ns per tick (Qt / headless = %.2f); "
                "the rest is "
                "Qt painting the changed widgets\n",
                ns("ChangingQtUnpainted"), ns("ChangingQtUnpainted") / ns("ChangingHeadless/iterations:200"));

    const double seconds = 3.0;
    std::uint64_t wakeSteady = 0, wakeChanging = 0;
    const double steady = CpuPerWallSecond(seconds, false, wakeSteady);
    const double changing = CpuPerWallSecond(seconds, true, wakeChanging);
    std::printf("  on Qt's event loop in real time, the window shown offscreen, %.0f s each:\n", seconds);
    std::printf("    values unchanged: %.1f ms CPU per second of wall time (%.1f%% of one core), %.0f timer "
                "wake-ups per second\n",
                steady * 1000, steady * 100, static_cast<double>(wakeSteady) / seconds);
    std::printf("    all values changing every 550 ms: %.1f ms CPU per second (%.1f%% of one core), %.0f "
                "wake-ups per second\n",
                changing * 1000, changing * 100, static_cast<double>(wakeChanging) / seconds);
    const auto spins = SpinEditsOnQtLoop(5.0);
    std::printf(
        "  10,000 bound spin edits at 110 ms on Qt's event loop (no window), %.1f s: %.2f%% of one core "
        "(target <= 2%%), %ld ticks of %.0f ideal\n",
        spins.Wall, spins.Cpu / spins.Wall * 100.0, spins.Ticks, 10000 * spins.Wall * 1000.0 / 110.0);
    return 0;
}
