// The loop driver and the application glue of the Qt widgetset.
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "QtPeer.h"
#include "QtWidgetSet.h"

namespace vcl {

namespace {
std::string& PrivateRuntimeDir() {
    static std::string dir;
    return dir;
}
} // namespace

void UsePrivateRuntimeDir() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if ((runtime != nullptr && *runtime != '\0') || !PrivateRuntimeDir().empty()) return;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return; // Qt's own fallback and its warning, then
    std::string pattern = (base / "vemla-runtime-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return; // Qt's own fallback and its warning, then
    PrivateRuntimeDir() = pattern;
    setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(PrivateRuntimeDir(), ignored);
    });
}

void UseOffscreenWithoutDisplay() {
    UsePrivateRuntimeDir();
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') return;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0'))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

bool QtIsHeadless() {
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

// ---------------------------------------------------------------------------------------------------
// TQtLoopDriver

TQtLoopDriver::TQtLoopDriver() : FTimer(std::make_unique<QTimer>()) {
    FTimer->setSingleShot(true);
    // Timers of a few ms must not be rounded to Qt's coarse 5 % slack.
    FTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { DispatchDue(); });
}

TQtLoopDriver::~TQtLoopDriver() {
    Detach();
}

void TQtLoopDriver::Attach() {
    if (FAttached) return;
    FAttached = true;
    Application->SetLoopDriver(this);
    Application->Scheduler().OnEarlier = [this] { Arm(); };
    Arm();
}

void TQtLoopDriver::Detach() {
    if (!FAttached) return;
    FAttached = false;
    FTimer->stop();
    if (Application != nullptr) {
        if (Application->LoopDriver() == this) Application->SetLoopDriver(nullptr);
        Application->Scheduler().OnEarlier = nullptr;
    }
}

void TQtLoopDriver::Arm() {
    TScheduler& s = Application->Scheduler();
    // The manual clock moves only when a test says so; nothing falls due by itself.
    if (s.Empty() || Application->HasManualClock() || Application->Terminated()) {
        FTimer->stop();
        return;
    }
    const std::int64_t delay = s.NextDue() - Application->Now();
    const int ms = delay <= 0 ? 0 : delay > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(delay);
    // Restarting a running timer for the same moment would only push it back by the time since it
    // was started; keep it when it already fires at the right time.
    if (FTimer->isActive() && FTimer->remainingTime() == ms) return;
    FTimer->start(ms);
}

void TQtLoopDriver::DispatchDue() {
    if (Application->HasManualClock()) return;
    ++FWakeups;
    TScheduler& s = Application->Scheduler();
    // What is due now; an entry that a handler arms for "now" again waits for the next round, so a
    // handler that keeps posting cannot hold Qt's own events back.
    {
        TApplication::TClockBatch batch(*Application);
        const std::int64_t now = Application->Now();
        std::size_t budget = s.Size() + 1024;
        while (budget-- > 0 && !Application->Terminated()) {
            try {
                if (!s.DispatchOne(now)) break;
                batch.Dispatched();
            } catch (...) {
                // A timer reports its handler's exceptions itself; this is a posted message's.
                Application->HandleException(Application);
            }
        }
    }
    Arm();
}

void TQtLoopDriver::Run() {
    if (Application->Terminated()) return;
    QEventLoop loop;
    // FLoop points at this frame's loop only while it runs, whichever way the frame is left.
    struct TRestore {
        QEventLoop*& Place;
        QEventLoop* Outer;
        ~TRestore() { Place = Outer; }
    } restore{FLoop, FLoop};
    FLoop = &loop;
    Arm();
    loop.exec();
}

void TQtLoopDriver::Wake() {
    if (Application->Terminated()) {
        FTimer->stop();
        if (FLoop != nullptr) FLoop->exit();
        // A modal loop waiting in WaitForEvents returns with the next event.
        QCoreApplication::postEvent(FTimer.get(), new QEvent(QEvent::User));
        return;
    }
    Arm();
}

void TQtLoopDriver::ProcessToolkitEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TQtLoopDriver::WaitForEvents(std::int64_t /*timeoutMs*/) {
    // The timer is armed for the next due entry, so waiting for Qt's next event also ends when that
    // entry falls due (its dispatch is the event).
    ++FWaits;
    Arm();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// TQtApplication

namespace {
int DefaultArgc = 1;
char DefaultName[] = "vemla";
char* DefaultArgv[] = {DefaultName, nullptr};
} // namespace

TQtApplication::TQtApplication(int& argc, char** argv) {
    if (QCoreApplication::instance() == nullptr) {
        UseOffscreenWithoutDisplay();
        if (argc <= 0 || argv == nullptr)
            FOwnApp = std::make_unique<QApplication>(DefaultArgc, DefaultArgv);
        else
            FOwnApp = std::make_unique<QApplication>(argc, argv);
        // The same look on every desktop and offscreen, so that pictures of a form compare.
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    }
    // Closing the last window is the model's affair (closing the main form terminates the application).
    QApplication::setQuitOnLastWindowClosed(false);
    FPreviousWidgetSet = SetWidgetSet(&FWidgetSet);
    FDriver = std::make_unique<TQtLoopDriver>();
    FDriver->Attach();
    Application->SetExceptionPresenter([](const Exception& e) {
        if (QtIsHeadless()) {
            std::cerr << e.Message() << std::endl;
            return;
        }
        const AnsiString title = Application->GetTitle();
        QMessageBox::critical(QApplication::activeWindow(),
                              qtws::ToQ(title.empty() ? AnsiString("Error") : title), qtws::ToQ(e.Message()));
    });
}

TQtApplication::~TQtApplication() {
    Application->SetExceptionPresenter(nullptr);
    FDriver->Detach();
    FDriver.reset();
    SetWidgetSet(FPreviousWidgetSet);
    FlushDeletedWidgets();
}

void TQtApplication::FlushDeletedWidgets() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vcl
