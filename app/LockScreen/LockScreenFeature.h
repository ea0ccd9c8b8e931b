#pragma once

#include "app/FeatureKit/FeatureServices.h"
#include "app/LockScreen/LockScreenController.h"
#include "app/LockScreen/LockScreenPaneModel.h"
#include "app/LockScreen/LockWindowHost.h"
#include "app/LockScreen/ScreenLockMonitor.h"
#include "app/LockScreen/SystemLock.h"

#include <memory>

class QQmlEngine;

namespace nimbrel {

class SceneStore;

// What the lock screen holds in the application: the clock over the locked screens, its preview
// and the screensaver, and the immediate lock.
struct LockScreenFeature {
    // Makes the clock, which follows the session's lock announcements from now on; its
    // windows come from `engine`, its backgrounds from `scenes`.
    void startBehindFirstFrame(const FeatureServices& services, QQmlEngine& engine,
                               SceneStore* scenes);

    // All null until started.
    std::unique_ptr<ScreenLockMonitor> monitor;
    std::unique_ptr<SystemLock> systemLock;
    std::unique_ptr<LockWindowHost> host;
    std::unique_ptr<LockScreenController> controller;
    // What the lock screen's pane edits. The pane reaches the controller only through the
    // launchers.
    std::unique_ptr<LockScreenPaneModel> pane;
};

// Registers the lock screen's pane, whose lock button locks once the lock screen has
// started; the lock screen itself starts behind the first frame.
std::unique_ptr<LockScreenFeature> startLockScreen(const FeatureServices& services,
                                                   SceneStore* scenes);

} // namespace nimbrel
