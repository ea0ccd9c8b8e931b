/*
 * Checks the schedulers and the random sources. The manual scheduler runs tasks only inside
 * advance(), moving its clock from one due time to the next, so order and times can be compared
 * exactly. The Qt scheduler needs a running event loop, so its tests pump events under a time
 * limit and avoid exact timings. The random tests use fixed seeds or scripted draws, so their
 * results repeat.
 */
#include "platform/Time/ManualScheduler.h"
#include "platform/Time/QtScheduler.h"
#include "platform/Time/RandomSource.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <string>
#include <vector>

using namespace nimbrel;
using namespace std::chrono_literals;

namespace {

struct ManualSchedulerTest : testing::Test {
    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::vector<std::string> log;
    // The closure keeps its own copy of the text but only a pointer to the fixture, which outlives
    // the scheduler's tasks.
    auto note(std::string what) {
        return [this, what] {
            log.push_back(what);
        };
    }
};

TEST_F(ManualSchedulerTest, RunsTasksInDueOrderWithTiesInSchedulingOrder) {
    scheduler.after(300ms, note("c"));
    scheduler.after(100ms, note("a1"));
    scheduler.after(100ms, note("a2"));
    scheduler.after(200ms, note("b"));
    // At 250 ms the tasks due at 100, 100 and 200 have run. The next 50 ms reach exactly 300, and
    // a task due at that very moment runs too.
    scheduler.advance(250ms);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b"}));
    scheduler.advance(50ms);
    EXPECT_EQ(log.back(), "c");
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ManualSchedulerTest, ClockReadsEachTasksDueTimeWhileItRuns) {
    const auto start = clock.steadyNow();
    std::vector<std::chrono::nanoseconds> seen;
    scheduler.after(1200ms, [&] { seen.push_back(clock.steadyNow() - start); });
    scheduler.advance(5s);
    ASSERT_EQ(seen.size(), 1u);
    // The clock stops at 1200 ms for the task and only then goes on to the full 5 s.
    EXPECT_EQ(seen[0], 1200ms);
    EXPECT_EQ(clock.steadyNow() - start, 5s);
}

TEST_F(ManualSchedulerTest, RepeatingTaskFiresEveryIntervalUntilItCancelsItself) {
    int count = 0;
    // Captured by reference, because every() returns the id only after the closure has been made.
    // The first run comes later, inside advance(), when the id is set.
    TaskId id = 0;
    id = scheduler.every(1s, [&] {
        if (++count == 3)
            scheduler.cancel(id);
    });
    scheduler.advance(10s);
    // Ten seconds had room for ten runs.
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(scheduler.isPending(id));
}

TEST_F(ManualSchedulerTest, TaskScheduledByATaskRunsInTheSameAdvanceWhenDue) {
    scheduler.after(1s, [&] {
        log.push_back("first");
        scheduler.after(1s, note("second"));
        scheduler.after(10s, note("late"));
    });
    scheduler.advance(3s);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    // "first" ran at 1 s, so "late" is due at 11 s; with the clock at 3 s, 8 s are left.
    EXPECT_EQ(scheduler.nextDelay(), std::optional(8s));
}

TEST_F(ManualSchedulerTest, CancelledAndScopedTasksNeverRun) {
    const TaskId id = scheduler.after(1s, note("cancelled"));
    scheduler.cancel(id);
    scheduler.cancel(id); // twice is harmless
    {
        // Going out of scope cancels the task before time moves on.
        ScopedTask scoped(scheduler, scheduler.after(1s, note("scoped")));
        EXPECT_TRUE(scoped.isPending());
    }
    ScopedTask kept(scheduler, scheduler.after(1s, note("kept")));
    // The move hands the task over, so it is still scheduled and runs once; the emptied `kept`
    // must not cancel it.
    ScopedTask moved = std::move(kept);
    scheduler.advance(2s);
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
    EXPECT_FALSE(moved.isPending());
}

TEST(QtSchedulerTest, RunsOnTheEventLoopAndHonoursCancel) {
    QtScheduler scheduler;
    int fired = 0;
    // Adds 100 rather than 1, so a cancelled task that ran anyway would show in the total. It is
    // due before the other one, so it would have had its chance by the time the loop ends.
    const TaskId cancelled = scheduler.after(1ms, [&] { fired += 100; });
    scheduler.after(5ms, [&] { ++fired; });
    scheduler.cancel(cancelled);
    QElapsedTimer t;
    t.start();
    while (fired == 0 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(scheduler.isPending(cancelled));
}

// Waits on the event loop for `done`, up to two seconds.
template <typename F> bool runLoopUntil(F done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Asked once more after the loop, so a condition met just as time ran out still counts. `done`
    // must therefore bear being called repeatedly.
    return done();
}

TEST(QtSchedulerTest, ARepeatingTaskStopsWhenItCancelsItself) {
    QtScheduler scheduler;
    int runs = 0;
    TaskId id = 0;
    id = scheduler.every(1ms, [&] {
        if (++runs == 3)
            scheduler.cancel(id);
    });
    ASSERT_TRUE(runLoopUntil([&] { return !scheduler.isPending(id); }));
    // Gives a wrongly surviving task, due every millisecond, the chance to run a fourth time.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(runs, 3);
}

// A one-shot task reads as finished while it runs, and may start the next one (an
// animation's frames), which runs in its turn.
TEST(QtSchedulerTest, AOneShotTaskIsFinishedInsideAndMayScheduleTheNext) {
    QtScheduler scheduler;
    TaskId first = 0, second = 0;
    // Starts as true, so the false expected below can only come from inside the task.
    bool pendingInside = true, secondRan = false;
    first = scheduler.after(1ms, [&] {
        pendingInside = scheduler.isPending(first);
        second = scheduler.after(1ms, [&] { secondRan = true; });
    });
    ASSERT_TRUE(runLoopUntil([&] { return secondRan; }));
    EXPECT_FALSE(pendingInside);
    // With a reused id, a late cancel meant for the first task would hit the second.
    EXPECT_NE(first, second);
    EXPECT_FALSE(scheduler.isPending(second));
}

TEST(RandomSourceTest, SeededSourcesRepeatAndDiffer) {
    SeededRandom a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        const auto va = a.next();
        EXPECT_EQ(va, b.next());
        EXPECT_NE(va, c.next());
    }
}

TEST(RandomSourceTest, BoundedStaysInRangeAndCoversIt) {
    SeededRandom r(7);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; ++i) {
        const auto v = r.bounded(6);
        // Has to be an ASSERT: the value is used as an index on the next line.
        ASSERT_LT(v, 6u);
        ++seen[v];
    }
    for (int n : seen)
        EXPECT_GT(n, 800); // each face near 1000
    // A bound of 0 gives 0, and a range whose end is not above its start gives the start.
    EXPECT_EQ(r.bounded(0), 0u);
    EXPECT_EQ(r.inRange(5, 5), 5);
    EXPECT_EQ(r.inRange(5, 2), 5);
}

