#include "app/SystemControls/SystemControlsFeature.h"

#include "app/Shell/ShellServices.h"
#include "app/SystemControls/BatteryCenter.h"
#include "app/SystemControls/Monitor/SystemMonitorController.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "app/WidgetSettings/WidgetKind.h"

namespace nimbrel {

std::unique_ptr<SystemControlsFeature> startSystemControls(const FeatureServices& services) {
    auto controls = std::make_unique<SystemControlsFeature>();
    // The connected Bluetooth devices, followed while the status corner shows them.
    controls->bluetoothSource = createSystemBluetoothSource();
    controls->bluetooth =
        std::make_unique<BluetoothController>(services.settings, *controls->bluetoothSource);
    // The system monitor samples while one of its views is on screen and it is switched on.
    // The quick controls follow the monitors from now on (the output volume once the first
    // frame is shown); the battery centre reads the low-power state.
    SystemMonitorController::shared().setSettings(&services.settings);
    SystemControlsCenter* quickControls = SystemControlsCenter::shared();
    quickControls->configure(services.settings);
    services.island.dialDragging = [quickControls] {
        return quickControls->dialDragging();
    };
    // The battery centre limits the charge by the live settings from now on.
    BatteryCenter::shared()->setSettings(&services.settings);
    services.registerPane(WidgetKind::quickControls,
                          "QuickControls/QuickControlsWidgetSettings.qml", "center", quickControls);
    services.registerPane(WidgetKind::systemMonitor,
                          "SystemControls/SystemMonitorWidgetSettings.qml", "monitor",
                          &SystemMonitorController::shared());
    return controls;
}

} // namespace nimbrel
