/*
 * Tracks the active power profile over D-Bus without ever waiting for a reply. probe() walks the
 * endpoints in order, fetch() reads one of them, and its answer either moves the search on or
 * settles it. Reads, announcements and lost services all end in apply(), the one place that
 * changes m_current and m_profile and emits changed(). restart() begins a new search and makes the
 * answers of earlier reads void through m_generation. setLowPower() leaves the cache alone and
 * reads the service back after a successful switch.
 */
#include "platform/PowerProfiles/PowerProfilesDaemon.h"

#include "platform/PowerProfiles/PowerProfilesLog.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace nimbrel {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kActiveProfile = QStringLiteral("ActiveProfile");
const QString kPowerSaver = QStringLiteral("power-saver");
const QString kBalanced = QStringLiteral("balanced");

// The daemon answers reads at once; one that takes longer counts as absent.
constexpr int kReadTimeoutMs = 5000;
// A switch may wait for the user to authorise it (polkit), so it gets D-Bus's own bound.
constexpr int kSwitchTimeoutMs = -1;

} // namespace

// The order is the preference: probe() starts at index 0 and stops at the first endpoint that
// answers.
QList<PowerProfilesDaemon::Endpoint> PowerProfilesDaemon::standardEndpoints() {
    return {
        {QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
         QStringLiteral("/org/freedesktop/UPower/PowerProfiles"),
         QStringLiteral("org.freedesktop.UPower.PowerProfiles")},
        {QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles"),
         QStringLiteral("net.hadess.PowerProfiles")},
    };
}

PowerProfilesDaemon::PowerProfilesDaemon(QDBusConnection bus, QObject* parent)
    : PowerProfilesDaemon(std::move(bus), standardEndpoints(), parent) {}

PowerProfilesDaemon::PowerProfilesDaemon(QDBusConnection bus, QList<Endpoint> endpoints,
                                         QObject* parent)
    : PowerProfiles(parent), m_bus(std::move(bus)), m_endpoints(std::move(endpoints)) {
    // Subscribe before the first read, so that no change falls between the answer and the
    // subscription.
    QStringList services;
    // Which endpoint will answer is not known yet, so all of them are subscribed to;
    // onPropertiesChanged() drops signals that don't belong to the one in use.
    for (const Endpoint& e : std::as_const(m_endpoints)) {
        m_bus.connect(e.service, e.path, kProperties, QStringLiteral("PropertiesChanged"), this,
                      SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        services.append(e.service);
    }
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchedServices(services);
    // An owner change covers a name appearing, leaving and passing from one process to another, so
    // a replaced daemon is read again too.
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& service, const QString&, const QString& newOwner) {
                // Only the loss of the service in use clears the state at once. When another
                // watched name comes or goes, the current state stays visible while the new search
                // runs.
                if (newOwner.isEmpty() && m_current >= 0 &&
                    m_endpoints.at(m_current).service == service) {
                    qCWarning(lcPowerProfiles).noquote()
                        << "⚠️ PowerProfiles:" << service << "left the system bus";
                    apply(-1, {});
                }
                // Searching from index 0 lets a preferred service take over: with index 1 in use,
                // the arrival of index 0 ends in apply(0, ...).
                restart();
            });

    probe(0);
}

PowerProfilesDaemon::~PowerProfilesDaemon() {
    for (const Endpoint& e : std::as_const(m_endpoints))
        m_bus.disconnect(e.service, e.path, kProperties, QStringLiteral("PropertiesChanged"), this,
                         SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
}

bool PowerProfilesDaemon::lowPower() const {
    return m_current >= 0 && m_profile == kPowerSaver;
}

QString PowerProfilesDaemon::service() const {
    return m_current >= 0 ? m_endpoints.at(m_current).service : QString();
}

void PowerProfilesDaemon::refresh() {
    if (m_probing)
        return; // the answer on its way is as fresh
    if (m_current >= 0)
        fetch(m_current);
    else
        restart();
}

void PowerProfilesDaemon::restart() {
    // Must come before probe(), because fetch() captures the number its answer will be checked
    // against.
    ++m_generation;
    probe(0);
}

void PowerProfilesDaemon::probe(int index) {
    // The search has run out of endpoints: with two of them, a failure at index 1 leads here as
    // index 2. The absence is logged once, until a later search succeeds, so repeated refreshes
    // don't fill the log.
    if (index >= m_endpoints.size()) {
        m_probing = false;
        if (!m_absenceLogged) {
            m_absenceLogged = true;
            qCInfo(lcPowerProfiles).noquote()
                << "PowerProfiles: no power-profile service answers; low-power mode is "
                   "unavailable";
        }
        apply(-1, {});
        return;
    }
    m_probing = true;
    fetch(index);
}

// Reads the endpoint's properties. While probing, a failure moves on to the next endpoint;
// otherwise it means the service in use stopped answering, and the search starts again.
void PowerProfilesDaemon::fetch(int index) {
    const Endpoint& e = m_endpoints.at(index);
    QDBusMessage call =
        QDBusMessage::createMethodCall(e.service, e.path, kProperties, QStringLiteral("GetAll"));
    call << e.interface;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kReadTimeoutMs), this);
    // Captured by value when the call goes out. If a restart raises the count from 3 to 4 before
    // the answer arrives, the answer still carries 3 and is dropped.
    const quint64 generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, index, generation](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (generation != m_generation)
                    return;
                const QDBusPendingReply<QVariantMap> reply = *w;
                const QString profile =
                    reply.isError() ? QString() : reply.value().value(kActiveProfile).toString();
                // An empty profile stands for an error reply as well as for a reply without
                // ActiveProfile; both mean this endpoint can't be used.
                if (profile.isEmpty()) {
                    if (m_probing) {
                        probe(index + 1);
                    } else {
                        qCWarning(lcPowerProfiles).noquote()
                            << "⚠️ PowerProfiles: reading" << m_endpoints.at(index).service
                            << "failed (" + reply.error().name() + ')';
                        // restart() alone keeps the old state until the search ends, so the failed
                        // service is cleared first and listeners see it as unavailable meanwhile.
                        apply(-1, {});
                        restart();
                    }
                    return;
                }
                if (m_probing) {
                    m_probing = false;
                    // Allows the next disappearance to be logged again.
                    m_absenceLogged = false;
                    if (m_current != index)
                        qCInfo(lcPowerProfiles).noquote()
                            << "PowerProfiles: using" << m_endpoints.at(index).service;
                }
                apply(index, profile);
            });
}

