#pragma once

#include "platform/Bluetooth/BluetoothSource.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <optional>

namespace nimbrel {

class Settings;

// One connected device as the island's Bluetooth views show it. The system reports one level
// per device; the earbud and case levels stay absent here.
struct BTDevice {
    QString id; // the address, or the name when there is none
    QString name;
    QString symbol;
    std::optional<int> battery;
    std::optional<int> batteryLeft;
    std::optional<int> batteryRight;
    std::optional<int> batteryCase;

    friend bool operator==(const BTDevice&, const BTDevice&) = default;
};

namespace bluetooth {
// The symbol of a device by its freedesktop icon name.
QString symbolFor(const QString& icon);
// "L 80% · R 75%"; empty without any earbud or case level.
QString batteryDetail(const BTDevice& device);
BTDevice fromSystem(const BluetoothDevice& device);
} // namespace bluetooth

// The connected Bluetooth devices with their batteries, for the status corner and the
// island's Bluetooth tab. It follows the system's announcements while the status corner
// shows its Bluetooth item, and keeps an empty list otherwise.
class BluetoothController final : public QObject {
    Q_OBJECT
    // Maps with id, name, symbol, battery (absent when unknown) and detail.
    Q_PROPERTY(QVariantList devices READ devicesVariant NOTIFY devicesChanged)

public:
    BluetoothController(Settings& settings, BluetoothSource& source, QObject* parent = nullptr);

    void start();
    const QList<BTDevice>& devices() const { return m_devices; }
    QVariantList devicesVariant() const;
    bool needed() const;

signals:
    void devicesChanged();

private:
    void refresh();

    Settings& m_settings;
    QPointer<BluetoothSource> m_source;
    QList<BTDevice> m_devices;
    bool m_started = false;
};

} // namespace nimbrel
