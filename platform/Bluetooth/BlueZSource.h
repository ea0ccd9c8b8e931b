#pragma once

#include "platform/Bluetooth/BluetoothSource.h"

#include <QDBusConnection>
#include <QMap>
#include <QVariantMap>

class QDBusArgument;
class QDBusMessage;
class QDBusObjectPath;
class QDBusServiceWatcher;

namespace nimbrel {

using DBusInterfaceMap = QMap<QString, QVariantMap>;

// BlueZ's devices (org.bluez.Device1) and their batteries (org.bluez.Battery1): one
// GetManagedObjects when BlueZ is (or comes) on the bus, then InterfacesAdded,
// InterfacesRemoved and PropertiesChanged keep the copy current.
class BlueZSource final : public BluetoothSource {
    Q_OBJECT
public:
    explicit BlueZSource(QDBusConnection bus, QObject* parent = nullptr);
    ~BlueZSource() override;

    QList<BluetoothDevice> connectedDevices() const override;
    // Whether BlueZ has answered the first full listing.
    bool hasAnswered() const { return m_answered; }

private slots:
    void onInterfacesAdded(const QDBusMessage& message);
    void onInterfacesRemoved(const QDBusObjectPath& path, const QStringList& interfaces);
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated, const QDBusMessage& message);

private:
    struct Entry {
        bool isDevice = false;
        QVariantMap device;
        bool hasBattery = false;
        QVariantMap battery;
    };

    void fetchAll();
    void apply(const QString& path, const DBusInterfaceMap& interfaces);
    template <typename F> void updating(F&& update);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    QMap<QString, Entry> m_objects;
    bool m_answered = false;
    // Answers of a listing asked before BlueZ restarted must not overwrite a newer one.
    int m_generation = 0;
};

} // namespace nimbrel
