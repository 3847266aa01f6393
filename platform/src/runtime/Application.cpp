#include <vcl/Forms.h>
#include <vcl/Resources.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TApplication)
// clang-format on

namespace {
std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps until the next entry falls due; wakes early when told.
class THeadlessLoop final : public TLoopDriver {
public:
    void Run() override {
        while (!Application->Terminated()) Application->HandleMessage();
    }
    void Wake() override {}
};
THeadlessLoop HeadlessLoop;
} // namespace

TApplication* Application = nullptr;

namespace {
// A package's code must stay while the application owns, at any depth, a component of its classes.
std::string ApplicationUsesModule(HMODULE module) {
    if (Application == nullptr) return {};
    std::vector<const TComponent*> pending{Application};
    while (!pending.empty()) {
        const TComponent* c = pending.back();
        pending.pop_back();
        if (c != Application && IsAddressInModule(c->ClassType(), module))
            return "component " + (c->GetName().empty() ? std::string("(unnamed)") : c->GetName()) +
                   " of class " + c->ClassName().Str();
        for (const TComponent* child : c->ComponentList()) pending.push_back(child);
    }
    return {};
}
[[maybe_unused]] const bool ApplicationKeepsModulesInUse = (AddModuleInUseProc(&ApplicationUsesModule), true);
} // namespace

namespace {
// The application object lives as long as the library.
struct TApplicationHolder {
    std::unique_ptr<TApplication> App;
    TApplicationHolder() : App(std::make_unique<TApplication>(nullptr)) { Application = App.get(); }
    ~TApplicationHolder() {
        App.reset();
        Application = nullptr;
    }
} ApplicationHolder;
} // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), FSteadyOrigin(SteadyMs()) {
    FDriver = &HeadlessLoop;
}

TApplication::~TApplication() = default;

void TApplication::UseManualClock(std::int64_t startMs) {
    FManualClock = true;
    FManualNow = startMs;
}

void TApplication::UseSteadyClock() {
    FManualClock = false;
    FSteadyOrigin = SteadyMs() - FManualNow;
    FBatchNow = FManualNow;
}

std::int64_t TApplication::Now() const {
    if (FManualClock) return FManualNow;
    return FBatchDepth > 0 ? FBatchNow : SteadyMs() - FSteadyOrigin;
}

TApplication::TClockBatch::TClockBatch(TApplication& app) : FApp(app) {
    FApp.FBatchNow = SteadyMs() - FApp.FSteadyOrigin;
    ++FApp.FBatchDepth;
}

TApplication::TClockBatch::~TClockBatch() {
    // The outer batch, if any, goes on after time has passed in this one.
    if (--FApp.FBatchDepth > 0) FApp.FBatchNow = SteadyMs() - FApp.FSteadyOrigin;
}

void TApplication::TClockBatch::Dispatched() {
    if (++FCount % RenewEvery == 0) FApp.FBatchNow = SteadyMs() - FApp.FSteadyOrigin;
}

void TApplication::AdvanceTime(std::int64_t ms) {
    if (!FManualClock) UseManualClock(Now());
    const std::int64_t target = FManualNow + (ms > 0 ? ms : 0);
    while (!FScheduler.Empty() && FScheduler.NextDue() <= target) {
        if (FScheduler.NextDue() > FManualNow) FManualNow = FScheduler.NextDue();
        FScheduler.DispatchOne(FManualNow);
    }
    FManualNow = target;
}

void TApplication::PostMessage(std::function<void()> action) {
    FScheduler.Post(std::move(action), Now());
}

void TApplication::PostMessageAfter(std::int64_t delayMs, std::function<void()> action) {
    FScheduler.Post(std::move(action), Now() + (delayMs > 0 ? delayMs : 0));
}

void TApplication::ProcessMessages() {
    if (FDriver) FDriver->ProcessToolkitEvents();
    // Only what is due when we start: an entry re-armed for "now" by a handler waits for the next call,
    // so a handler that keeps posting cannot hold the loop forever.
    TClockBatch batch(*this);
    const std::int64_t now = Now();
    std::size_t budget = FScheduler.Size() + 1024;
    while (budget-- > 0 && FScheduler.DispatchOne(now)) batch.Dispatched();
}

void TApplication::HandleMessage() {
    ProcessMessages();
    if (FTerminated) return;
    if (FManualClock) {
        // Nothing will ever fall due on its own on a manual clock: step to the next entry.
        if (!FScheduler.Empty())
            AdvanceTime(FScheduler.NextDue() - FManualNow);
        else
            Terminate();
        return;
    }
    const std::int64_t wait = FScheduler.Empty() ? 10 : FScheduler.NextDue() - Now();
    if (wait <= 0) return;
    if (FDriver && FDriver->WaitForEvents(wait)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(wait < 10 ? wait : 10));
}

void TApplication::Run() {
    FTerminated = false;
    if (FDriver) FDriver->Run();
}

void TApplication::Terminate() {
    FTerminated = true;
    if (FDriver) FDriver->Wake();
}

void TApplication::RunUntil(const std::function<bool()>& done) {
    while (!done() && !FTerminated) HandleMessage();
}

void TApplication::SetLoopDriver(TLoopDriver* driver) {
    FDriver = driver ? driver : &HeadlessLoop;
}

void TApplication::HandleException(TObject* sender) {
    auto current = std::current_exception();
    if (!current) return;
    try {
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        if (FOnException)
            FOnException(sender, e);
        else
            ShowException(e);
    } catch (const std::exception& e) {
        const Exception wrapped(e.what());
        if (FOnException)
            FOnException(sender, wrapped);
        else
            ShowException(wrapped);
    } catch (...) {
        const Exception wrapped("An unknown exception was raised");
        if (FOnException)
            FOnException(sender, wrapped);
        else
            ShowException(wrapped);
    }
}

void TApplication::ShowException(const Exception& e) {
    if (FPresenter) {
        FPresenter(e);
        return;
    }
    std::cerr << e.Message() << std::endl;
}

void TApplication::RunModalHook(TComponent* dialog) {
    if (FModalHook) FModalHook(dialog);
}

void TApplication::ResetForTests() {
    // Posted messages are dropped; timers still alive are taken off the schedule.
    FScheduler.Clear();
    FScheduler.OnEarlier = nullptr;
    FManualClock = true;
    FManualNow = 0;
    FTerminated = false;
    FDriver = &HeadlessLoop;
    FOnException = nullptr;
    FPresenter = nullptr;
    FModalHook = nullptr;
}

} // namespace vcl
