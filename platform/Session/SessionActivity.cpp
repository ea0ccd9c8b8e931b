/*
 * Prefers the measured idle time to the hint; idle time equal to `window` counts as inactive.
 */
#include "platform/Session/SessionActivity.h"

namespace nimbrel {

bool SessionActivity::activeWithin(std::chrono::milliseconds window) const {
    if (const auto idle = inputIdle())
        return *idle < window;
    if (const auto hint = idleHint())
        return !*hint;
    return true;
}

} // namespace nimbrel
