#pragma once

#include "platform/Time/Clock.h"

namespace nimbrel {

// A clock that moves only when told to. Wall and steady time advance together unless the
// wall time is set on its own (as a user changing the system clock would).
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC))
        : m_wall(start.toUTC()) {}

    QDateTime now() const override { return m_wall; }
    SteadyTime steadyNow() const override { return m_steady; }

    void advance(std::chrono::milliseconds by) {
        m_wall = m_wall.addMSecs(by.count());
        m_steady += by;
    }
    void setWall(const QDateTime& wall) { m_wall = wall.toUTC(); }
    void setSteady(SteadyTime steady) { m_steady = steady; }

private:
    QDateTime m_wall;
    SteadyTime m_steady{std::chrono::hours(1)};
};

} // namespace nimbrel
