// The application object: clock, message loop, timers' schedule, exception reporting, modal hook; and
// the forms: top-level windows, shown modelessly or as modal dialogs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <vcl/Classes.h>
#include <vcl/Controls.h>
#include <vcl/Scheduler.h>

namespace vcl {

class TCustomForm;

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
    // Waits inside the toolkit until one of its events arrives or timeoutMs (the next due entry) has
    // passed, and processes what came (HandleMessage with nothing due, so modal loops block instead of
    // polling). False when the driver does not wait itself; HandleMessage then sleeps.
    virtual bool WaitForEvents(std::int64_t /*timeoutMs*/) { return false; }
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
    // Milliseconds on the application's clock. Inside a dispatch batch (TClockBatch) the steady clock
    // is read once for the batch rather than once per question: ten thousand timers re-arming
    // themselves would otherwise spend a fifth of their time reading the clock.
    std::int64_t Now() const;
    // Lives while a loop dispatches what is due: Now() answers from one reading of the steady clock,
    // renewed every RenewEvery dispatches (Dispatched()) and after a nested batch (a modal loop inside
    // a handler), so a long batch still sees time pass at that grain.
    class TClockBatch {
    public:
        static constexpr unsigned RenewEvery = 64;
        explicit TClockBatch(TApplication& app);
        ~TClockBatch();
        TClockBatch(const TClockBatch&) = delete;
        TClockBatch& operator=(const TClockBatch&) = delete;
        void Dispatched();

    private:
        TApplication& FApp;
        unsigned FCount = 0;
    };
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

    // --- forms (TCustomForm, below). A new form of class T (or of formClass, T or a descendant of it),
    // owned by the application and laid out from its form resources as vcl::CreateForm does; reference
    // holds it from the moment it exists, so that its OnCreate can use it, and is nil again when making
    // it fails. The first form made so becomes the main form.
    template <class T>
    void CreateForm(T*& reference);
    template <class T>
    void CreateForm(TClass formClass, T*& reference);
    // The main form: closing it terminates the application. Nil before the first CreateForm and after
    // the main form is freed.
    TCustomForm* GetMainForm() const;

    // Back to a fresh state for the next test: manual clock at 0, empty schedule, no hooks, handlers or
    // driver, not terminated.
    void ResetForTests();

private:
    bool FManualClock = false;
    std::int64_t FManualNow = 0;
    std::int64_t FSteadyOrigin = 0;
    unsigned FBatchDepth = 0;
    std::int64_t FBatchNow = 0;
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

// ---------------------------------------------------------------------------------------------------
// Forms

VCL_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
using TBorderIcons = TSet<TBorderIcon>;
// The set type "TBorderIcons".
PTypeInfo TypeInfoBorderIcons();
// The centred positions after poScreenCenter came with later versions of the platform; form files use
// them, and every one of them centres the form on the screen here.
VCL_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
         poDesktopCenter, poMainFormCenter, poOwnerFormCenter, poWorkAreaCenter)
VCL_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
// What closing a form does: nothing, hide it, free it (Release), or minimize it.
VCL_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)

VCL_EVENT_TYPE(TCloseEvent, TObject*, TCloseAction&);
VCL_EVENT_TYPE(TCloseQueryEvent, TObject*, bool&);

