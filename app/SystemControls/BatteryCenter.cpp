#include "app/SystemControls/BatteryCenter.h"

#include "app/SystemControls/SystemControlsLog.h"
#include "platform/PowerProfiles/PowerProfiles.h"

#include <QCoreApplication>
#include <QThread>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcSystemControls, "nimbrel.systemcontrols")

BatteryCenter::BatteryCenter(PowerProfiles& profiles, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_profiles(profiles), m_lowPower(profiles.lowPower()),
      m_available(profiles.isAvailable()) {
    connect(&m_profiles, &PowerProfiles::changed, this, &BatteryCenter::follow);
    m_reread = ScopedTask(
        scheduler,
        scheduler.every(std::chrono::duration_cast<std::chrono::milliseconds>(rereadInterval),
                        [this] { m_profiles.refresh(); }));
}

BatteryCenter::~BatteryCenter() {
    *m_alive = false;
}

BatteryCenter* BatteryCenter::shared() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static PowerProfiles* const profiles = createSystemPowerProfiles().release();
    static BatteryCenter* const centre = new BatteryCenter(*profiles, Scheduler::main());
    return centre;
}

void BatteryCenter::setLowPower(bool on) {
    qCInfo(lcSystemControls).noquote()
        << "BatteryCenter: low-power mode" << (on ? "on" : "off") << "requested";
    assignLowPower(on);
    ++m_pending;
    m_profiles.setLowPower(on, [this, alive = m_alive](bool ok) {
        if (!*alive)
            return;
        --m_pending;
        // On success the service's own announcement confirms the state; reading the cache
        // here could still show the state from before the switch.
        if (ok)
            return;
        qCWarning(lcSystemControls).noquote()
            << "⚠️ BatteryCenter: the system refused the low-power switch; reading it again";
        m_profiles.refresh();
        follow();
    });
}

void BatteryCenter::follow() {
    if (m_available != m_profiles.isAvailable()) {
        m_available = m_profiles.isAvailable();
        emit availableChanged();
    }
    if (m_pending == 0)
        assignLowPower(m_profiles.lowPower());
}

void BatteryCenter::assignLowPower(bool on) {
    if (m_lowPower == on)
        return;
    m_lowPower = on;
    emit lowPowerChanged();
}

} // namespace nimbrel
