#pragma once

#include "platform/PowerProfiles/PowerProfiles.h"

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusServiceWatcher;

namespace nimbrel {

// power-profiles-daemon: low power is the "power-saver" profile. Newer daemons own
// org.freedesktop.UPower.PowerProfiles and keep the older net.hadess.PowerProfiles name as
// well; older ones own only the latter. The first of standardEndpoints() that answers is
// used. Every call is asynchronous; the active profile is cached from the answers and the
// service's PropertiesChanged, and the service is looked for again when a name appears or
// leaves the bus.
class PowerProfilesDaemon final : public PowerProfiles {
    Q_OBJECT
public:
    struct Endpoint {
        QString service;
        QString path;
        QString interface;
    };
    // In order of preference.
    static QList<Endpoint> standardEndpoints();

    explicit PowerProfilesDaemon(QDBusConnection bus, QObject* parent = nullptr);
    PowerProfilesDaemon(QDBusConnection bus, QList<Endpoint> endpoints, QObject* parent = nullptr);
    ~PowerProfilesDaemon() override;

    bool isAvailable() const override { return m_current >= 0; }
    bool lowPower() const override;
    void refresh() override;
    void setLowPower(bool on, std::function<void(bool ok)> done) override;

    // The active profile as last known ("power-saver", "balanced", "performance"), empty
    // while unavailable.
    QString activeProfile() const { return m_profile; }
    // The service in use, empty while unavailable.
    QString service() const;

private slots:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    void probe(int index);
    void fetch(int index);
    void restart();
    // Applies a new state and announces it when it differs.
    void apply(int current, const QString& profile);
    void post(std::function<void(bool)> done, bool ok);

    QDBusConnection m_bus;
    QList<Endpoint> m_endpoints;
    QDBusServiceWatcher* m_watcher = nullptr;
    int m_current = -1; // index into m_endpoints, -1 while unavailable
    QString m_profile;
    bool m_probing = false;
    // Bumped whenever the search starts again, so that late answers are dropped.
    quint64 m_generation = 0;
    bool m_absenceLogged = false;
};

} // namespace nimbrel