// A top-level window. It starts hidden; Show shows it modelessly, ShowModal as a modal dialog.
//
// Layout from resources. The constructor makes an empty form, as the form reader needs it; a form
// class laid out in a form file gets its layout from the form resources named after it and its
// ancestors in capitals ("TFORM1"), found through InitInheritedComponent (Filer.h), once the object is
// fully constructed: vcl::CreateForm and Application->CreateForm make forms so, and a form class may
// call AfterConstruction() at the end of its own constructor to make plain `new TForm1(owner)` do the
// same. A form of a class without a resource stays as the code builds it. OnCreate fires after the
// layout has been read; OnDestroy fires before the form is freed through Free (or FreeAndNil, Release).
//
// Showing (Show, or Visible set true) fires OnShow, makes the peers of the whole tree, then focuses
// ActiveControl or else the first control in tab order; hiding fires OnHide. An exception from OnShow,
// OnHide, OnCreate or OnDestroy, and from OnCloseQuery or OnClose while a modal dialog closes, goes to
// Application->HandleException and the form goes on as if the handler had returned (a modal dialog
// stays open). A form read from a form file with Visible = True outside AfterConstruction shows from
// the message loop, once all its components are loaded.
//
// Modal dialogs. ShowModal shows the form, runs Application->RunModalHook(form) once it is showing (so
// a test can look at the dialog and close it), then runs the message loop (Application->RunUntil) until
// ModalResult is set: by a button with a ModalResult, by Close or the close box (mrCancel), by Escape
// (which clicks the form's cancel button, a visible, enabled button with Cancel = True), by code. Then
// OnCloseQuery and OnClose may keep the dialog open (ModalResult goes back to mrNone and the loop goes
// on); otherwise it is hidden and ShowModal returns the result. When the application terminates
// meanwhile, the result is mrCancel. An exception that leaves a message of the loop (a timer, a posted
// message) goes to Application->HandleException and the loop goes on; one that leaves the modal hook
// passes on to the caller of ShowModal, with the dialog hidden and no longer modal. A dialog freed while
// it runs ends ShowModal with mrCancel.
//
// Keys (the DialogKey of the form, vcl::input::PressKey): Escape clicks the cancel button, Return the
// default button (a focused button takes Return itself), Tab and Shift+Tab move the focus in tab order,
// the arrows move it among the focused control's siblings when that control does not use them.
class TCustomForm : public TWinControl {
    VCL_CLASS(TCustomForm, TWinControl)
public:
    // An empty, hidden form, 320 x 240, clBtnFace, its own font.
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Reads the form resources of the run-time class and its ancestors below TForm (TCustomForm for
    // classes derived from it directly), then fires OnCreate, then shows the form if the resource made
    // it visible. Runs once; later calls do nothing. Raises what the reader raises (EReadError, ...).
    void AfterConstruction();

    // --- window
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    // The peer hears of a change through SetBorderStyle and reads the icons from the form.
    void SetBorderIcons(TBorderIcons value);
    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    // Also sets AutoScroll: on for the sizeable styles, off for the others.
    void SetBorderStyle(TFormBorderStyle value);
    bool GetAutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value) { FAutoScroll = value; }
    // The client area is the whole form (the frame is the toolkit's), so these set Width and Height.
    Integer GetClientWidth() const { return TWinControl::GetClientWidth(); }
    void SetClientWidth(Integer value);
    Integer GetClientHeight() const { return TWinControl::GetClientHeight(); }
    void SetClientHeight(Integer value);
    // Kept for form files; where the window goes on screen is the widgetset's affair.
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    TWindowState GetWindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value) { FWindowState = value; }
    // The resolution and the font's text height the form was designed with (kept, not used to scale).
    Integer GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer value) { FPixelsPerInch = value; }
    Integer GetTextHeight() const { return FTextHeight; }
    void SetTextHeight(Integer value) { FTextHeight = value; }
    bool GetScaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    bool GetOldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }

    // Stored rules: Width and Height while AutoScroll is on, ClientWidth and ClientHeight otherwise;
    // AutoScroll when it is not what the border style gives.
    bool IsFormSizeStored() const { return FAutoScroll; }
    bool IsClientSizeStored() const { return !FAutoScroll; }
    bool IsAutoScrollStored() const;

    // --- focus. The focused control below the form, else the control chosen to be focused when the
    // form shows. Setting it focuses the control at once when the form is showing; EInvalidOperation
    // when the control lies on another form or cannot take the focus.
    TWinControl* GetActiveControl() const;
    void SetActiveControl(TWinControl* value);

    // --- showing and closing
    void Show();
    void Hide() { SetVisible(false); }
    // Modal: ModalResult becomes mrCancel. Otherwise, unless OnCloseQuery refuses: OnClose with caHide,
    // then what the action says; closing the main form terminates the application instead.
    void Close();
    // OnCloseQuery's answer (true without a handler).
    bool CloseQuery();
    // Frees the form from the message loop, after what is already due.
    void Release();
    // See above. EInvalidOperation when the form is already showing or modal.
    TModalResult ShowModal();
    bool GetModal() const { return FModal; }
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    // --- events
    TNotifyEvent GetOnCreate() const { return FOnCreate; }
    void SetOnCreate(TNotifyEvent value) { FOnCreate = value; }
    TNotifyEvent GetOnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(TNotifyEvent value) { FOnDestroy = value; }
    TNotifyEvent GetOnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent value) { FOnShow = value; }
    TNotifyEvent GetOnHide() const { return FOnHide; }
    void SetOnHide(TNotifyEvent value) { FOnHide = value; }
    TCloseEvent GetOnClose() const { return FOnClose; }
    void SetOnClose(TCloseEvent value) { FOnClose = value; }
    TCloseQueryEvent GetOnCloseQuery() const { return FOnCloseQuery; }
    void SetOnCloseQuery(TCloseQueryEvent value) { FOnCloseQuery = value; }
    TNotifyEvent GetOnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent value) { FOnResize = value; }

    // The menu bar (Menus.h); a form peer that is a TMenuBarHost shows it.
    TMainMenu* GetMenu() const { return FMenu; }
    void SetMenu(TMainMenu* value);

    bool DialogKey(Word key, TShiftState shift) override;
    // A button's ModalResult becomes the form's.
    void ChildModalResult(TControl* source, TModalResult value) override;
    // The controls (through the inherited list), then the other components the form owns as root.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void BeforeDestruction() override;

