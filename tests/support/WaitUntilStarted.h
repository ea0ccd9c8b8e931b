#pragma once

#include "app/Shell/AppDelegate.h"

#include <QTest>

namespace nimbrel::test {

// Waits until `delegate` has started what its first frame does not need (the hot keys, the
// lock screen, the agent monitor's channel, the desktop encounters, …), which follows the
// first island's first frame. Generous: a loaded machine draws slowly.
inline bool waitUntilStarted(const AppDelegate& delegate) {
    return QTest::qWaitFor([&] { return delegate.isStarted(); }, 60000);
}

} // namespace nimbrel::test
