/*
 * Keeps two property caches, one for UPower's manager and one for its display device, and builds
 * the reading from them once both have had a full GetAll reply. The constructor subscribes,
 * watches the service name and then fetches. Later signals are merged into the caches, and the
 * service appearing or leaving clears them. Cache changes after construction go through
 * updating(), which compares read() before and after. Answers and signals arrive through the event
 * loop, so the caches need no lock.
 */
#include "platform/PowerSource/UPowerPowerSource.h"

#include "platform/PowerSource/PowerSourceLog.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kManagerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kManagerInterface = QStringLiteral("org.freedesktop.UPower");
const QString kDevicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// UPower answers at once when it runs; a daemon that takes longer than this is treated as
// absent and the fallback keeps serving.
constexpr int kCallTimeoutMs = 5000;

// UPower's device kinds and states.
constexpr uint kTypeBattery = 2;
constexpr uint kStateCharging = 1;

} // namespace

// Both reads include the fallback, so a switch of source is announced just when the values differ:
// 80 % unplugged from the fallback, then the same from UPower, emits nothing. The update must
// finish its work before it returns, or the second read() misses it.
template <typename F> void UPowerPowerSource::updating(F&& update) {
    const auto before = read();
    update();
    if (read() != before)
        emit changed();
}

UPowerPowerSource::UPowerPowerSource(QDBusConnection bus, std::unique_ptr<PowerSource> fallback,
                                     QObject* parent)
    : PowerSource(parent), m_bus(std::move(bus)), m_fallback(std::move(fallback)) {
    // Subscribe before fetching, so that no change falls between the answer and the
    // subscription. Messages of one sender arrive in order, so applying answers and
    // signals as they come keeps the newest values.
    m_bus.connect(kService, kManagerPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(onManagerPropertiesChanged(QString, QVariantMap, QStringList)));
    m_bus.connect(kService, kDevicePath, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(onDevicePropertiesChanged(QString, QVariantMap, QStringList)));

    m_watcher = new QDBusServiceWatcher(kService, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration |
                                            QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        qCInfo(lcPower).noquote() << "PowerSource: UPower appeared on the system bus";
        updating([this] {
            // Must come before fetchAll(): forget() raises m_generation, and calls sent earlier
            // would carry the old number and have their answers dropped.
            forget();
            fetchAll();
        });
    });
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        qCWarning(lcPower).noquote()
            << "⚠️ PowerSource: UPower left the system bus; reading the fallback";
        // Nothing is fetched here. With both caches unanswered read() goes back to the fallback,
        // and the registration handler fetches again when the service returns.
        updating([this] { forget(); });
    });

    // Returns without waiting for the replies, so a read() straight after construction still comes
    // from the fallback.
    fetchAll();
}

UPowerPowerSource::~UPowerPowerSource() {
    m_bus.disconnect(kService, kManagerPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                     SLOT(onManagerPropertiesChanged(QString, QVariantMap, QStringList)));
    m_bus.disconnect(kService, kDevicePath, kProperties, QStringLiteral("PropertiesChanged"), this,
                     SLOT(onDevicePropertiesChanged(QString, QVariantMap, QStringList)));
}

std::optional<BatteryReading> UPowerPowerSource::read() const {
    // Both answers are needed because one reading mixes them: percent and charging come from the
    // device, plugged from the manager.
    if (!hasAnswered())
        return m_fallback ? m_fallback->read() : std::nullopt;

    // From here on the fallback is out of play: when UPower has answered but shows no usable
    // battery, the result is none.
    const QVariantMap& device = m_device.properties;
    bool typeOk = false;
    const uint type = device.value(QStringLiteral("Type")).toUInt(&typeOk);
    // A missing IsPresent converts to false and a missing Type leaves typeOk false, so an
    // incomplete property map gives none rather than a made-up reading.
    if (!device.value(QStringLiteral("IsPresent")).toBool() || !typeOk || type != kTypeBattery)
        return std::nullopt;

    bool percentOk = false;
    const double percentage = device.value(QStringLiteral("Percentage")).toDouble(&percentOk);
    // A NaN would pass through std::clamp unchanged and has no defined integer after lround, so it
    // is refused first.
    if (!percentOk || !std::isfinite(percentage))
        return std::nullopt;

    BatteryReading reading;
    // Clamped, then rounded to the nearest whole number: 79.5 gives 80 and 100.4 gives 100.
    reading.percent = int(std::lround(std::clamp(percentage, 0.0, 100.0)));
    reading.charging = device.value(QStringLiteral("State")).toUInt() == kStateCharging;
    // A missing OnBattery converts to false and therefore reads as plugged in.
    reading.plugged = !m_manager.properties.value(QStringLiteral("OnBattery")).toBool();
    return reading;
}

