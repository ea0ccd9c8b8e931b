#pragma once

#include "platform/PowerSource/PowerSource.h"

#include <QDBusConnection>
#include <QVariantMap>

#include <memory>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

namespace nimbrel {

// UPower's view of the power source: the daemon's OnBattery and its display device (the
// combined internal battery). The properties are fetched asynchronously at start and kept
// current from PropertiesChanged, so read() only looks at the cache.
//
// Until UPower has answered (or after it failed or left the bus) read() asks `fallback`,
// so a slow or broken daemon never leaves the charge peek without a reading.
class UPowerPowerSource final : public PowerSource {
    Q_OBJECT
public:
    UPowerPowerSource(QDBusConnection bus, std::unique_ptr<PowerSource> fallback,
                      QObject* parent = nullptr);
    ~UPowerPowerSource() override;

    std::optional<BatteryReading> read() const override;

    // True while the reading comes from UPower rather than the fallback.
    bool hasAnswered() const { return m_manager.answered && m_device.answered; }

private slots:
    void onManagerPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                    const QStringList& invalidated);
    void onDevicePropertiesChanged(const QString& interface, const QVariantMap& changed,
                                   const QStringList& invalidated);

private:
    struct Cache {
        QVariantMap properties;
        bool answered = false;
    };

    void fetchAll();
    void fetch(const QString& path, const QString& interface, Cache UPowerPowerSource::*cache);
    void onPropertiesChanged(Cache UPowerPowerSource::*cache, const QString& path,
                             const QString& expectedInterface, const QString& interface,
                             const QVariantMap& changed, const QStringList& invalidated);
    void forget();
    // Runs `update`, then announces a change when the reading differs from before it.
    template <typename F> void updating(F&& update);

    QDBusConnection m_bus;
    std::unique_ptr<PowerSource> m_fallback;
    QDBusServiceWatcher* m_watcher = nullptr;
    Cache m_manager;
    Cache m_device;
    // Bumped whenever the daemon leaves or comes back, so that late answers addressed to an
    // earlier daemon are dropped.
    quint64 m_generation = 0;
    bool m_failureLogged = false;
};

} // namespace nimbrel