protected:
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual void Resize();

    void VisibleChanged() override;
    void BoundsChanged() override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

    TNotifyEvent FOnCreate;
    TNotifyEvent FOnDestroy;
    TNotifyEvent FOnShow;
    TNotifyEvent FOnHide;
    TCloseEvent FOnClose;
    TCloseQueryEvent FOnCloseQuery;
    TNotifyEvent FOnResize;

private:
    void ShowingChanged(); // OnShow/OnHide and the peers for the current Visible
    void FocusFirst();     // ActiveControl, else the first control in tab order
    void CloseModal();     // the closing steps once ModalResult is set in ShowModal
    void UpdateFormPeer() const;
    void UpdateMenuBar() const;

    TMainMenu* FMenu = nullptr;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormBorderStyle FBorderStyle = bsSizeable;
    bool FAutoScroll = true;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    Integer FPixelsPerInch = 96;
    Integer FTextHeight = 13;
    bool FScaled = true;
    bool FOldCreateOrder = false;
    TWinControl* FActiveControl = nullptr;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FShown = false;       // OnShow has fired and OnHide has not since
    bool FConstructed = false; // AfterConstruction has run
    bool FCreating = false;    // AfterConstruction is reading the layout
    bool FDestroyed = false;   // OnDestroy has fired
    bool FFormPeer = false;    // the peer is a TFormPeer, not a plain windowed control's
    Integer FLastWidth = 0;
    Integer FLastHeight = 0;
    // Lives as long as the form: ShowModal and Release learn from it whether the form still exists.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TForm : public TCustomForm {
    VCL_CLASS(TForm, TCustomForm)
public:
    using TCustomForm::TCustomForm;
};

namespace detail {
// The form bookkeeping behind Application->CreateForm (Form.cpp).
TCustomForm* MainForm();
// Gives a new form its reference, reads its layout and runs OnCreate (AfterConstruction); on failure
// clears the reference, frees the form and raises again. With makeMain, the form becomes the main form
// when there is none.
void FinishForm(TCustomForm* form, const std::function<void(TCustomForm*)>& setReference, bool makeMain);
} // namespace detail

// A new form of class T owned by AOwner, laid out from its form resources, after OnCreate.
template <class T>
T* CreateForm(TComponent* AOwner) {
    static_assert(std::is_base_of_v<TCustomForm, T>, "CreateForm makes forms");
    T* form = new T(AOwner);
    detail::FinishForm(form, {}, false);
    return form;
}
// The same for a class known by its record: EInvalidOperation when it is no form class or abstract.
TCustomForm* CreateForm(TClass formClass, TComponent* AOwner);

template <class T>
void TApplication::CreateForm(T*& reference) {
    static_assert(std::is_base_of_v<TCustomForm, T>, "CreateForm makes forms");
    reference = nullptr;
    T* form = new T(this);
    detail::FinishForm(
        form, [&reference](TCustomForm* f) { reference = static_cast<T*>(f); }, true);
}

template <class T>
void TApplication::CreateForm(TClass formClass, T*& reference) {
    static_assert(std::is_base_of_v<TCustomForm, T>, "CreateForm makes forms");
    reference = nullptr;
    if (formClass == nullptr || !formClass->InheritsFrom(T::StaticClass()))
        throw EInvalidOperation("Cannot create a form of class " +
                                (formClass ? formClass->ClassName().Str() : std::string("nil")) +
                                " for a reference to " + T::StaticClass()->ClassName().Str());
    TObject* made = formClass->CreateInstance(this);
    auto* form = static_cast<TCustomForm*>(made);
    detail::FinishForm(
        form, [&reference](TCustomForm* f) { reference = static_cast<T*>(f); }, true);
}

inline TCustomForm* TApplication::GetMainForm() const {
    return detail::MainForm();
}

} // namespace vcl
