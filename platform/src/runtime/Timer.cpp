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

void TTimer::TTick::Fire() {
    TTimer& timer = FOwner;
    const std::int64_t due = Due();
    bool alive = true;
    bool* outer = timer.FAlive;
    timer.FAlive = &alive;
    try {
        timer.Timer();
    } catch (...) {
        if (alive)
            Application->HandleException(&timer);
        else
            Application->HandleException(nullptr);
    }
    if (!alive) {
        if (outer) *outer = false;
        return;
    }
    timer.FAlive = outer;
    // Still enabled and not re-armed by the handler: the next period follows this one.
    if (!Armed() && timer.FEnabled && timer.FInterval != 0 && timer.FOnTimer.Assigned()) {
        std::int64_t next = due + static_cast<std::int64_t>(timer.FInterval);
        const std::int64_t now = Application->Now();
        if (next <= now) next = now + static_cast<std::int64_t>(timer.FInterval); // missed periods coalesce
        Application->Scheduler().Arm(*this, next);
    }
}

} // namespace vcl
