#pragma once

#include "platform/Time/Scheduler.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace nimbrel {

class PowerProfiles;

// The battery and power controller the views observe: for now the low-power switch.
// `lowPower` is the system's low-power mode as last read or as last requested; it is read
// at creation, kept in step with the system's announcements, and read again every 30 s, so
// a change the service did not announce shows within that time.
class BatteryCenter final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lowPower READ lowPower NOTIFY lowPowerChanged)
    // Whether low-power mode can be switched here at all (a power-profile service answers).
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    static constexpr std::chrono::seconds rereadInterval{30};

    BatteryCenter(PowerProfiles& profiles, Scheduler& scheduler, QObject* parent = nullptr);
    ~BatteryCenter() override;

    // The one centre of the application, on the system's power-profile service and the main
    // scheduler; created on first use, on the main thread.
    static BatteryCenter* shared();

    bool lowPower() const { return m_lowPower; }
    bool available() const { return m_available; }

    // Flips the property at once, so the switch answers the click, then asks the system;
    // when the system refuses, the property goes back to what the system says.
    Q_INVOKABLE void setLowPower(bool on);

signals:
    void lowPowerChanged();
    void availableChanged();

private:
    void follow();
    void assignLowPower(bool on);

    PowerProfiles& m_profiles;
    ScopedTask m_reread;
    bool m_lowPower = false;
    bool m_available = false;
    // Requests not yet answered. Meanwhile an announcement may still carry the state from
    // before the request and would flip the switch back, so announcements only move the
    // switch while no request is open.
    int m_pending = 0;
    // Answers arrive later; they must not reach a destroyed centre.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace nimbrel
