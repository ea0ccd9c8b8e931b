/*
 * Keeps a local copy of BlueZ's device and battery properties, keyed by object path, and derives
 * the list of connected devices from it on demand. A full listing fills the copy and D-Bus signals
 * then patch it; both go through updating(), which emits changed() only if the derived list
 * differs. A generation counter, shared by fetchAll() and the service watcher, discards listings
 * that were overtaken. The system factory probes the bus first and falls back to a source without
 * devices.
 */
#include "platform/Bluetooth/BlueZSource.h"

#include "platform/PowerSource/BusProbe.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcBluetooth, "nimbrel.bluetooth")

namespace {

const QString kService = QStringLiteral("org.bluez");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kBattery = QStringLiteral("org.bluez.Battery1");
constexpr int kCallTimeoutMs = 5000;

// a{sa{sv}}: an object's interfaces with their properties.
DBusInterfaceMap interfaceMap(const QVariant& value) {
    DBusInterfaceMap out;
    // QtDBus hands over nested containers still marshalled in a QDBusArgument, which is unpacked
    // here; other variants go through qdbus_cast.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> out;
    else
        out = qdbus_cast<DBusInterfaceMap>(value);
    return out;
}

// a{oa{sa{sv}}} as BlueZ's GetManagedObjects answers it.
QMap<QString, DBusInterfaceMap> managedObjects(const QVariant& value) {
    QMap<QString, DBusInterfaceMap> out;
    if (!value.canConvert<QDBusArgument>())
        return out;
    // The const matters: it selects the reading overloads of beginMapEntry() and endMapEntry(),
    // where a non-const argument would select the writing ones.
    const QDBusArgument arg = value.value<QDBusArgument>();
    arg.beginMap();
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        DBusInterfaceMap interfaces;
        arg.beginMapEntry();
        arg >> path >> interfaces;
        arg.endMapEntry();
        out.insert(path.path(), interfaces);
    }
    arg.endMap();
    return out;
}

} // namespace

// Compares the derived list before and after the change, so a new property on an unconnected
// device, for example, is not announced. All edits belong inside the callable, because listeners
// may read the list as soon as changed() is emitted.
template <typename F> void BlueZSource::updating(F&& update) {
    const auto before = connectedDevices();
    update();
    if (connectedDevices() != before)
        emit changed();
}

BlueZSource::BlueZSource(QDBusConnection bus, QObject* parent)
    : BluetoothSource(parent), m_bus(std::move(bus)) {
    qDBusRegisterMetaType<DBusInterfaceMap>();
    // Subscribe before listing, so that no change falls between the answer and the
    // subscriptions.
    m_bus.connect(kService, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesAdded"),
                  this, SLOT(onInterfacesAdded(QDBusMessage)));
    m_bus.connect(kService, QStringLiteral("/"), kObjectManager,
                  QStringLiteral("InterfacesRemoved"), this,
                  SLOT(onInterfacesRemoved(QDBusObjectPath, QStringList)));
    // Every object's property changes; the path comes with the message.
    m_bus.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));

    m_watcher = new QDBusServiceWatcher(kService, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration |
                                            QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        qCInfo(lcBluetooth, "Bluetooth: BlueZ appeared on the system bus");
        fetchAll();
    });
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        qCInfo(lcBluetooth, "Bluetooth: BlueZ left the system bus");
        ++m_generation;
        updating([this] { m_objects.clear(); });
    });
    // The watcher reports only later arrivals and departures, so a BlueZ that is already running
    // has to be asked here.
    fetchAll();
}

BlueZSource::~BlueZSource() {
    m_bus.disconnect(kService, QStringLiteral("/"), kObjectManager,
                     QStringLiteral("InterfacesAdded"), this,
                     SLOT(onInterfacesAdded(QDBusMessage)));
    m_bus.disconnect(kService, QStringLiteral("/"), kObjectManager,
                     QStringLiteral("InterfacesRemoved"), this,
                     SLOT(onInterfacesRemoved(QDBusObjectPath, QStringList)));
    m_bus.disconnect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                     SLOT(onPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
}

void BlueZSource::fetchAll() {
    // With listing 1 pending, BlueZ leaving raises m_generation to 2 and its return starts listing
    // 3; a late reply to 1 then fails the comparison below and cannot overwrite the newer state.
    const int generation = ++m_generation;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/"), kObjectManager, QStringLiteral("GetManagedObjects"));
    // The watcher is a child of this source and the handler uses it as context, so destroying the
    // source also drops a pending reply.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (generation != m_generation)
                    return;
                const QDBusMessage reply = w->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    // No BlueZ (yet): the watcher fetches again when it comes.
                    return;
                }
                const auto objects = managedObjects(reply.arguments().constFirst());
                // Clearing and refilling share one update, so listeners get at most one changed()
                // and are not told of the empty map in between.
                updating([&] {
                    m_objects.clear();
                    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
                        apply(it.key(), it.value());
                    m_answered = true;
                });
            });
}

