#pragma once

#include "platform/PowerSource/PowerSource.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace nimbrel {

class HelperRunner;
class PowerProfiles;
class Settings;
class SleepWatcher;

// The battery and power controller the views observe: the low-power switch and the charge
// limit.
//
// `lowPower` is the system's low-power mode as last read or as last requested; it is read
// at creation, kept in step with the system's announcements, and read again every 30 s, so
// a change the service did not announce shows within that time.
//
// The charge limit: while `chargeLimitPercent` is below 100, charging stops once the battery
// reaches the limit and starts again once it has fallen 3 points below it. The application
// only reads the charge-inhibit state; the root helper (nbsmc, through sudo) switches it.
// Every 30 s and after each wake-up the state is read again and the limit applied once.
class BatteryCenter final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lowPower READ lowPower NOTIFY lowPowerChanged)
    // Whether low-power mode can be switched here at all (a power-profile service answers).
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(bool chargeInhibited READ chargeInhibited NOTIFY chargeInhibitedChanged)
    Q_PROPERTY(bool helperReady READ helperReady NOTIFY helperChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY helperChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY helperChanged)
    Q_PROPERTY(bool supportsChargeLimit READ supportsChargeLimit NOTIFY chargeSupportChanged)
    Q_PROPERTY(
        ChargeLimitSupport chargeLimitSupport READ chargeLimitSupport NOTIFY chargeSupportChanged)
    // The battery reading answers that the machine has no battery (a desktop). False while
    // nothing reads the battery.
    Q_PROPERTY(bool batteryMissing READ batteryMissing NOTIFY batteryMissingChanged)

public:
    static constexpr std::chrono::seconds rereadInterval{30};
    // Charging starts again this many points below the limit.
    static constexpr int hysteresis = 3;
    // What releasing an inhibit at quit may cost the quit at most.
    static constexpr std::chrono::milliseconds quitBound{2000};

    enum class ChargeLimitSupport {
        // The battery offers no charge inhibit (or there is no battery).
        noControl,
        // It does, but the root helper can neither be reached nor installed (no sudo, no
        // pkexec, or the administrator has not installed Nimbrel's helper files).
        noHelper,
        supported,
    };
    Q_ENUM(ChargeLimitSupport)

    // What the charge limit works with.
    struct ChargeControl {
        // The charge-inhibit key: its value, none when unreadable.
        std::function<std::optional<std::uint32_t>()> readInhibit;
        // Whether the machine has the key at all.
        bool hasInhibitKey = false;
        // The internal battery (the combined reading of all batteries); none without one.
        std::function<std::optional<BatteryReading>()> battery;
        // Runs the helper; the centre owns it.
        std::unique_ptr<HelperRunner> helper;
        // Announces wake-ups; may be null.
        SleepWatcher* sleep = nullptr;
    };

    BatteryCenter(PowerProfiles& profiles, Scheduler& scheduler, QObject* parent = nullptr);
    BatteryCenter(PowerProfiles& profiles, Scheduler& scheduler, ChargeControl charge,
                  QObject* parent = nullptr);
    ~BatteryCenter() override;

    // The application's centre, on the system's power-profile service, the battery's kernel
    // interface, the root helper and the main scheduler, which it owns (main thread).
    static std::unique_ptr<BatteryCenter> createSystem();

    // The live settings the limit is read from; none until start-up assigns them.
    void setSettings(Settings* settings);

    bool lowPower() const { return m_lowPower; }
    bool available() const { return m_available; }
    bool chargeInhibited() const { return m_chargeInhibited; }
    bool helperReady() const;
    bool busy() const;
    QString lastError() const;
    bool supportsChargeLimit() const { return m_support == ChargeLimitSupport::supported; }
    ChargeLimitSupport chargeLimitSupport() const { return m_support; }
    bool batteryMissing() const { return m_batteryMissing; }
    // Reads whether there is a battery again (the power source announced a change; it is
    // read every 30 s anyway).
    void rereadBattery();

    // Flips the property at once, so the switch answers the click, then asks the system;
    // when the system refuses, the property goes back to what the system says.
    Q_INVOKABLE void setLowPower(bool on);

    // Reads the charge-inhibit state again and applies the limit once. For the user's own
    // action (the switch turned off): a missing helper may be installed to release an
    // inhibit in force.
    Q_INVOKABLE void tick();
    // Makes sure the helper is installed and answering (asking the administrator once when
    // it must), then applies the limit.
    Q_INVOKABLE void ensureReadyThenLimit();
    // Releases a charge inhibit in force before the process ends, waiting for the helper at
    // most `quitBound`.
    void restoreOnQuit();

signals:
    void lowPowerChanged();
    void availableChanged();
    void chargeInhibitedChanged();
    void helperChanged();
    void chargeSupportChanged();
    void batteryMissingChanged();

private:
    enum class Origin { user, automatic };

    void follow();
    void assignLowPower(bool on);
    void applyLimit(Origin origin);
    void setChargeInhibit(bool on, Origin origin);
    void readInhibit();
    void updateSupport();

    // What the application's centre runs on (createSystem); first, so that it goes last.
    struct SystemServices;
    std::unique_ptr<SystemServices> m_system;
    PowerProfiles& m_profiles;
    ScopedTask m_reread;
    ChargeControl m_charge;
    QPointer<Settings> m_settings;
    bool m_lowPower = false;
    bool m_available = false;
    bool m_chargeInhibited = false;
    ChargeLimitSupport m_support = ChargeLimitSupport::noControl;
    bool m_batteryMissing = false;
    // Requests not yet answered. Meanwhile an announcement may still carry the state from
    // before the request and would flip the switch back, so announcements only move the
    // switch while no request is open.
    int m_pending = 0;
    // Answers arrive later; they must not reach a destroyed centre.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace nimbrel
