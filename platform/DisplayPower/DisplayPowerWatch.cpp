#include "platform/DisplayPower/DisplayPower.h"

namespace nimbrel {

DisplayPowerWatch::DisplayPowerWatch(DisplayPowerState& state, Scheduler& scheduler,
                                     QObject* parent)
    : QObject(parent), m_state(state), m_scheduler(scheduler) {}

void DisplayPowerWatch::setWatching(bool watching) {
    if (watching == this->watching())
        return;
    if (!watching) {
        m_poll.cancel();
        return;
    }
    m_asleep = m_state.asleep();
    m_poll = ScopedTask(m_scheduler, m_scheduler.every(kPollInterval, [this] { read(); }));
}

void DisplayPowerWatch::read() {
    const std::optional<bool> asleep = m_state.asleep();
    // A failed read is no news: the next one compares with the last state known.
    if (!asleep || asleep == m_asleep)
        return;
    const bool known = m_asleep.has_value();
    m_asleep = asleep;
    // Where the start could not be read, the first state read is the starting point.
    if (!known)
        return;
    if (*asleep)
        emit slept();
    else
        emit woke();
}

} // namespace nimbrel