void BlueZSource::apply(const QString& path, const DBusInterfaceMap& interfaces) {
    // BlueZ also manages adapters and other objects; without this check the [] below would create
    // an empty entry for them.
    if (!interfaces.contains(kDevice) && !interfaces.contains(kBattery))
        return;
    Entry& entry = m_objects[path];
    if (interfaces.contains(kDevice)) {
        entry.isDevice = true;
        // Merges instead of replacing: new values overwrite old ones of the same name, and other
        // known properties stay. The battery half is filled separately, since its interface can be
        // added to a known device later.
        entry.device.insert(interfaces.value(kDevice));
    }
    if (interfaces.contains(kBattery)) {
        entry.hasBattery = true;
        entry.battery.insert(interfaces.value(kBattery));
    }
}

void BlueZSource::onInterfacesAdded(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() < 2)
        return;
    const QString path = qdbus_cast<QDBusObjectPath>(args.at(0)).path();
    if (path.isEmpty())
        return;
    const DBusInterfaceMap added = interfaceMap(args.at(1));
    updating([&] { apply(path, added); });
}

void BlueZSource::onInterfacesRemoved(const QDBusObjectPath& path, const QStringList& interfaces) {
    updating([&] {
        auto it = m_objects.find(path.path());
        if (it == m_objects.end())
            return;
        if (interfaces.contains(kDevice)) {
            it->isDevice = false;
            it->device.clear();
        }
        if (interfaces.contains(kBattery)) {
            it->hasBattery = false;
            it->battery.clear();
        }
        // The entry goes only when both halves are gone; losing the battery interface alone leaves
        // the device listed without a level.
        if (!it->isDevice && !it->hasBattery)
            m_objects.erase(it);
    });
}

void BlueZSource::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                      const QStringList& invalidated, const QDBusMessage& message) {
    if (interface != kDevice && interface != kBattery)
        return;
    updating([&] {
        // A change can arrive before the listing's reply, in which case [] creates a partial
        // entry; the reply then clears it and puts the full state in its place.
        Entry& entry = m_objects[message.path()];
        QVariantMap& properties = interface == kDevice ? entry.device : entry.battery;
        if (interface == kDevice)
            entry.isDevice = true;
        else
            entry.hasBattery = true;
        properties.insert(changed);
        // Invalidated names come without a new value, so the old one is dropped; an invalidated
        // Percentage leaves the device without a battery level.
        for (const QString& name : invalidated)
            properties.remove(name);
    });
}

QList<BluetoothDevice> BlueZSource::connectedDevices() const {
    QList<BluetoothDevice> out;
    // QMap iterates in key order, which gives the stable order by path and keeps updating() from
    // taking a mere reordering for a change.
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
        const Entry& e = it.value();
        // A missing Connected property reads as false, so an entry known only in part stays hidden
        // until that property arrives.
        if (!e.isDevice || !e.device.value(QStringLiteral("Connected")).toBool())
            continue;
        BluetoothDevice d;
        d.path = it.key();
        d.address = e.device.value(QStringLiteral("Address")).toString();
        // The user's own name for the device first, as the system's settings show it.
        d.name = e.device.value(QStringLiteral("Alias")).toString();
        if (d.name.isEmpty())
            d.name = e.device.value(QStringLiteral("Name")).toString();
        if (d.name.isEmpty())
            d.name = d.address;
        d.icon = e.device.value(QStringLiteral("Icon")).toString();
        if (e.hasBattery && e.battery.contains(QStringLiteral("Percentage"))) {
            bool ok = false;
            const int level = e.battery.value(QStringLiteral("Percentage")).toInt(&ok);
            // 0 is kept as a real level, while 255 converts but is out of range and leaves battery
            // empty.
            if (ok && level >= 0 && level <= 100)
                d.battery = level;
        }
        out.append(d);
    }
    return out;
}

std::unique_ptr<BluetoothSource> createBlueZSource(const QDBusConnection& bus, QObject* parent) {
    return std::make_unique<BlueZSource>(bus, parent);
}

std::unique_ptr<BluetoothSource> createSystemBluetoothSource(QObject* parent) {
    const QString address = systemBusAddress();
    // Has to come before the systemBus() call below, because that call makes the connection.
    if (!busAnswers(address, std::chrono::milliseconds(100))) {
        qCInfo(lcBluetooth).noquote()
            << "Bluetooth: no system bus answers at" << address << "- no devices";
        // With no setDevices() call its list stays empty, so callers get a working source and need
        // no null check.
        return std::make_unique<FakeBluetoothSource>(parent);
    }
    return createBlueZSource(QDBusConnection::systemBus(), parent);
}

} // namespace nimbrel
