#pragma once

#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

namespace nimbrel {

// The clock and scheduler that one family of moving views draws its frames by, so views
// shown together move in step and tests drive them exactly. Unset, they are the system
// clock and the main thread's scheduler.
class FrameSource {
public:
    void set(const Clock* clock, Scheduler* scheduler) {
        m_clock = clock;
        m_scheduler = scheduler;
    }
    const Clock& clock() const { return m_clock ? *m_clock : Clock::system(); }
    Scheduler& scheduler() const { return m_scheduler ? *m_scheduler : Scheduler::main(); }
    // Seconds since 2001-01-01 UTC now.
    double now() const { return referenceSeconds(clock().now()); }

    // Seconds from 2001-01-01 00:00:00 UTC to `moment`.
    static double referenceSeconds(const QDateTime& moment) {
        return double(moment.toMSecsSinceEpoch() - kReferenceMs) / 1000.0;
    }
    // 2001-01-01 00:00:00 UTC in milliseconds since the Unix epoch.
    static constexpr qint64 kReferenceMs = 978307200000;

private:
    const Clock* m_clock = nullptr;
    Scheduler* m_scheduler = nullptr;
};

} // namespace nimbrel
