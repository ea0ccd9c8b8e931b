#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace nimbrel {

using TaskId = std::uint64_t;

// Runs work later on the main thread. Logic never starts a QTimer directly: it takes a
// Scheduler, so tests advance time with ManualScheduler instead of waiting.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Runs `task` once after `delay`. Returns an id for cancel(); ids are never 0.
    virtual TaskId after(std::chrono::milliseconds delay, std::function<void()> task) = 0;
    // Runs `task` every `interval`, first after one interval, until cancelled.
    virtual TaskId every(std::chrono::milliseconds interval, std::function<void()> task) = 0;
    // Cancels a pending task. Unknown, finished or already cancelled ids are ignored, so
    // a task may cancel itself.
    virtual void cancel(TaskId id) = 0;
    virtual bool isPending(TaskId id) const = 0;

    // The scheduler of the main thread's event loop.
    static Scheduler& main();
};

// Owns one scheduled task and cancels it when replaced or destroyed, so a callback never
// outlives the object that scheduled it.
class ScopedTask {
public:
    ScopedTask() = default;
    ScopedTask(Scheduler& scheduler, TaskId id) : m_scheduler(&scheduler), m_id(id) {}
    ScopedTask(const ScopedTask&) = delete;
    ScopedTask& operator=(const ScopedTask&) = delete;
    ScopedTask(ScopedTask&& other) noexcept { *this = std::move(other); }
    ScopedTask& operator=(ScopedTask&& other) noexcept {
        if (this != &other) {
            cancel();
            m_scheduler = other.m_scheduler;
            m_id = other.m_id;
            other.m_scheduler = nullptr;
            other.m_id = 0;
        }
        return *this;
    }
    ~ScopedTask() { cancel(); }

    void cancel() {
        if (m_scheduler && m_id)
            m_scheduler->cancel(m_id);
        m_scheduler = nullptr;
        m_id = 0;
    }
    bool isPending() const { return m_scheduler && m_id && m_scheduler->isPending(m_id); }
    TaskId id() const { return m_id; }

private:
    Scheduler* m_scheduler = nullptr;
    TaskId m_id = 0;
};

} // namespace nimbrel
