#pragma once

#include "app/Shell/FeatureServices.h"
#include "app/SystemControls/Bluetooth/BluetoothController.h"
#include "platform/Bluetooth/BluetoothSource.h"

#include <memory>

namespace nimbrel {

// What the system controls hold in the application: the connected Bluetooth devices; the quick
// controls, the system monitor and the battery centre are shared instances of their own.
struct SystemControlsFeature {
    std::unique_ptr<BluetoothSource> bluetoothSource;
    // Follows the connected devices once started, while the status corner shows them.
    std::unique_ptr<BluetoothController> bluetooth;
};

// Makes the Bluetooth devices' controller, hands the system monitor, the quick controls and
// the battery centre the live settings (the quick controls answer the island whether their
// dial is dragged) and registers the quick-controls and system-monitor panes. What follows
// the output volume, the devices and the monitor's samples starts behind the first frame.
std::unique_ptr<SystemControlsFeature> startSystemControls(const FeatureServices& services);

} // namespace nimbrel
