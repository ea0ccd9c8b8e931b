#pragma once

#include <QDateTime>

#include <chrono>

namespace nimbrel {

// Monotonic time since an arbitrary origin. Deadlines and durations use this, never the
// wall clock, so a clock change or a suspend cannot stretch or cut them.
using SteadyTime = std::chrono::nanoseconds;

// The source of "now". Logic takes a Clock instead of reading the system clock so that
// tests drive time exactly (ManualClock).
class Clock {
public:
    virtual ~Clock() = default;
    // Wall time in UTC.
    virtual QDateTime now() const = 0;
    virtual SteadyTime steadyNow() const = 0;

    // The real clock, shared by the whole process.
    static Clock& system();
};

} // namespace nimbrel
