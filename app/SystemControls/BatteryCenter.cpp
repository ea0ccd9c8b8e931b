/*
 * Switches the low-power mode through PowerProfiles and holds the battery near a charge limit by
 * pausing charging through the root helper. The timer, a wake-up and the user's calls lead to
 * applyLimit(), which reads the inhibit key, compares the battery with the limit and, if a change
 * is due, has setChargeInhibit() run the helper; m_chargeInhibited follows the key or the helper's
 * success. A low-power switch shows at once, and m_pending keeps follow() from overwriting it
 * until the answers are in. Until setSettings() has given the settings, no limit is applied.
 */
#include "app/SystemControls/BatteryCenter.h"

#include "NBSMCLib/SMC.h"
#include "app/Settings/Settings.h"
#include "app/SystemControls/Battery/HelperRunner.h"
#include "app/SystemControls/SystemControlsLog.h"
#include "platform/PowerProfiles/PowerProfiles.h"
#include "platform/PowerSource/SleepWatcher.h"
#include "platform/Process/QtProcessRunner.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QThread>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcSystemControls, "nimbrel.systemcontrols")

namespace {

constexpr qint64 kNoLimit = 100;

QStringList chargeInhibitArguments(bool on) {
    return {QStringLiteral("charge-inhibit"), on ? QStringLiteral("1") : QStringLiteral("0")};
}

} // namespace

BatteryCenter::BatteryCenter(PowerProfiles& profiles, Scheduler& scheduler, QObject* parent)
    : BatteryCenter(profiles, scheduler, ChargeControl{}, parent) {}

BatteryCenter::BatteryCenter(PowerProfiles& profiles, Scheduler& scheduler, ChargeControl charge,
                             QObject* parent)
    : QObject(parent), m_profiles(profiles), m_charge(std::move(charge)),
      m_lowPower(profiles.lowPower()), m_available(profiles.isAvailable()) {
    connect(&m_profiles, &PowerProfiles::changed, this, &BatteryCenter::follow);
    if (m_charge.readInhibit) {
        const std::optional<std::uint32_t> value = m_charge.readInhibit();
        m_chargeInhibited = value && *value != 0;
    }
    if (HelperRunner* helper = m_charge.helper.get()) {
        connect(helper, &HelperRunner::readyChanged, this, &BatteryCenter::helperChanged);
        connect(helper, &HelperRunner::busyChanged, this, &BatteryCenter::helperChanged);
        connect(helper, &HelperRunner::lastErrorChanged, this, &BatteryCenter::helperChanged);
        connect(helper, &HelperRunner::usableChanged, this, &BatteryCenter::updateSupport);
    }
    updateSupport();
    rereadBattery();
    // No limit is applied now: the first comes from the timer, a wake-up or the user.
    if (m_charge.helper && m_charge.hasInhibitKey)
        m_charge.helper->probe();
    m_reread = ScopedTask(
        scheduler,
        scheduler.every(std::chrono::duration_cast<std::chrono::milliseconds>(rereadInterval),
                        [this] {
                            m_profiles.refresh();
                            rereadBattery();
                            applyLimit(Origin::automatic);
                        }));
    if (m_charge.sleep)
        connect(m_charge.sleep, &SleepWatcher::woke, this,
                [this] { applyLimit(Origin::automatic); });
}

// Answers may still arrive after this; handlers that hold a copy of m_alive see false and return
// before they touch the object.
BatteryCenter::~BatteryCenter() {
    *m_alive = false;
}

// Owns the services that the centre reaches through references and raw pointers, and the runner
// its helper uses; createSystem() hands it to the centre, which keeps it in m_system.
struct BatteryCenter::SystemServices {
    std::unique_ptr<PowerProfiles> profiles = createSystemPowerProfiles();
    std::unique_ptr<PowerSource> power = createSystemPowerSource();
    std::unique_ptr<SleepWatcher> sleep = createLogindSleepWatcher(QDBusConnection::systemBus());
    QtProcessRunner runner;
};

std::unique_ptr<BatteryCenter> BatteryCenter::createSystem() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    auto system = std::make_unique<SystemServices>();
    ChargeControl charge;
    charge.readInhibit = [] {
        return SMC::readUInt(SMC::chargeInhibitKey);
    };
    charge.hasInhibitKey = SMC::keySize(SMC::chargeInhibitKey).has_value();
    // The pointer stays valid when `system` moves into the centre below: the move hands over the
    // ownership, and the services stay where they are.
    charge.battery = [power = system->power.get()] {
        return power->read();
    };
    charge.helper =
        std::make_unique<HelperRunner>(HelperRunner::Deps{system->runner, HelperPaths::system()});
    charge.sleep = system->sleep.get();
    auto centre =
        std::make_unique<BatteryCenter>(*system->profiles, Scheduler::main(), std::move(charge));
    // A change of the power source refreshes only whether a battery is there; the limit waits for
    // the timer, a wake-up or the user.
    QObject::connect(system->power.get(), &PowerSource::changed, centre.get(),
                     &BatteryCenter::rereadBattery);
    centre->m_system = std::move(system);
    return centre;
}

// Applies nothing by itself; applyLimit() reads the limit from the settings each time, so a later
// change counts from its next call.
void BatteryCenter::setSettings(Settings* settings) {
    m_settings = settings;
}

bool BatteryCenter::helperReady() const {
    return m_charge.helper && m_charge.helper->ready();
}

bool BatteryCenter::busy() const {
    return m_charge.helper && m_charge.helper->busy();
}

