/*
 * Fakes for idle time and session presence whose answers the caller sets directly.
 */
#pragma once

#include "platform/UserPresence/UserPresence.h"

namespace nimbrel {

class FakeIdleTime final : public IdleTime {
public:
    std::optional<double> seconds() const override { return value; }
    std::optional<double> value = 0.0;
};

class FakeSessionPresence final : public SessionPresence {
public:
    bool away() const override { return m_away; }
    void setAway(bool away) {
        if (away == m_away)
            return;
        // Stored before the signal, so a slot that calls away() reads the new value.
        m_away = away;
        emit awayChanged(away);
    }

private:
    bool m_away = false;
};

} // namespace nimbrel
