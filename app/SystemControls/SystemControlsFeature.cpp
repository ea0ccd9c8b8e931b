#include "app/SystemControls/SystemControlsFeature.h"

#include "app/Shell/ShellServices.h"
#include "app/SystemControls/BatteryCenter.h"
#include "app/SystemControls/Bluetooth/BluetoothController.h"
#include "app/SystemControls/Monitor/SystemMonitorController.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"

namespace nimbrel {

SystemControlsFeature::SystemControlsFeature() = default;
SystemControlsFeature::~SystemControlsFeature() = default;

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
    services.widgetPanes.registerPane(
        WidgetKind::quickControls,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/QuickControls/QuickControlsWidgetSettings.qml")),
         [] {
             return QVariantMap{{QStringLiteral("center"),
                                 QVariant::fromValue<QObject*>(SystemControlsCenter::shared())}};
         }});
    services.widgetPanes.registerPane(
        WidgetKind::systemMonitor,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/SystemControls/SystemMonitorWidgetSettings.qml")),
         [] {
             return QVariantMap{
                 {QStringLiteral("monitor"),
                  QVariant::fromValue<QObject*>(&SystemMonitorController::shared())}};
         }});
    return controls;
}

} // namespace nimbrel