QString BatteryCenter::lastError() const {
    return m_charge.helper ? m_charge.helper->lastError() : QString();
}

void BatteryCenter::rereadBattery() {
    // Without a battery reader the battery counts as present; a reader that answers nothing means
    // there is none.
    const bool missing = m_charge.battery && !m_charge.battery().has_value();
    if (missing == m_batteryMissing)
        return;
    m_batteryMissing = missing;
    qCInfo(lcSystemControls, "BatteryCenter: %s", missing ? "no battery" : "a battery");
    emit batteryMissingChanged();
}

// The key comes first: without it the answer is noControl, whatever the helper's state.
void BatteryCenter::updateSupport() {
    ChargeLimitSupport support = ChargeLimitSupport::noControl;
    if (m_charge.hasInhibitKey)
        support = m_charge.helper && m_charge.helper->usable() ? ChargeLimitSupport::supported
                                                               : ChargeLimitSupport::noHelper;
    if (support == m_support)
        return;
    m_support = support;
    emit chargeSupportChanged();
}

void BatteryCenter::setLowPower(bool on) {
    qCInfo(lcSystemControls).noquote()
        << "BatteryCenter: low-power mode" << (on ? "on" : "off") << "requested";
    assignLowPower(on);
    // Counts the switches still unanswered. After a quick on and off it is 2; the first answer
    // leaves 1, so follow() still holds back the service's state and the shown value does not
    // jump.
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
        // Takes back the value shown in advance; with another switch still pending, follow()
        // leaves it as it is.
        m_profiles.refresh();
        follow();
    });
}

// Counts as the user's action, so lifting a pause may bring up the installation prompt here, which
// the timer's rounds may not.
void BatteryCenter::tick() {
    applyLimit(Origin::user);
}

void BatteryCenter::ensureReadyThenLimit() {
    if (!m_charge.helper || !m_charge.hasInhibitKey)
        return;
    if (m_charge.helper->ready())
        return applyLimit(Origin::user);
    // The readiness step installs the helper when it must: that is this action's one prompt,
    // so the limit applied after it never asks again, whatever came of it.
    m_charge.helper->run({QStringLiteral("status")}, HelperRunner::Install::allowed,
                         [this](bool) { applyLimit(Origin::automatic); });
}

// Waits for the helper, for at most quitBound, since the answer to a queued command could come too
// late. Without a ready helper, or when charging is already allowed, nothing is sent.
void BatteryCenter::restoreOnQuit() {
    if (!m_chargeInhibited || !helperReady())
        return;
    qCInfo(lcSystemControls, "BatteryCenter: letting the battery charge again before quitting");
    m_charge.helper->runBeforeExit(chargeInhibitArguments(false), quitBound);
}

void BatteryCenter::readInhibit() {
    const std::optional<std::uint32_t> value =
        m_charge.readInhibit ? m_charge.readInhibit() : std::nullopt;
    // An unreadable key counts as charging allowed.
    const bool inhibited = value && *value != 0;
    if (inhibited == m_chargeInhibited)
        return;
    m_chargeInhibited = inhibited;
    emit chargeInhibitedChanged();
}

void BatteryCenter::applyLimit(Origin origin) {
    // Read first, so that the choices below rest on the key as it stands and not on the last
    // request.
    readInhibit();
    if (!m_charge.hasInhibitKey || !m_charge.helper || !m_settings)
        return;
    const qint64 limit = m_settings->chargeLimitPercent();
    if (limit >= kNoLimit) {
        // Only a ready helper releases on its own; installing it takes the user's action,
        // or a dismissed prompt would come back every 30 s.
        if (m_chargeInhibited && (origin == Origin::user || m_charge.helper->ready()))
            setChargeInhibit(false, origin);
        return;
    }
    // An unready helper ends the round here even for the user; ensureReadyThenLimit() is the way
    // that installs it first.
    if (!m_charge.helper->ready())
        return;
    const std::optional<BatteryReading> battery =
        m_charge.battery ? m_charge.battery() : std::nullopt;
    if (!battery)
        return;
    // With a limit of 80, charging pauses at 80 and is allowed again at 80 minus `hysteresis`; in
    // between either state stays, so a level hovering around the limit does not switch it back and
    // forth.
    if (battery->percent >= limit && !m_chargeInhibited)
        setChargeInhibit(true, origin);
    else if (battery->percent <= limit - hysteresis && m_chargeInhibited)
        setChargeInhibit(false, origin);
}

void BatteryCenter::setChargeInhibit(bool on, Origin origin) {
    qCInfo(lcSystemControls).noquote()
        << "BatteryCenter: charging" << (on ? "paused" : "allowed again");
    m_charge.helper->run(chargeInhibitArguments(on),
                         origin == Origin::user ? HelperRunner::Install::allowed
                                                : HelperRunner::Install::never,
                         [this, alive = m_alive, on](bool ok) {
                             if (!*alive)
                                 return;
                             // A failed command does not tell what the key holds now, so it is
                             // read again.
                             if (!ok)
                                 return readInhibit();
                             if (m_chargeInhibited != on) {
                                 m_chargeInhibited = on;
                                 emit chargeInhibitedChanged();
                             }
                         });
}

void BatteryCenter::follow() {
    if (m_available != m_profiles.isAvailable()) {
        m_available = m_profiles.isAvailable();
        emit availableChanged();
    }
    // The service's state may predate a switch still under way, so the shown value stays until all
    // answers are in; availability above follows at once.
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
