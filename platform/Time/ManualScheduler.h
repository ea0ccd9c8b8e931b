#pragma once

#include "platform/Time/ManualClock.h"
#include "platform/Time/Scheduler.h"

#include <map>
#include <optional>

namespace nimbrel {

// A scheduler for tests: nothing runs until advance() moves its ManualClock. Tasks run in
// order of due time, ties in the order they were scheduled, and the clock reads each task's
// due time while it runs. Tasks scheduled by a running task run in the same advance() when
// they fall due inside it.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(ManualClock& clock) : m_clock(clock) {}

    TaskId after(std::chrono::milliseconds delay, std::function<void()> task) override;
    TaskId every(std::chrono::milliseconds interval, std::function<void()> task) override;
    void cancel(TaskId id) override;
    bool isPending(TaskId id) const override;

    // Moves time forward by `by`, running every task that falls due on the way.
    void advance(std::chrono::milliseconds by);
    // Runs only the tasks already due at the current time.
    void runDue() { advance(std::chrono::milliseconds(0)); }

    std::size_t pendingCount() const { return m_tasks.size(); }
    // Time until the next task falls due, or nothing when none is pending.
    std::optional<std::chrono::milliseconds> nextDelay() const;

    ManualClock& clock() { return m_clock; }

private:
    struct Task {
        SteadyTime due;
        std::chrono::milliseconds interval; // zero for one-shot tasks
        std::function<void()> run;
    };
    TaskId add(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
               std::function<void()> task);

    ManualClock& m_clock;
    TaskId m_nextId = 1;
    std::map<TaskId, Task> m_tasks;
};

} // namespace nimbrel
