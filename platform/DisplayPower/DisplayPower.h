#pragma once

#include "platform/Time/Scheduler.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace nimbrel {

// Whether the displays are asleep: put in standby, suspended or switched off by the display
// power management of the X server (DPMS).
class DisplayPowerState {
public:
    virtual ~DisplayPowerState() = default;
    // Nothing when it cannot be read now.
    virtual std::optional<bool> asleep() = 0;
};

// DPMS on an X connection of its own. Null without an X display, or when the server has no
// DPMS extension (virtual servers such as Xvfb and Xorg's dummy driver have none).
std::unique_ptr<DisplayPowerState> createX11DisplayPowerState();

// The displays going to sleep and waking. DPMS sends no events, so the state is read every
// kPollInterval, and only while someone watches (the lock screen watches while the session
// is locked). Main thread only.
class DisplayPowerWatch final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{1000};

    DisplayPowerWatch(DisplayPowerState& state, Scheduler& scheduler, QObject* parent = nullptr);

    // On: the state now is the starting point (announced by nothing), each later change is
    // announced. Off: no more reads.
    void setWatching(bool watching);
    bool watching() const { return m_poll.isPending(); }

signals:
    void slept();
    void woke();

private:
    void read();

    DisplayPowerState& m_state;
    Scheduler& m_scheduler;
    ScopedTask m_poll;
    std::optional<bool> m_asleep;
};

} // namespace nimbrel
