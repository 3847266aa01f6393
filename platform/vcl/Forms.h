// The application object: clock, message loop, timers' schedule, exception reporting, modal hook.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <vcl/Classes.h>
#include <vcl/Scheduler.h>

namespace vcl {

VCL_EVENT_TYPE(TExceptionEvent, TObject*, const Exception&);

// How the application waits for the next message. The headless default sleeps until the next entry
// falls due; a widgetset runs its toolkit's event loop instead and calls DispatchDue when told to wake.
class TLoopDriver {
public:
    virtual ~TLoopDriver() = default;
    // Runs until the application is terminated.
    virtual void Run() = 0;
    // The schedule changed: an entry is due earlier than before, or the application was terminated.
    virtual void Wake() = 0;
    // Gives the toolkit a chance to process its own pending events (ProcessMessages).
    virtual void ProcessToolkitEvents() {}
};

class TApplication : public TComponent {
    VCL_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // --- clock. Programs use the steady clock; tests switch to a manual one that moves only when told.
    void UseManualClock(std::int64_t startMs = 0);
    void UseSteadyClock();
    bool HasManualClock() const { return FManualClock; }
    // Milliseconds on the application's clock.
    std::int64_t Now() const;
    // Moves the manual clock forward, dispatching in time order every tick and message that falls due
    // on the way; the clock stands at each entry's due time while it runs.
    void AdvanceTime(std::int64_t ms);

    // --- messages
    // Runs a closure from the message loop, after what is already due now.
    void PostMessage(std::function<void()> action);
    void PostMessageAfter(std::int64_t delayMs, std::function<void()> action);
    // Dispatches everything that is due now.
    void ProcessMessages();
    // Dispatches what is due now, or waits for the next thing to fall due, once.
    void HandleMessage();
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Dispatches due entries until the condition holds or the application is terminated (modal loops).
    void RunUntil(const std::function<bool()>& done);

    TScheduler& Scheduler() { return FScheduler; }
    void SetLoopDriver(TLoopDriver* driver);
    TLoopDriver* LoopDriver() const { return FDriver; }

    // --- exceptions. Call from a catch block: reports the exception being handled through OnException,
    // else through the exception presenter (a widgetset's message box), else on standard error.
    void HandleException(TObject* sender);
    void ShowException(const Exception& e);
    TExceptionEvent GetOnException() const { return FOnException; }
    void SetOnException(TExceptionEvent e) { FOnException = e; }
    void SetExceptionPresenter(std::function<void(const Exception&)> presenter) {
        FPresenter = std::move(presenter);
    }

    // --- modal dialogs. The hook runs each time a modal dialog is showing, with the dialog.
    void SetModalHook(std::function<void(TComponent* dialog)> hook) { FModalHook = std::move(hook); }
    void RunModalHook(TComponent* dialog);
    bool HasModalHook() const { return static_cast<bool>(FModalHook); }

    AnsiString GetTitle() const { return FTitle; }
    void SetTitle(const AnsiString& t) { FTitle = t; }

    // Back to a fresh state for the next test: manual clock at 0, empty schedule, no hooks, handlers or
    // driver, not terminated.
    void ResetForTests();

private:
    bool FManualClock = false;
    std::int64_t FManualNow = 0;
    std::int64_t FSteadyOrigin = 0;
    bool FTerminated = false;
    TScheduler FScheduler;
    TLoopDriver* FDriver = nullptr;
    TExceptionEvent FOnException;
    std::function<void(const Exception&)> FPresenter;
    std::function<void(TComponent*)> FModalHook;
    AnsiString FTitle;
};

// The one application object of the process; made when the platform library loads.
extern TApplication* Application;

} // namespace vcl
