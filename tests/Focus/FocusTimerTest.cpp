/*
 * Checks the focus timer's countdown without waiting: time moves only when a test advances a
 * manual clock or fires the scheduler by hand. Starting the timer puts one repeating task on the
 * scheduler, and each firing takes one second off. At zero the timer chimes and goes on with the
 * other period, while pause, skip, reset and new durations stop it. The tests read the timer's
 * state, the number of chimes and the tasks still pending.
 */
#include "app/Focus/FocusTimer.h"
#include "platform/Time/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <map>

using namespace std::chrono_literals;
using nimbrel::FocusTimer;
using Mode = nimbrel::FocusTimer::Mode;

namespace {

class FocusTimerTest : public ::testing::Test {
protected:
    // The order of these members matters. The scheduler is built on the clock and the timer on the
    // scheduler, and the timer goes first at the end, while the scheduler it has to cancel on
    // still exists.
    nimbrel::ManualClock clock;
    nimbrel::ManualScheduler scheduler{clock};
    int chimes = 0;
    FocusTimer timer{scheduler, [this] {
                         ++chimes;
                     }};

    void runFor(std::chrono::seconds seconds) { scheduler.advance(seconds); }
};

TEST_F(FocusTimerTest, FreshTimerIsAPausedTwentyFiveMinuteFocus) {
    EXPECT_EQ(timer.mode(), Mode::focus);
    EXPECT_EQ(timer.remaining(), 1500);
    EXPECT_EQ(timer.total(), 1500);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.completedFocus(), 0);
    EXPECT_EQ(timer.clockText(), "25:00");
    EXPECT_DOUBLE_EQ(timer.progress(), 0.0);
    // A paused timer holds no task, so it wakes nothing while the room is idle.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(FocusTimerClock, FormatsMinutesAndSeconds) {
    // Minutes do not roll over into hours: 5400 seconds are 90:00, and 6000 take a third digit.
    const std::map<int, QString> cases{
        {1500, "25:00"}, {59, "00:59"}, {0, "00:00"}, {5400, "90:00"}, {6000, "100:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FocusTimer::formatClock(seconds), text) << seconds;
}

TEST_F(FocusTimerTest, StartTwiceKeepsOneTimerAndEachTickTakesOneSecond) {
    timer.start();
    timer.start();
    // A second task would take two seconds off at each tick and leave 1494 below.
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    runFor(3s);
    EXPECT_EQ(timer.remaining(), 1497);
    EXPECT_TRUE(timer.running());
}

TEST_F(FocusTimerTest, PauseKeepsTheSecondsAndStartContinuesFromThem) {
    timer.start();
    runFor(10s);
    timer.pause();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    // A minute passes while paused and must not be taken off later: 1500 less 10 is 1490, then
    // less 2 is 1488.
    runFor(60s);
    EXPECT_EQ(timer.remaining(), 1490);
    timer.start();
    runFor(2s);
    EXPECT_EQ(timer.remaining(), 1488);
}

// A period that runs out chimes and flows on: focus → rest → focus, still running.
TEST_F(FocusTimerTest, RunningOutChimesAndStartsTheNextPeriod) {
    // Has to come before start(), because setting durations stops the timer.
    timer.setDurations(1, 1);
    timer.start();
    struct Step {
        std::chrono::seconds after;
        Mode mode;
        int remaining;
        int completed;
        int chimes;
    };
    // The times add up. After 59 s one second is left; the next tick ends the focus period and
    // shows the full 60 of the rest at once, never 0. Both endings chime, but only a focus period
    // raises the completed count, so the last row has 3 chimes and 2 completed.
    const Step steps[] = {
        {59s, Mode::focus, 1, 0, 0},  {1s, Mode::rest, 60, 1, 1},  {30s, Mode::rest, 30, 1, 1},
        {30s, Mode::focus, 60, 1, 2}, {60s, Mode::rest, 60, 2, 3},
    };
    for (const Step& step : steps) {
        runFor(step.after);
        EXPECT_EQ(timer.mode(), step.mode);
        EXPECT_EQ(timer.remaining(), step.remaining);
        EXPECT_EQ(timer.completedFocus(), step.completed);
        EXPECT_EQ(chimes, step.chimes);
        EXPECT_TRUE(timer.running());
        EXPECT_EQ(scheduler.pendingCount(), 1u);
    }
}

TEST_F(FocusTimerTest, SkipMovesSilentlyToTheOtherPeriodAndPauses) {
    timer.start();
    runFor(5s);
    timer.skip();
    EXPECT_EQ(timer.mode(), Mode::rest);
    EXPECT_EQ(timer.remaining(), 300);
    // Counts at once, although only 5 of its 1500 seconds had passed.
    EXPECT_EQ(timer.completedFocus(), 1); // a skipped focus period counts
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    timer.skip();
    EXPECT_EQ(timer.mode(), Mode::focus);
    // Skipping the rest adds nothing, so the count stays at 1.
    EXPECT_EQ(timer.completedFocus(), 1);
    EXPECT_EQ(chimes, 0);
}

TEST_F(FocusTimerTest, ResetRefillsTheCurrentPeriodAndPauses) {
    // Goes to the rest period first, to show that a reset keeps the mode and does not fall back to
    // focus.
    timer.skip();
    timer.start();
    runFor(100s);
    timer.reset();
    EXPECT_EQ(timer.mode(), Mode::rest);
    // 200 seconds were left after the 100 that ran.
    EXPECT_EQ(timer.remaining(), 300);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.completedFocus(), 1);
}

TEST_F(FocusTimerTest, SetDurationsStopsAndRefillsInEitherPeriod) {
    timer.start();
    timer.setDurations(50, 10);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.clockText(), "50:00");
    // The rest period takes its new length too, though it was not the current one when the
    // durations were set.
    timer.skip();
    EXPECT_EQ(timer.clockText(), "10:00");
    timer.setDurations(90, 20);
    EXPECT_EQ(timer.mode(), Mode::rest);
    EXPECT_EQ(timer.clockText(), "20:00");
}

