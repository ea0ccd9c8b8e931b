#include "platform/Time/QtScheduler.h"

#include <QCoreApplication>
#include <QTimer>

namespace nimbrel {

QtScheduler::QtScheduler(QObject* parent) : QObject(parent) {}

QtScheduler::~QtScheduler() {
    for (auto& [id, timer] : m_timers)
        delete timer;
}

TaskId QtScheduler::after(std::chrono::milliseconds delay, std::function<void()> task) {
    return start(delay, false, std::move(task));
}

TaskId QtScheduler::every(std::chrono::milliseconds interval, std::function<void()> task) {
    return start(interval, true, std::move(task));
}

TaskId QtScheduler::start(std::chrono::milliseconds delay, bool repeat,
                          std::function<void()> task) {
    const TaskId id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(!repeat);
    // Precise timers: the deadlines here are user-visible (peeks, debounces), and the
    // default coarse timer may fire 5 % early.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(std::max(delay, std::chrono::milliseconds(0)));
    connect(timer, &QTimer::timeout, this, [this, id, repeat, task = std::move(task)] {
        if (!repeat) {
            // Forget the task before running it, so that it reads as finished inside.
            if (auto it = m_timers.find(id); it != m_timers.end()) {
                it->second->deleteLater();
                m_timers.erase(it);
            }
        }
        task();
    });
    m_timers.emplace(id, timer);
    timer->start();
    return id;
}

void QtScheduler::cancel(TaskId id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
}

bool QtScheduler::isPending(TaskId id) const {
    return m_timers.find(id) != m_timers.end();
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
