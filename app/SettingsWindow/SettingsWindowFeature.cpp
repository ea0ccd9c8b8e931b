/*
 * Wires a settings window controller to the application's services and makes it the handler of the
 * island's request to open settings. No window is built here; that waits for the controller's
 * first show().
 */
#include "app/SettingsWindow/SettingsWindowFeature.h"

#include "app/FeatureKit/ShellServices.h"
#include "app/Scenes/SceneStore.h"
#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/SystemControls/BatteryCenter.h"
#include "platform/Storage/UserDefaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace nimbrel {

std::unique_ptr<SettingsWindowController> startSettingsWindow(const FeatureServices& services,
                                                              QQmlEngine& engine,
                                                              SceneStore* scenes,
                                                              BatteryCenter* battery) {
    // Deps is filled by position. The scenes and battery pointers both convert to QObject*, so
    // swapping them would still compile.
    auto window = std::make_unique<SettingsWindowController>(SettingsWindowController::Deps{
        engine,
        services.settings,
        services.widgetPanes,
        []() -> std::optional<QRect> {
            // Asked when the window is created, so it is the primary screen of that moment.
            const QScreen* screen = QGuiApplication::primaryScreen();
            return screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt;
        },
        [] { QCoreApplication::quit(); },
        scenes,
        battery,
        services.defaults.movedAsidePath(),
    });
    // The handler keeps a raw pointer, so the returned controller must live as long as
    // openSettings can be called.
    services.island.openSettings = [controller = window.get()] {
        controller->show();
    };
    return window;
}

} // namespace nimbrel
