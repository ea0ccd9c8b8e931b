#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QDBusConnection;

namespace nimbrel {

// One connected Bluetooth device as the system reports it.
struct BluetoothDevice {
    QString path;    // the service's own name for the device; stable while it is known
    QString address; // "11:22:33:44:55:66", may be empty
    QString name;
    QString icon; // the freedesktop icon name of its class ("audio-headset", "input-mouse")
    std::optional<int> battery; // 0…100, when the device reports one

    friend bool operator==(const BluetoothDevice&, const BluetoothDevice&) = default;
};

// The connected Bluetooth devices with their batteries, kept current by the system's own
// announcements (no polling). Main thread only.
class BluetoothSource : public QObject {
    Q_OBJECT
public:
    explicit BluetoothSource(QObject* parent = nullptr) : QObject(parent) {}

    // Connected devices, in a stable order (by the service's path).
    virtual QList<BluetoothDevice> connectedDevices() const = 0;

signals:
    void changed();
};

// BlueZ on the given bus.
std::unique_ptr<BluetoothSource> createBlueZSource(const QDBusConnection& bus,
                                                   QObject* parent = nullptr);
// BlueZ on the system bus, or a source without devices when no system bus answers within a
// short bound (QtDBus itself would wait without limit).
std::unique_ptr<BluetoothSource> createSystemBluetoothSource(QObject* parent = nullptr);

// A source whose devices the test sets.
class FakeBluetoothSource final : public BluetoothSource {
    Q_OBJECT
public:
    using BluetoothSource::BluetoothSource;
    QList<BluetoothDevice> connectedDevices() const override { return m_devices; }
    void setDevices(QList<BluetoothDevice> devices) {
        m_devices = std::move(devices);
        emit changed();
    }

private:
    QList<BluetoothDevice> m_devices;
};

} // namespace nimbrel
