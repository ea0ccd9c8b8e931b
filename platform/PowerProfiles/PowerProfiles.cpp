#include "platform/PowerProfiles/PowerProfiles.h"

#include "platform/PowerProfiles/PowerProfilesDaemon.h"
#include "platform/PowerProfiles/PowerProfilesLog.h"
#include "platform/PowerSource/BusProbe.h"

#include <QDBusConnection>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcPowerProfiles, "nimbrel.powerprofiles")

std::unique_ptr<PowerProfiles> createSystemPowerProfiles(QObject* parent) {
    // QtDBus waits without limit for a daemon that accepts but never answers; ask first.
    const QString address = systemBusAddress();
    if (!busAnswers(address, std::chrono::milliseconds(100))) {
        qCInfo(lcPowerProfiles).noquote() << "PowerProfiles: no system bus answers at" << address
                                          << "; low-power mode is unavailable";
        // A connection that was never opened: every call fails at once.
        return std::make_unique<PowerProfilesDaemon>(
            QDBusConnection(QStringLiteral("nimbrel-no-system-bus")), parent);
    }
    return std::make_unique<PowerProfilesDaemon>(QDBusConnection::systemBus(), parent);
}

} // namespace nimbrel
