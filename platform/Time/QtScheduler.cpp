#include "platform/Time/QtScheduler.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimerEvent>

#include <algorithm>

namespace nimbrel {

QtScheduler::QtScheduler(QObject* parent) : QObject(parent) {}

// QObject's destructor stops the timers that are left.
QtScheduler::~QtScheduler() = default;

TaskId QtScheduler::after(std::chrono::milliseconds delay, std::function<void()> task) {
    return start(delay, false, std::move(task));
}

TaskId QtScheduler::every(std::chrono::milliseconds interval, std::function<void()> task) {
    return start(interval, true, std::move(task));
}

TaskId QtScheduler::start(std::chrono::milliseconds delay, bool repeat,
                          std::function<void()> task) {
    const TaskId id = m_nextId++;
    // Precise timers: the deadlines here are user-visible (peeks, debounces, frames), and a
    // coarse timer may fire 5 % early.
    const int timer = startTimer(std::max(delay, std::chrono::milliseconds(0)), Qt::PreciseTimer);
    Task entry{timer, repeat, repeat ? delay : std::chrono::milliseconds(0),
               std::make_shared<std::function<void()>>(std::move(task))};
    m_tasks.emplace(id, std::move(entry));
    if (timer != 0)
        m_byTimer.emplace(timer, id);
    return id;
}

void QtScheduler::cancel(TaskId id) {
    auto it = m_tasks.find(id);
    if (it == m_tasks.end())
        return;
    if (it->second.timer != 0) {
        killTimer(it->second.timer);
        m_byTimer.erase(it->second.timer);
    }
    m_tasks.erase(it);
}

bool QtScheduler::isPending(TaskId id) const {
    return m_tasks.find(id) != m_tasks.end();
}

std::vector<QtScheduler::PendingTask> QtScheduler::pendingTasks() const {
    std::vector<PendingTask> pending;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
    for (const auto& [id, task] : m_tasks) {
        const int left = dispatcher && task.timer ? dispatcher->remainingTime(task.timer) : 0;
        pending.push_back({id, std::chrono::milliseconds(std::max(left, 0)), task.interval});
    }
    return pending;
}

void QtScheduler::timerEvent(QTimerEvent* event) {
    const auto byTimer = m_byTimer.find(event->timerId());
    if (byTimer == m_byTimer.end()) {
        QObject::timerEvent(event);
        return;
    }
    const auto it = m_tasks.find(byTimer->second);
    std::shared_ptr<std::function<void()>> run = it->second.run;
    if (!it->second.repeat) {
        // Forget the task before running it, so that it reads as finished inside (and its
        // timer's number may be handed to a task it starts).
        killTimer(event->timerId());
        m_byTimer.erase(byTimer);
        m_tasks.erase(it);
    }
    (*run)();
}

Scheduler& Scheduler::main() {
    // Created on first use from the main thread and parented to nothing: it lives as long
    // as the process, like the event loop it serves.
    static QtScheduler* scheduler = [] {
        auto* s = new QtScheduler;
        if (auto* app = QCoreApplication::instance())
            s->moveToThread(app->thread());
        return s;
    }();
    return *scheduler;
}

} // namespace nimbrel
