/*
 * Runs timers against the Application clock, which the tests move forward with AdvanceTime, so
 * tick times can be compared as exact numbers. A ticker object records Now() at each tick and can
 * be switched to re-enable its timer, throw, or free it. The tests then compare the recorded
 * times, the exceptions passed to OnException and the order in which ticks and messages run. Timer
 * tests share the one global Application, so a fixture resets it around each of them. A last test,
 * unrelated to timers, checks Power.
 */
#include <gtest/gtest.h>

#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/Math.h>

#include <memory>
#include <vector>

namespace timers_test {

using namespace vcl;

class TimerTest : public ::testing::Test {
protected:
    // Expected times such as 100 or "now@0" count from zero, so they hold only if the clock starts
    // afresh here.
    void SetUp() override { Application->ResetForTests(); }
    void TearDown() override { Application->ResetForTests(); }
};

// Records the clock at each tick; can behave like a bound control's refresh.
class TTicker : public TObject {
public:
    // The timer's event keeps this object's address, so the clock must not be advanced once the
    // ticker is gone.
    explicit TTicker(TTimer* t) : Timer(t) { Timer->SetOnTimer(TNotifyEvent(this, &TTicker::Tick)); }
    void Tick(TObject*) {
        Times.push_back(Application->Now());
        // AdvanceTime(0) enters the message loop again from inside the tick without moving the
        // clock. The timer is off meanwhile, and enabling it starts a full interval from the
        // current time.
        if (ReEnable) {
            Timer->SetEnabled(false);
            Application->AdvanceTime(0);
            Timer->SetEnabled(true);
        }
        // The time is recorded before this point, so a tick that throws still counts in Times.
        if (Throw) throw Exception("tick failed");
        if (FreeSelf) {
            delete Timer;
            Timer = nullptr;
        }
    }
    TTimer* Timer;
    std::vector<std::int64_t> Times;
    bool ReEnable = false;
    bool Throw = false;
    bool FreeSelf = false;
};

TEST_F(TimerTest, TicksEveryIntervalAndStopsWhenDisabled) {
    TTimer timer(nullptr);
    timer.SetInterval(100);
    TTicker t(&timer);
    Application->AdvanceTime(350);
    EXPECT_EQ(t.Times, (std::vector<std::int64_t>{100, 200, 300}));
    timer.SetEnabled(false);
    Application->AdvanceTime(500);
    EXPECT_EQ(t.Times.size(), 3u);
    // Enabling again waits a full interval from now.
    timer.SetEnabled(true);
    // The clock stands at 350 + 500 = 850 when the timer is enabled, so the next tick is due at
    // 950, inside the advance to 1000.
    Application->AdvanceTime(150);
    EXPECT_EQ(t.Times.back(), 950);
}

TEST_F(TimerTest, HandlerThatReEnablesTicksOneIntervalAfterItEnds) {
    TTimer timer(nullptr);
    timer.SetInterval(110);
    TTicker t(&timer);
    t.ReEnable = true;
    // The third tick falls exactly on the end of the advance and still runs.
    Application->AdvanceTime(330);
    EXPECT_EQ(t.Times, (std::vector<std::int64_t>{110, 220, 330}));
}

TEST_F(TimerTest, ExceptionGoesToHandleExceptionAndTimerStaysAsLeft) {
    struct TCatcher : TObject {
        std::vector<std::string> messages;
        TObject* sender = nullptr;
        void OnException(TObject* s, const Exception& e) {
            sender = s;
            messages.push_back(e.Message());
        }
    } catcher;
    Application->SetOnException(TExceptionEvent(&catcher, &TCatcher::OnException));
    TTimer timer(nullptr);
    timer.SetInterval(50);
    TTicker t(&timer);
    t.Throw = true;
    // Ticks fall at 50 and 100. The second message shows that the first exception did not disable
    // the timer.
    Application->AdvanceTime(120);
    EXPECT_EQ(catcher.messages, (std::vector<std::string>{"tick failed", "tick failed"}));
    EXPECT_EQ(catcher.sender, &timer);
    EXPECT_TRUE(timer.GetEnabled());
}

TEST_F(TimerTest, FreeingATimerInsideItsHandlerIsSafe) {
    auto* timer = new TTimer(nullptr);
    timer->SetInterval(10);
    TTicker t(timer);
    t.FreeSelf = true;
    // Ten intervals fit into this advance, but the first tick frees the timer and no other
    // follows.
    Application->AdvanceTime(100);
    EXPECT_EQ(t.Times.size(), 1u);
    EXPECT_EQ(t.Timer, nullptr);
}

// An OnException that passes the report on, so the exception leaves the message loop.
struct TRethrower : TObject {
    void OnException(TObject*, const Exception& e) { throw EInvalidOperation("reported: " + e.Message()); }
};

// Frees the timer while a known pattern covers the stack below the caller, where the frames of the
// ticks that ran before lay; true when freeing it wrote nothing there.
[[gnu::noinline]] bool FreeLeavesTheStackAlone(TTimer* timer) {
    // volatile makes the compiler really write the pattern and read it back, instead of assuming
    // that the bytes are unchanged.
    volatile unsigned char area[32768];
    for (auto& b : area) b = 0xA5;
    delete timer;
    for (const auto& b : area)
        if (b != 0xA5) return false;
    return true;
}

TEST_F(TimerTest, AReportThatRaisesLeavesTheLoopButTheTimerKeepsItsPeriod) {
    TRethrower rethrower;
    Application->SetOnException(TExceptionEvent(&rethrower, &TRethrower::OnException));
    TTimer timer(nullptr);
    timer.SetInterval(100);
    TTicker t(&timer);
    t.Throw = true;
    // The tick at 100 raises out of AdvanceTime, so the clock stays at 100 and the other 50 are
    // not run. The later advance of 250 therefore ends at 350, with ticks at 200 and 300.
    EXPECT_THROW(Application->AdvanceTime(150), EInvalidOperation);
    EXPECT_EQ(Application->Now(), 100);
    EXPECT_TRUE(timer.Ticking());
    t.Throw = false;
    Application->AdvanceTime(250);
    EXPECT_EQ(t.Times, (std::vector<std::int64_t>{100, 200, 300}));
}

TEST_F(TimerTest, ATimerWhoseReportRaisedIsFreedWithoutTouchingTheStack) {
    TRethrower rethrower;
    Application->SetOnException(TExceptionEvent(&rethrower, &TRethrower::OnException));
    auto* timer = new TTimer(nullptr);
    timer->SetInterval(10);
    TTicker t(timer);
    t.Throw = true;
    EXPECT_THROW(Application->AdvanceTime(10), EInvalidOperation);
    EXPECT_THROW(Application->AdvanceTime(10), EInvalidOperation); // a second tick over the first's
    EXPECT_TRUE(FreeLeavesTheStackAlone(timer));
}

TEST_F(TimerTest, TicksAndMessagesDispatchInTimeOrder) {
    std::vector<std::string> order;
    TTimer timer(nullptr);
    timer.SetInterval(30);
    struct TSink : TObject {
        std::vector<std::string>* order;
        void Tick(TObject*) { order->push_back("tick@" + std::to_string(Application->Now())); }
    } sink;
    sink.order = &order;
    timer.SetOnTimer(TNotifyEvent(&sink, &TSink::Tick));
    Application->PostMessageAfter(45, [&] { order.push_back("msg@" + std::to_string(Application->Now())); });
    // Posted after the delayed message but due at once, so it runs first, at time 0.
    Application->PostMessage([&] { order.push_back("now@" + std::to_string(Application->Now())); });
    Application->AdvanceTime(60);
    EXPECT_EQ(order, (std::vector<std::string>{"now@0", "tick@30", "msg@45", "tick@60"}));
}

TEST_F(TimerTest, ManyTimersEachTickOnTime) {
    constexpr int count = 100000;
    struct TCounter : TObject {
        long ticks = 0;
        long late = 0;
        void Tick(TObject* sender) {
            ++ticks;
            auto* t = static_cast<TTimer*>(sender);
            // The timers start at time 0, so a punctual tick lands on a multiple of its interval.
            if (Application->Now() % t->GetInterval() != 0) ++late;
        }
    } counter;
    std::vector<std::unique_ptr<TTimer>> timers;
    timers.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto& t = timers.emplace_back(std::make_unique<TTimer>(nullptr));
        t->SetInterval(100 + static_cast<Cardinal>(i % 7) * 10);
        t->SetOnTimer(TNotifyEvent(&counter, &TCounter::Tick));
    }
    Application->AdvanceTime(1000);
    long expected = 0;
    // Integer division counts whole intervals: 1000 / 130 gives 7 ticks, the last at 910.
    for (int i = 0; i < count; ++i) expected += 1000 / (100 + (i % 7) * 10);
    EXPECT_EQ(counter.ticks, expected);
    EXPECT_EQ(counter.late, 0);
    timers.clear();
    EXPECT_TRUE(Application->Scheduler().Empty());
}

TEST(MathTest, PowerIsExactForWholeExponents) {
    EXPECT_EQ(Power(2, 31), 2147483648.0L);
    EXPECT_EQ(Power(2, 0), 1.0L);
    EXPECT_EQ(Power(0, 3), 0.0L);
    EXPECT_EQ(Power(2, -2), 0.25L);
    EXPECT_NEAR(static_cast<double>(Power(9, 0.5)), 3.0, 1e-15);
}

} // namespace timers_test
