/*
 * Chooses the battery backend at startup: UPower when the system bus offers it, otherwise sysfs.
 * createSystemPowerSource() first checks that a bus daemon answers at all, then
 * createPowerSource() asks that daemon about UPower. Unlike a purely asynchronous lookup, these
 * checks block the caller, each within a short timeout. A failed check leads to sysfs, so the
 * caller gets a backend either way.
 */
#include "platform/PowerSource/PowerSource.h"

#include "platform/PowerSource/BusProbe.h"
#include "platform/PowerSource/PowerSourceLog.h"
#include "platform/PowerSource/SysfsPowerSource.h"
#include "platform/PowerSource/UPowerPowerSource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcPower, "nimbrel.power")

namespace {

const QString kUPower = QStringLiteral("org.freedesktop.UPower");

// The bus daemon answers in microseconds; these bounds only matter when it is stuck.
constexpr int kProbeTimeoutMs = 100;
constexpr std::chrono::milliseconds kBusProbeTimeout{100};

QDBusMessage busCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

// Whether UPower runs or can be started by the bus. Both questions go out at once, so the
// whole check waits at most one timeout.
bool upowerOnBus(const QDBusConnection& bus) {
    QDBusMessage hasOwner = busCall(QStringLiteral("NameHasOwner"));
    hasOwner << kUPower;
    QDBusPendingReply<bool> running = bus.asyncCall(hasOwner, kProbeTimeoutMs);
    QDBusPendingReply<QStringList> activatable =
        bus.asyncCall(busCall(QStringLiteral("ListActivatableNames")), kProbeTimeoutMs);
    // A running UPower settles the matter without waiting for the second answer.
    running.waitForFinished();
    if (running.isValid() && running.value())
        return true;
    // A service that isn't running but is activatable counts too, as the bus can start it on
    // demand. An error or a timeout leaves the reply invalid and reads as "no UPower".
    activatable.waitForFinished();
    return activatable.isValid() && activatable.value().contains(kUPower);
}

} // namespace

std::unique_ptr<PowerSource> createPowerSource(const QDBusConnection& systemBus,
                                               const QString& powerSupplyRoot, QObject* parent) {
    // Created without a parent because its role is still open: it gets `parent` when it is
    // returned itself, or is handed over to the UPower backend.
    auto sysfs = std::make_unique<SysfsPowerSource>(powerSupplyRoot);
    if (!systemBus.isConnected()) {
        qCInfo(lcPower).noquote() << "PowerSource: sysfs" << powerSupplyRoot << "(no system bus)";
        sysfs->setParent(parent);
        return sysfs;
    }
    if (!upowerOnBus(systemBus)) {
        qCInfo(lcPower).noquote() << "PowerSource: sysfs" << powerSupplyRoot
                                  << "(UPower is not on the system bus)";
        sysfs->setParent(parent);
        return sysfs;
    }
    qCInfo(lcPower).noquote() << "PowerSource: UPower";
    return std::make_unique<UPowerPowerSource>(systemBus, std::move(sysfs), parent);
}

std::unique_ptr<PowerSource> createSystemPowerSource(QObject* parent) {
    // QtDBus waits without limit for a daemon that accepts but never answers; ask first.
    const QString address = systemBusAddress();
    // Has to come before QDBusConnection::systemBus() below, since that call opens the connection
    // and could hang.
    if (!busAnswers(address, kBusProbeTimeout)) {
        qCInfo(lcPower).noquote() << "PowerSource: sysfs" << SysfsPowerSource::defaultRoot()
                                  << "(no system bus answers at" << address + QLatin1Char(')');
        return std::make_unique<SysfsPowerSource>(SysfsPowerSource::defaultRoot(), parent);
    }
    return createPowerSource(QDBusConnection::systemBus(), SysfsPowerSource::defaultRoot(), parent);
}

} // namespace nimbrel
