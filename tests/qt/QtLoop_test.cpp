// The application's schedule on Qt's event loop (real time), modal dialogs in Qt, exceptions from
// handlers that Qt calls, and the choice of the offscreen platform.
#include "QtFixture.h"

#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <optional>

#include <vcl/StdCtrls.h>

namespace qttest {
namespace {

using namespace vcl;

struct TTicks : TObject {
    std::vector<std::int64_t> At;
    std::size_t StopAfter = 0;
    void Tick(TObject*) {
        At.push_back(Application->Now());
        if (StopAfter != 0 && At.size() >= StopAfter) Application->Terminate();
    }
};

class QtLoop : public QtFixture {
protected:
    void SetUp() override {
        QtFixture::SetUp();
        Application->UseSteadyClock();
        // Nothing may hang the suite: whatever a test forgets to end, this ends.
        Application->PostMessageAfter(10000, [] { Application->Terminate(); });
    }
};

TEST_F(QtLoop, TimersTickOnQtsEventLoopOneIntervalApart) {
    TTicks ticks;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    ticks.StopAfter = 6;
    const std::int64_t start = Application->Now();
    timer.SetOnTimer(TNotifyEvent(&ticks, &TTicks::Tick));
    Application->Run();
    ASSERT_EQ(ticks.At.size(), 6u);
    // Never early: tick n comes n full intervals after the timer was armed (a late tick does not push
    // the ones after it back, so two ticks may come closer than an interval).
    for (std::size_t i = 0; i < ticks.At.size(); ++i)
        EXPECT_GE(ticks.At[i] - start, 20 * static_cast<std::int64_t>(i + 1)) << i;
    EXPECT_GT(FQt->LoopDriver().Wakeups(), 0u);
}

TEST_F(QtLoop, ReenablingATimerPutsItsNextTickAFullIntervalLater) {
    TTicks ticks;
    ticks.StopAfter = 1;
    TTimer timer(nullptr);
    timer.SetInterval(60);
    timer.SetOnTimer(TNotifyEvent(&ticks, &TTicks::Tick));
    std::int64_t reenabledAt = 0;
    Application->PostMessageAfter(40, [&] {
        reenabledAt = Application->Now();
        timer.SetEnabled(false);
        timer.SetEnabled(true);
    });
    Application->Run();
    ASSERT_EQ(ticks.At.size(), 1u);
    ASSERT_GT(reenabledAt, 0);
    EXPECT_GE(ticks.At[0] - reenabledAt, 60);
}

TEST_F(QtLoop, AMessagePostedFromAQtEventWakesTheLoopAtOnce) {
    // A timer far away is the only thing on the schedule; a Qt event posts a message for now.
    TTicks ticks;
    TTimer far(nullptr);
    far.SetInterval(5000);
    far.SetOnTimer(TNotifyEvent(&ticks, &TTicks::Tick));
    std::int64_t postedAt = 0, ranAt = 0;
    QTimer::singleShot(30, [&] {
        postedAt = Application->Now();
        Application->PostMessage([&] {
            ranAt = Application->Now();
            Application->Terminate();
        });
    });
    Application->Run();
    ASSERT_GT(postedAt, 0);
    ASSERT_GT(ranAt, 0);
    EXPECT_LT(ranAt - postedAt, 1000);
    EXPECT_TRUE(ticks.At.empty());
}

TEST_F(QtLoop, ShowModalRunsAModalWindowUntilAButtonEndsItWhileTimersGoOn) {
    TOwned<TForm> dialog(new TForm(nullptr));
    dialog->SetCaption("Question");
    auto* ok = new TButton(dialog.get());
    ok->SetParent(dialog.get());
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetBounds(10, 10, 80, 26);
    TTicks ticks;
    TTimer timer(nullptr);
    timer.SetInterval(10);
    timer.SetOnTimer(TNotifyEvent(&ticks, &TTicks::Tick));

    std::optional<Qt::WindowModality> modality;
    bool shown = false;
    QTimer::singleShot(150, [&] {
        QWidget* w = QtWidgetOf(*dialog);
        ASSERT_NE(w, nullptr);
        modality = w->windowModality();
        shown = w->isVisible();
        QTest::mouseClick(WidgetOf<QPushButton>(*ok), Qt::LeftButton);
    });
    const std::uint64_t waits = FQt->LoopDriver().Waits();
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(shown);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_FALSE(QtWidgetOf(*dialog)->isVisible());
    EXPECT_EQ(QtWidgetOf(*dialog)->windowModality(), Qt::NonModal);
    // The application's timers went on in the modal loop.
    EXPECT_GE(ticks.At.size(), 3u);
    // It waited inside Qt between events instead of spinning: a wait per timer tick or Qt event, not
    // thousands.
    EXPECT_LT(FQt->LoopDriver().Waits() - waits, 5 * ticks.At.size() + 50);
    EXPECT_GT(FQt->LoopDriver().Waits(), waits);
}

TEST_F(QtLoop, ClosingAModalWindowEndsItWithCancel) {
    TOwned<TForm> dialog(new TForm(nullptr));
    QTimer::singleShot(50, [&] { QtWidgetOf(*dialog)->close(); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    // The window manager closes a window without a close box too (Alt+F4).
    dialog->SetBorderIcons({});
    dialog->SetBorderStyle(bsNone);
    QTimer::singleShot(50, [&] { QtWidgetOf(*dialog)->close(); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

struct TFailing : TObject {
    void Fail(TObject*) { throw EInvalidOperation("The handler gave up"); }
    std::vector<std::string> Seen;
    void Caught(TObject*, const Exception& e) { Seen.push_back(e.Message()); }
};

TEST_F(QtFixture, ExceptionsFromHandlersThatQtCallsReachHandleException) {
    TFailing f;
    TOwned<TForm> form(new TForm(nullptr));
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 10, 80, 26);
    button->SetOnClick(TNotifyEvent(&f, &TFailing::Fail));
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 50, 80, 24);
    edit->SetOnChange(TNotifyEvent(&f, &TFailing::Fail));
    form->Show();
    Pump();

    Application->SetOnException(TExceptionEvent(&f, &TFailing::Caught));
    QTest::mouseClick(WidgetOf<QPushButton>(*button), Qt::LeftButton);
    QTest::keyClicks(WidgetOf<QLineEdit>(*edit), "x");
    Application->PostMessage([] { throw EConvertError("A posted message failed"); });
    Application->UseSteadyClock();
    Application->PostMessageAfter(20, [] { Application->Terminate(); });
    Application->Run();
    EXPECT_EQ(f.Seen, (std::vector<std::string>{"The handler gave up", "The handler gave up",
                                                "A posted message failed"}));
    // The typed character is in the edit: the handler ran after the change.
    EXPECT_EQ(edit->GetText(), "x");

    // Without a handler of its own the application shows the message; offscreen, on standard error.
    Application->SetOnException(nullptr);
    ::testing::internal::CaptureStderr();
    QTest::mouseClick(WidgetOf<QPushButton>(*button), Qt::LeftButton);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("The handler gave up"), std::string::npos);
}

TEST_F(QtFixture, AFormThatAClickReleasesGoesWithItsWidgetsAfterTheClick) {
    struct TReleaser : TObject {
        TForm* Form = nullptr;
        void Release(TObject*) { Form->Release(); }
    } releaser;
    auto* form = new TForm(nullptr);
    releaser.Form = form;
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 80, 26);
    button->SetOnClick(TNotifyEvent(&releaser, &TReleaser::Release));
    form->Show();
    Pump();
    QPointer<QWidget> window = QtWidgetOf(*form);
    QPointer<QWidget> qbutton = QtWidgetOf(*button);
    QTest::mouseClick(qbutton, Qt::LeftButton);
    ASSERT_TRUE(window);
    Advance(0); // the release message
    Pump();
    EXPECT_FALSE(window);
    EXPECT_FALSE(qbutton);
}

TEST(QtPlatformChoice, OffscreenIsChosenOnlyWithoutADisplay) {
    struct TCase {
        const char* Platform;
        const char* Display;
        const char* Wayland;
        const char* Expected;
    };
    const TCase cases[] = {
        {nullptr, nullptr, nullptr, "offscreen"}, {nullptr, ":0", nullptr, nullptr},
        {nullptr, nullptr, "wayland-0", nullptr}, {nullptr, "", "", "offscreen"},
        {"xcb", nullptr, nullptr, "xcb"},
    };
    auto saved = [](const char* n) -> std::optional<std::string> {
        const char* v = std::getenv(n);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto platform = saved("QT_QPA_PLATFORM"), display = saved("DISPLAY"),
               wayland = saved("WAYLAND_DISPLAY");
    auto set = [](const char* n, const char* v) {
        if (v)
            setenv(n, v, 1);
        else
            unsetenv(n);
    };
    for (const auto& c : cases) {
        set("QT_QPA_PLATFORM", c.Platform);
        set("DISPLAY", c.Display);
        set("WAYLAND_DISPLAY", c.Wayland);
        UseOffscreenWithoutDisplay();
        const char* now = std::getenv("QT_QPA_PLATFORM");
        if (c.Expected)
            EXPECT_STREQ(now, c.Expected);
        else
            EXPECT_EQ(now, nullptr);
    }
    set("QT_QPA_PLATFORM", platform ? platform->c_str() : nullptr);
    set("DISPLAY", display ? display->c_str() : nullptr);
    set("WAYLAND_DISPLAY", wayland ? wayland->c_str() : nullptr);
    // This program runs offscreen.
    EXPECT_TRUE(QtIsHeadless());
}

} // namespace
} // namespace qttest
