#pragma once

#include "app/FeatureKit/FeatureServices.h"
#include "app/SystemControls/BatteryCenter.h"
#include "app/SystemControls/Bluetooth/BluetoothController.h"
#include "app/SystemControls/Monitor/SystemMonitorController.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "app/SystemControls/Views/ChargePaneModel.h"
#include "platform/Bluetooth/BluetoothSource.h"

#include <memory>

namespace nimbrel {

// What the system controls hold in the application: the connected Bluetooth devices, the
// quick controls, the system monitor, the battery centre and the charge notifications' pane.
struct SystemControlsFeature {
    std::unique_ptr<BluetoothSource> bluetoothSource;
    // Follows the connected devices once started, while the status corner shows them.
    std::unique_ptr<BluetoothController> bluetooth;
    // The island's corner dial and level HUD on the real output volume and displays.
    std::unique_ptr<SystemControlsCenter> quickControls;
    // Samples the real /proc, /sys and root volume while one of its views needs it.
    std::unique_ptr<SystemMonitorController> monitor;
    // The low-power switch and the charge limit; the settings window shows it too.
    std::unique_ptr<BatteryCenter> battery;
    // What the charge notifications' pane edits; lives as long as its registration.
    std::unique_ptr<ChargePaneModel> chargePane;

    // From the first frame on: the quick controls follow the output volume, the connected
    // devices and the system monitor what their views need.
    void startBehindFirstFrame();
};

// Makes the Bluetooth devices' controller, the quick controls, the system monitor and the
// battery centre on the live settings (the quick controls answer the island whether their
// dial is dragged) and registers the quick-controls, system-monitor and charge panes (the
// charge pane previews the user's sound file or the named sound). What follows the output
// volume, the devices and the monitor's samples starts behind the first frame.
std::unique_ptr<SystemControlsFeature> startSystemControls(const FeatureServices& services);

} // namespace nimbrel
