#pragma once

#include "platform/Time/Scheduler.h"

#include <QObject>

#include <memory>
#include <unordered_map>
#include <vector>

namespace nimbrel {

// Scheduler on the event loop's own timers, for the thread the object lives on (the main
// thread for main()). A task is one registered timer of this object: starting, running and
// cancelling one allocates no QObject and posts no event, so a task that schedules the next
// one (an animation's frames) costs the loop one wake-up each and nothing more.
class QtScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject* parent = nullptr);
    ~QtScheduler() override;

    TaskId after(std::chrono::milliseconds delay, std::function<void()> task) override;
    TaskId every(std::chrono::milliseconds interval, std::function<void()> task) override;
    void cancel(TaskId id) override;
    bool isPending(TaskId id) const override;

    // A task waiting to run: how long until it does, and its interval (zero for a task that
    // runs once).
    struct PendingTask {
        TaskId id;
        std::chrono::milliseconds dueIn;
        std::chrono::milliseconds interval;
    };
    // Every task waiting now, for a look at what will wake the thread.
    std::vector<PendingTask> pendingTasks() const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Task {
        int timer = 0;
        bool repeat = false;
        std::chrono::milliseconds interval{0};
        // Shared with a run in progress, so a task that cancels itself runs to its end.
        std::shared_ptr<std::function<void()>> run;
    };
    TaskId start(std::chrono::milliseconds delay, bool repeat, std::function<void()> task);

    TaskId m_nextId = 1;
    std::unordered_map<TaskId, Task> m_tasks;
    std::unordered_map<int, TaskId> m_byTimer;
};

} // namespace nimbrel
