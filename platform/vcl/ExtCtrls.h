// Extra controls; for now the timer.
#pragma once

#include <vcl/Classes.h>
#include <vcl/Forms.h>
#include <vcl/Scheduler.h>

namespace vcl {

// Calls OnTimer every Interval milliseconds while Enabled, from the application's message loop. Any
// change of Enabled, Interval or OnTimer starts the period anew: the next tick comes one full interval
// later. A handler that raises goes to Application->HandleException and the timer goes on as the
// handler left it.
class TTimer : public TComponent {
    VCL_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    Cardinal GetInterval() const { return FInterval; }
    void SetInterval(Cardinal value);
    TNotifyEvent GetOnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent value);

    // Armed on the application's schedule (enabled, a non-zero interval and a handler).
    bool Ticking() const { return FTick.Armed(); }

protected:
    virtual void Timer();

private:
    class TTick final : public TScheduledEntry {
    public:
        explicit TTick(TTimer& owner) : FOwner(owner) {}

    protected:
        void Fire() override;

    private:
        TTimer& FOwner;
    };
    void UpdateTimer();

    bool FEnabled = true;
    Cardinal FInterval = 1000;
    TNotifyEvent FOnTimer;
    TTick FTick{*this};
    bool* FAlive = nullptr; // set while a tick runs; cleared if the handler frees the timer
};

} // namespace vcl
