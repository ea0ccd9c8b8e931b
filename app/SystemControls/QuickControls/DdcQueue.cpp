/*
 * Runs tasks one after another, either on a worker thread or directly in the caller.
 * ThreadDdcQueue addresses each task to an object that lives in its worker thread, whose event
 * loop then runs them in posting order, while toMain addresses the main context instead.
 * InlineDdcQueue needs no event loop and hands delayed work to a Scheduler.
 */
#include "app/SystemControls/QuickControls/DdcQueue.h"

#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QThread>
#include <QTimer>

namespace nimbrel {

ThreadDdcQueue::ThreadDdcQueue(QObject* mainContext)
    : m_main(mainContext), m_thread(std::make_unique<QThread>()),
      m_context(std::make_unique<QObject>()) {
    m_thread->setObjectName(QStringLiteral("nb.qc.ddc"));
    // A queued call runs in the thread its target object lives in, so this move is what puts
    // posted tasks on the worker.
    m_context->moveToThread(m_thread.get());
    m_thread->start();
}

ThreadDdcQueue::~ThreadDdcQueue() {
    m_thread->quit();
    // Blocks until a task that is already running has returned.
    m_thread->wait();
    // Deleted here, on the main thread, after its thread has ended.
    m_context.reset();
}

void ThreadDdcQueue::post(std::function<void()> task) {
    QMetaObject::invokeMethod(m_context.get(), std::move(task), Qt::QueuedConnection);
}

void ThreadDdcQueue::after(std::chrono::milliseconds delay, std::function<void()> task) {
    // Timers belong to the lane's thread, so they are started there.
    QObject* context = m_context.get();
    post([context, delay, task = std::move(task)]() mutable {
        QTimer::singleShot(delay, context, std::move(task));
    });
}

void ThreadDdcQueue::sleep(std::chrono::milliseconds pause) {
    QThread::msleep(static_cast<unsigned long>(pause.count()));
}

void ThreadDdcQueue::toMain(std::function<void()> task) {
    QMetaObject::invokeMethod(m_main, std::move(task), Qt::QueuedConnection);
}

InlineDdcQueue::InlineDdcQueue(Scheduler* scheduler, bool realSleep)
    : m_scheduler(scheduler), m_realSleep(realSleep) {}

void InlineDdcQueue::after(std::chrono::milliseconds delay, std::function<void()> task) {
    // Without a scheduler a delayed task is dropped, not run.
    if (m_scheduler)
        m_scheduler->after(delay, std::move(task));
}

void InlineDdcQueue::sleep(std::chrono::milliseconds pause) {
    m_slept += pause;
    if (m_realSleep)
        QThread::msleep(static_cast<unsigned long>(pause.count()));
}

} // namespace nimbrel
