#include <vcl/ExtCtrls.h>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TTimer,
    Property("Enabled",  &TTimer::GetEnabled,  &TTimer::SetEnabled).Default(true),
    Property("Interval", &TTimer::GetInterval, &TTimer::SetInterval).Default(1000),
    // Through the setter, so that a timer read from a form file is armed once it has its handler.
    Property("OnTimer",  &TTimer::GetOnTimer,  &TTimer::SetOnTimer))
// clang-format on

VCL_REGISTER_CLASSES(TTimer)

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
    if (FAlive) *FAlive = false;
    Application->Scheduler().Disarm(FTick);
}

void TTimer::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal value) {
    if (value == FInterval) return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent value) {
    FOnTimer = value;
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    auto& schedule = Application->Scheduler();
    if (FEnabled && FInterval != 0 && FOnTimer.Assigned())
        schedule.Arm(FTick, Application->Now() + static_cast<std::int64_t>(FInterval));
    else
        schedule.Disarm(FTick);
}

void TTimer::Timer() {
    FOnTimer(this);
}

namespace {

// Points the timer at this tick's flag while the handler runs and back at the enclosing tick's on every
// way out, an exception included, so the timer never keeps the address of a frame that is gone. A timer
// freed meanwhile passes its death on to the enclosing tick.
class TTickScope {
public:
    explicit TTickScope(bool*& slot) : FSlot(slot), FOuter(slot) { FSlot = &Alive; }
    ~TTickScope() {
        if (Alive)
            FSlot = FOuter;
        else if (FOuter)
            *FOuter = false;
    }
    TTickScope(const TTickScope&) = delete;
    TTickScope& operator=(const TTickScope&) = delete;

    bool Alive = true;

private:
    bool*& FSlot; // the timer's FAlive; not touched once the timer is gone
    bool* FOuter;
};

} // namespace

void TTimer::TTick::Fire() {
    TTimer& timer = FOwner;
    const std::int64_t due = Due();
    // Still enabled and not re-armed by the handler: the next period follows this one.
    auto scheduleNext = [&] {
        if (Armed() || !timer.FEnabled || timer.FInterval == 0 || !timer.FOnTimer.Assigned()) return;
        std::int64_t next = due + static_cast<std::int64_t>(timer.FInterval);
        const std::int64_t now = Application->Now();
        if (next <= now) next = now + static_cast<std::int64_t>(timer.FInterval); // missed periods coalesce
        Application->Scheduler().Arm(*this, next);
    };
    TTickScope tick(timer.FAlive);
    try {
        timer.Timer();
    } catch (...) {
        try {
            Application->HandleException(tick.Alive ? &timer : nullptr);
        } catch (...) {
            // The report itself raised (an OnException that rethrows): the exception leaves the loop,
            // but the timer keeps its period, as it does after a handler that returns.
            if (tick.Alive) scheduleNext();
            throw;
        }
    }
    if (tick.Alive) scheduleNext();
}

} // namespace vcl
