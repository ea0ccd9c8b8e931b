#pragma once

#include <functional>

namespace nimbrel {

// How the lock-screen pane reaches the one lock-screen controller: both do nothing until
// the controller starts. Main thread only.
struct LockScreenLauncher {
    static std::function<void()>& preview();
    static std::function<void()>& screensaver();
};

} // namespace nimbrel
