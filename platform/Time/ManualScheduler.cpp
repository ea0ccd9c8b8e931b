#include "platform/Time/ManualScheduler.h"

#include <algorithm>

namespace nimbrel {

using std::chrono::milliseconds;

TaskId ManualScheduler::after(milliseconds delay, std::function<void()> task) {
    return add(delay, milliseconds(0), std::move(task));
}

TaskId ManualScheduler::every(milliseconds interval, std::function<void()> task) {
    // A zero interval would spin forever inside advance(); one millisecond is the floor,
    // as for a real timer that cannot fire more than once per event-loop pass.
    return add(interval, std::max(interval, milliseconds(1)), std::move(task));
}

TaskId ManualScheduler::add(milliseconds delay, milliseconds interval, std::function<void()> task) {
    const TaskId id = m_nextId++;
    m_tasks.emplace(id, Task{m_clock.steadyNow() + std::max(delay, milliseconds(0)), interval,
                             std::move(task)});
    return id;
}

void ManualScheduler::cancel(TaskId id) {
    m_tasks.erase(id);
}

bool ManualScheduler::isPending(TaskId id) const {
    return m_tasks.count(id) != 0;
}

std::optional<milliseconds> ManualScheduler::nextDelay() const {
    if (m_tasks.empty())
        return std::nullopt;
    auto it = std::min_element(m_tasks.begin(), m_tasks.end(), [](const auto& a, const auto& b) {
        return a.second.due < b.second.due;
    });
    return std::chrono::duration_cast<milliseconds>(it->second.due - m_clock.steadyNow());
}

void ManualScheduler::advance(milliseconds by) {
    const SteadyTime end = m_clock.steadyNow() + by;
    for (;;) {
        // Earliest due task; ids grow with scheduling order, so the map order breaks ties.
        auto next = m_tasks.end();
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            if (next == m_tasks.end() || it->second.due < next->second.due)
                next = it;
        }
        if (next == m_tasks.end() || next->second.due > end)
            break;
        const SteadyTime due = next->second.due;
        if (due > m_clock.steadyNow())
            m_clock.advance(std::chrono::duration_cast<milliseconds>(due - m_clock.steadyNow()));
        std::function<void()> run;
        if (next->second.interval.count() > 0) {
            next->second.due += next->second.interval;
            run = next->second.run; // the task stays scheduled; it may cancel itself
        } else {
            run = std::move(next->second.run);
            m_tasks.erase(next);
        }
        run();
    }
    if (end > m_clock.steadyNow())
        m_clock.advance(std::chrono::duration_cast<milliseconds>(end - m_clock.steadyNow()));
}

} // namespace nimbrel
