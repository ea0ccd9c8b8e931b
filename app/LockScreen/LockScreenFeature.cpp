/*
 * Puts the lock screen together in two steps. startLockScreen() makes the feature with its
 * settings pane, and startBehindFirstFrame() later builds the monitor, the system lock, the window
 * host and the controller, then starts the controller. The pane exists before the rest, so its
 * actions look up what they need at the moment of the press and not when they are made.
 */
#include "app/LockScreen/LockScreenFeature.h"

#include "app/LockScreen/LockScreenLauncher.h"
#include "app/LockScreen/QtLockWindowHost.h"
#include "app/LockScreen/QuickLock.h"
#include "app/Scenes/SceneStore.h"
#include "app/WidgetSettings/WidgetKind.h"
#include "platform/DisplayPower/DisplayPower.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

#include <utility>

namespace nimbrel {

Q_DECLARE_LOGGING_CATEGORY(lcLockScreen)

std::unique_ptr<LockScreenFeature> startLockScreen(const FeatureServices& services,
                                                   SceneStore* scenes) {
    auto lock = std::make_unique<LockScreenFeature>();
    // The callback keeps a raw pointer to the feature. That holds because returning `lock` hands
    // over ownership without moving the object, and the pane with its callback belongs to that
    // object.
    lock->pane = std::make_unique<LockScreenPaneModel>(
        services.settings, scenes,
        [feature = lock.get(), &settings = services.settings] {
            // The lock starts once the first frame is shown.
            if (feature->systemLock)
                runQuickLock(settings, *feature->systemLock);
        },
        [] { LockScreenLauncher::preview()(); });
    services.registerPane(WidgetKind::lockScreen, "LockScreen/LockScreenWidgetSettings.qml",
                          "model", lock->pane.get());
    return lock;
}

void LockScreenFeature::startBehindFirstFrame(const FeatureServices& services, QQmlEngine& engine,
                                              SceneStore* scenes) {
    // The displays' sleep from the X server's DPMS, which virtual and some remote displays
    // lack; then the clock simply does not follow display sleep.
    std::unique_ptr<DisplayPowerState> displays = createX11DisplayPowerState();
    qCInfo(lcLockScreen, "LockScreen: display sleep %s",
           displays ? "followed through DPMS" : "not followed (the X server has no DPMS)");
    monitor =
        createLinuxScreenLockMonitor(QDBusConnection::systemBus(), QDBusConnection::sessionBus(),
                                     std::move(displays), &services.scheduler);
    systemLock =
        std::make_unique<SystemLock>(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    host = std::make_unique<QtLockWindowHost>(engine, services.settings, scenes);
    // The controller keeps a reference to the host and a raw pointer to the monitor, so both are
    // made first. The struct declares them before the controller, so they are also destroyed after
    // it.
    controller = std::make_unique<LockScreenController>(
        LockScreenController::Deps{services.settings, *host, services.clock, services.scheduler,
                                   monitor.get(), [scenes](const QString& slug) {
                                       scenes->ensureReady(slug);
                                   }});
    // With the controller as context object these connections end when it is destroyed, so the
    // lambda cannot run on a deleted controller.
    for (auto signal : {&QGuiApplication::screenAdded, &QGuiApplication::screenRemoved})
        QObject::connect(qGuiApp, signal, controller.get(),
                         [this] { controller->screensChanged(); });
    controller->start();
}

} // namespace nimbrel