// Zero or negative lengths would make a period that ends on every tick, chiming forever.
TEST_F(FocusTimerTest, DurationsAreHeldToAtLeastOneMinute) {
    // The two lengths are held separately: -5 and 3 become 1 and 3, so a bad one does not spoil
    // the other.
    const std::pair<int, int> cases[] = {{0, 0}, {-5, 3}, {4, -1}};
    for (const auto& [focus, rest] : cases) {
        timer.setDurations(focus, rest);
        EXPECT_GE(timer.focusMinutes(), 1);
        EXPECT_GE(timer.restMinutes(), 1);
        EXPECT_EQ(timer.focusMinutes(), std::max(1, focus));
        EXPECT_EQ(timer.restMinutes(), std::max(1, rest));
    }
    timer.setDurations(0, 0);
    timer.start();
    runFor(10s);
    EXPECT_EQ(chimes, 0);
    // A period of one minute less 10 seconds; a length of 0 would have chimed by now.
    EXPECT_EQ(timer.remaining(), 50);
}

TEST_F(FocusTimerTest, ProgressRisesThroughThePeriod) {
    timer.setDurations(1, 1);
    timer.start();
    runFor(15s);
    // The share of the period that has passed: 15 of 60 seconds, then 45 of 60.
    EXPECT_DOUBLE_EQ(timer.progress(), 0.25);
    runFor(30s);
    EXPECT_DOUBLE_EQ(timer.progress(), 0.75);
}

TEST_F(FocusTimerTest, AccentAndLabelFollowThePeriod) {
    EXPECT_EQ(timer.modeKey(), "focus.modeFocus");
    EXPECT_EQ(timer.accent(), QColor::fromRgbF(0.45f, 0.78f, 0.62f));
    timer.skip();
    EXPECT_EQ(timer.modeKey(), "focus.modeRest");
    EXPECT_EQ(timer.accent(), QColor::fromRgbF(0.55f, 0.70f, 0.95f));
}

TEST_F(FocusTimerTest, AnnouncesEveryTick) {
    QSignalSpy spy(&timer, &FocusTimer::changed);
    timer.start();
    runFor(3s);
    // One signal for the start and one for each of the three ticks.
    EXPECT_EQ(spy.count(), 4);
}

// A scheduler that fires only when told, to model a firing that comes very late (the
// machine slept): the countdown must not make up the missed seconds.
class HandFiredScheduler final : public nimbrel::Scheduler {
public:
    // The timer uses the repeating task only, so this keeps nothing. Ids given by every() start at
    // 1, so 0 never names a task.
    nimbrel::TaskId after(std::chrono::milliseconds, std::function<void()>) override { return 0; }
    // Holds one task at a time: a second call replaces the first, whose id is then no longer
    // pending.
    nimbrel::TaskId every(std::chrono::milliseconds, std::function<void()> task) override {
        m_task = std::move(task);
        return ++m_id;
    }
    void cancel(nimbrel::TaskId id) override {
        if (id == m_id)
            m_task = nullptr;
    }
    bool isPending(nimbrel::TaskId id) const override { return id == m_id && m_task; }
    // Does nothing once the task is cancelled, as a real scheduler would.
    void fire() {
        if (m_task)
            m_task();
    }

private:
    std::function<void()> m_task;
    nimbrel::TaskId m_id = 0;
};

TEST(FocusTimerGap, ALateFiringCountsOneSecond) {
    HandFiredScheduler scheduler;
    FocusTimer timer(scheduler);
    timer.start();
    scheduler.fire(); // an hour after the previous one
    // One firing is one second, whatever the time since the last: 1500 becomes 1499, and a sleep
    // cannot use up the period.
    EXPECT_EQ(timer.remaining(), 1499);
    EXPECT_EQ(timer.mode(), Mode::focus);
}

TEST(FocusTimerLifetime, AFiringAfterTheTimerIsGoneDoesNothing) {
    nimbrel::ManualClock clock;
    nimbrel::ManualScheduler scheduler(clock);
    {
        // Goes before the scheduler, while its task is still running.
        FocusTimer timer(scheduler);
        timer.start();
    }
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    // A task left behind would now call into a timer that no longer exists.
    scheduler.advance(5s);
}

} // namespace