void PowerProfilesDaemon::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                              const QStringList& invalidated) {
    // Subscriptions for all endpoints share this slot, so the interface name tells whether the
    // signal concerns the service in use.
    if (m_current < 0 || interface != m_endpoints.at(m_current).interface)
        return;
    // The signal may carry the new value or merely name the property as invalidated; in the second
    // case the value has to be read.
    if (changed.contains(kActiveProfile))
        apply(m_current, changed.value(kActiveProfile).toString());
    else if (invalidated.contains(kActiveProfile))
        fetch(m_current);
}

void PowerProfilesDaemon::apply(int current, const QString& profile) {
    // Both answers are taken before the members change, to compare afterwards. Going from
    // "balanced" to "performance" updates activeProfile() but emits nothing, since availability
    // and low power stay the same.
    const bool wasAvailable = isAvailable();
    const bool wasLow = lowPower();
    m_current = current;
    m_profile = current >= 0 ? profile : QString();
    if (wasAvailable != isAvailable() || wasLow != lowPower())
        emit changed();
}

void PowerProfilesDaemon::post(std::function<void(bool)> done, bool ok) {
    // Queued, so that the callback runs from the event loop and not inside setLowPower(). With
    // this object as the context, a callback still waiting when it is destroyed is discarded.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), ok] { done(ok); }, Qt::QueuedConnection);
}

void PowerProfilesDaemon::setLowPower(bool on, std::function<void(bool ok)> done) {
    if (m_current < 0) {
        qCWarning(lcPowerProfiles).noquote()
            << "⚠️ PowerProfiles: cannot switch low-power mode: no power-profile service";
        post(std::move(done), false);
        return;
    }
    // Leaving low power means leaving power-saver; any other profile (performance) is
    // already "not low" and stays as the user chose it.
    if (!on && m_profile != kPowerSaver) {
        post(std::move(done), true);
        return;
    }
    // The profile from before low power is not remembered: going from "performance" to
    // "power-saver" and then switching off gives "balanced".
    const QString profile = on ? kPowerSaver : kBalanced;
    const Endpoint& e = m_endpoints.at(m_current);
    QDBusMessage call =
        QDBusMessage::createMethodCall(e.service, e.path, kProperties, QStringLiteral("Set"));
    // Properties.Set takes its value as a D-Bus variant, hence the QDBusVariant; a bare string
    // would be sent with the wrong signature.
    call << e.interface << kActiveProfile << QVariant::fromValue(QDBusVariant(profile));
    // Lets the service ask the user for authorisation instead of refusing a caller that lacks it.
    call.setInteractiveAuthorizationAllowed(true);
    qCInfo(lcPowerProfiles).noquote() << "PowerProfiles: switching to" << profile;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kSwitchTimeoutMs), this);
    // The user may take a while to authorise, and another endpoint may be in use by then; the
    // index tells whether the read-back still applies.
    const int index = m_current;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, profile, index, done = std::move(done)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<> reply = *w;
                if (reply.isError()) {
                    qCWarning(lcPowerProfiles).noquote()
                        << "⚠️ PowerProfiles: switching to" << profile
                        << "failed (" + reply.error().name() + ')';
                } else if (index == m_current) {
                    // A service that does not announce its change is read back.
                    fetch(index);
                }
                // The read-back has only been sent at this point, so lowPower() may still give the
                // old state inside the callback.
                done(!reply.isError());
            });
}

} // namespace nimbrel
