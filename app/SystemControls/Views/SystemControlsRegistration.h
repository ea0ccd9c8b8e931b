#pragma once

#include "app/SystemControls/BatteryCenter.h"
#include "app/SystemControls/Bluetooth/BluetoothController.h"
#include "app/SystemControls/Monitor/SystemMonitorController.h"
#include "platform/PowerSource/PowerSource.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace nimbrel {

// The system's battery, power, Bluetooth and monitor objects as QML types of this module,
// so that the views they are handed to declare them; only the application makes them.

struct BatteryCenterRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::BatteryCenter)
    QML_NAMED_ELEMENT(BatteryCenter)
    QML_UNCREATABLE("Made by the application")
};

struct PowerSourceRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::PowerSource)
    QML_NAMED_ELEMENT(PowerSource)
    QML_UNCREATABLE("Made by the application")
};

struct BluetoothControllerRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::BluetoothController)
    QML_NAMED_ELEMENT(BluetoothController)
    QML_UNCREATABLE("Made by the application")
};

struct SystemMonitorControllerRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::SystemMonitorController)
    QML_NAMED_ELEMENT(SystemMonitorController)
    QML_UNCREATABLE("Made by the application")
};

} // namespace nimbrel