void UPowerPowerSource::onManagerPropertiesChanged(const QString& interface,
                                                   const QVariantMap& changed,
                                                   const QStringList& invalidated) {
    onPropertiesChanged(&UPowerPowerSource::m_manager, kManagerPath, kManagerInterface, interface,
                        changed, invalidated);
}

void UPowerPowerSource::onDevicePropertiesChanged(const QString& interface,
                                                  const QVariantMap& changed,
                                                  const QStringList& invalidated) {
    onPropertiesChanged(&UPowerPowerSource::m_device, kDevicePath, kDeviceInterface, interface,
                        changed, invalidated);
}

void UPowerPowerSource::onPropertiesChanged(Cache UPowerPowerSource::*cache, const QString& path,
                                            const QString& expectedInterface,
                                            const QString& interface, const QVariantMap& changed,
                                            const QStringList& invalidated) {
    // PropertiesChanged is one signal for all interfaces of an object. Properties of another
    // interface on the same path must not be mixed into this cache.
    if (interface != expectedInterface)
        return;
    // Merging does not set `answered`, so a signal that overtakes the first GetAll reply does not
    // end the use of the fallback. That reply then replaces the whole map.
    updating([&] {
        QVariantMap& properties = (this->*cache).properties;
        for (auto it = changed.begin(); it != changed.end(); ++it)
            properties.insert(it.key(), it.value());
        // The old value is known to be stale, so it goes at once. Until the new fetch answers, an
        // invalidated Percentage makes read() return none.
        for (const QString& name : invalidated)
            properties.remove(name);
    });
    // A property announced without its value is fetched again.
    if (!invalidated.isEmpty())
        fetch(path, expectedInterface, cache);
}

void UPowerPowerSource::fetchAll() {
    fetch(kManagerPath, kManagerInterface, &UPowerPowerSource::m_manager);
    fetch(kDevicePath, kDeviceInterface, &UPowerPowerSource::m_device);
}

// `cache` is a pointer to member, so the same code fills either cache and the reply finds its
// target through `this`.
void UPowerPowerSource::fetch(const QString& path, const QString& interface,
                              Cache UPowerPowerSource::*cache) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("GetAll"));
    call << interface;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    // The number at the time of sending travels with the call. A call sent at generation 0 whose
    // answer arrives after forget() has made it 1 is ignored.
    const quint64 generation = m_generation;
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, cache, path, generation](QDBusPendingCallWatcher* w) {
            // Comes before the early returns, so that dropped and failed calls free their watcher
            // too.
            w->deleteLater();
            if (generation != m_generation)
                return;
            const QDBusPendingReply<QVariantMap> reply = *w;
            if (reply.isError()) {
                // The manager and device calls often fail together; the flag keeps that to one
                // warning until forget() clears it.
                if (!m_failureLogged) {
                    m_failureLogged = true;
                    qCWarning(lcPower).noquote()
                        << QStringLiteral(
                               "⚠️ PowerSource: UPower did not answer for %1 (%2); reading the "
                               "fallback")
                               .arg(path, reply.error().name());
                }
                // The cache stays as it was: a failed first fetch leaves the fallback serving,
                // while a failed later one keeps the properties already held.
                return;
            }
            updating([&] {
                Cache& target = this->*cache;
                // Replaces the map instead of merging, so properties absent from the full answer
                // disappear.
                target.properties = reply.value();
                target.answered = true;
            });
        });
}

// Emits nothing by itself, so callers wrap it in updating(). Resetting the caches also clears
// `answered`, which hands read() to the fallback.
void UPowerPowerSource::forget() {
    ++m_generation;
    m_manager = {};
    m_device = {};
    m_failureLogged = false;
}

} // namespace nimbrel
