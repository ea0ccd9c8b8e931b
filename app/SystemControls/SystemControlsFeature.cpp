#include "app/SystemControls/SystemControlsFeature.h"

#include "app/FeatureKit/ShellServices.h"
#include "app/FeatureKit/SoundFile.h"
#include "app/SystemControls/Monitor/SystemSampler.h"
#include "app/WidgetSettings/WidgetKind.h"
#include "platform/Sound/SystemSound.h"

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
    controls->monitor = std::make_unique<SystemMonitorController>(
        std::make_unique<SystemSampler>(SystemSampler::Roots{}), services.clock,
        services.scheduler);
    controls->monitor->setSettings(&services.settings);
    controls->quickControls = SystemControlsCenter::createSystem();
    SystemControlsCenter* quickControls = controls->quickControls.get();
    quickControls->configure(services.settings);
    services.island.dialDragging = [quickControls] {
        return quickControls->dialDragging();
    };
    // The battery centre limits the charge by the live settings from now on.
    controls->battery = BatteryCenter::createSystem();
    controls->battery->setSettings(&services.settings);
    services.registerPane(WidgetKind::quickControls,
                          "QuickControls/QuickControlsWidgetSettings.qml", "center", quickControls);
    services.registerPane(WidgetKind::systemMonitor,
                          "SystemControls/SystemMonitorWidgetSettings.qml", "monitor",
                          controls->monitor.get());
    // Each pane is built anew whenever its kind is selected; what it edits lives here.
    controls->chargePane = std::make_unique<ChargePaneModel>(
        services.settings, [&soundFile = services.soundFile,
                            &sound = services.sound](const QString& name, const QString& path) {
            // As the charge peek plays it: the user's file when it plays, else the named one.
            if (!path.isEmpty() && soundFile.play(path))
                return;
            sound.play(name);
        });
    services.registerPane(WidgetKind::charge, "SystemControls/ChargeWidgetSettings.qml", "model",
                          controls->chargePane.get());
    return controls;
}

void SystemControlsFeature::startBehindFirstFrame() {
    quickControls->connectAudio();
    bluetooth->start();
    monitor->start();
}

} // namespace nimbrel