TEST(RandomSourceTest, BoundedUsesTheHighWordOfTheProduct) {
    // Lemire: floor(x * bound / 2^64); the top of the range maps to bound - 1. (A draw of 0
    // falls in the rejected zone for bound 10 and would be drawn again.)
    ScriptedRandom r{1ULL << 60, UINT64_MAX, (1ULL << 63) + 1};
    EXPECT_EQ(r.bounded(10), 0u);
    EXPECT_EQ(r.bounded(10), 9u);
    EXPECT_EQ(r.bounded(10), 5u);
    // One draw for each call, so none was rejected.
    EXPECT_EQ(r.drawn(), 3u);
}

TEST(RandomSourceTest, UnitIsHalfOpen) {
    ScriptedRandom r{0, UINT64_MAX};
    EXPECT_EQ(r.unit(), 0.0);
    // UINT64_MAX rounds up to 2^64 as a double, so simply dividing it by 2^64 would give exactly
    // 1.0.
    EXPECT_LT(r.unit(), 1.0);
}

} // namespace

namespace {

// What will wake the thread: each waiting task with the time left (never more than asked)
// and its interval; a task that ran or was cancelled is gone from the list.
TEST(QtSchedulerTest, ListsTheTasksWaitingWithTheirTimeLeft) {
    QtScheduler scheduler;
    const TaskId once = scheduler.after(60s, [] {});
    const TaskId repeating = scheduler.every(30s, [] {});
    const TaskId gone = scheduler.after(45s, [] {});
    scheduler.cancel(gone);
    std::vector<QtScheduler::PendingTask> pending = scheduler.pendingTasks();
    ASSERT_EQ(pending.size(), 2u);
    // Sorted by id, so the test does not depend on the order of the list; the task scheduled first
    // is expected to have the lower id.
    std::sort(pending.begin(), pending.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_EQ(pending[0].id, once);
    EXPECT_EQ(pending[0].interval, 0ms);
    EXPECT_LE(pending[0].dueIn, 60s);
    // Half a minute of slack, so a slow machine does not fail the test.
    EXPECT_GT(pending[0].dueIn, 30s);
    EXPECT_EQ(pending[1].id, repeating);
    EXPECT_EQ(pending[1].interval, 30s);
    EXPECT_LE(pending[1].dueIn, 30s);
}

} // namespace
