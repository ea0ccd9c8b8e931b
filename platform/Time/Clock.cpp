/*
 * Supplies the process-wide real clock, pairing UTC wall time with a monotonic reading.
 */
#include "platform/Time/Clock.h"

namespace nimbrel {
namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    SteadyTime steadyNow() const override {
        return std::chrono::duration_cast<SteadyTime>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};

} // namespace

Clock& Clock::system() {
    // Built on the first call; later calls return the same object.
    static SystemClock clock;
    return clock;
}

} // namespace nimbrel
