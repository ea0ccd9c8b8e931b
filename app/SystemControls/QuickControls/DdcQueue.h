#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace nimbrel {

class Scheduler;

// The one serial lane all DDC traffic runs on: the bus is slow, and transactions of two
// displays must never overlap on it.
class DdcQueue {
public:
    virtual ~DdcQueue() = default;
    // Runs `task` on the lane, after the tasks already posted.
    virtual void post(std::function<void()> task) = 0;
    // Runs `task` on the lane after `delay`.
    virtual void after(std::chrono::milliseconds delay, std::function<void()> task) = 0;
    // Pauses the lane inside a transaction (the monitor needs time to answer).
    virtual void sleep(std::chrono::milliseconds pause) = 0;
    // Runs `task` on the main thread, later.
    virtual void toMain(std::function<void()> task) = 0;
};

// A worker thread of its own; the main-thread hops go through `mainContext`'s event loop.
class ThreadDdcQueue final : public DdcQueue {
public:
    explicit ThreadDdcQueue(QObject* mainContext);
    ~ThreadDdcQueue() override;

    void post(std::function<void()> task) override;
    void after(std::chrono::milliseconds delay, std::function<void()> task) override;
    void sleep(std::chrono::milliseconds pause) override;
    void toMain(std::function<void()> task) override;

private:
    QObject* m_main;
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QObject> m_context;
};

// Everything at once on the calling thread: for the probe, which runs before the event
// loop, and for tests. Delays go to `scheduler` (a test's ManualScheduler); pauses are
// counted, and really slept only when `realSleep` is set.
class InlineDdcQueue final : public DdcQueue {
public:
    InlineDdcQueue(Scheduler* scheduler, bool realSleep);

    void post(std::function<void()> task) override { task(); }
    void after(std::chrono::milliseconds delay, std::function<void()> task) override;
    void sleep(std::chrono::milliseconds pause) override;
    void toMain(std::function<void()> task) override { task(); }

    std::chrono::milliseconds slept() const { return m_slept; }

private:
    Scheduler* m_scheduler;
    bool m_realSleep;
    std::chrono::milliseconds m_slept{0};
};

} // namespace nimbrel
