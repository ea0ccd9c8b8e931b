#pragma once

#include <QString>
#include <QStringList>

namespace nimbrel::WaterViewLogic {

// The day's numbers as every water view shows them. `consumed` is 0 when the stored count
// belongs to another day; `goal` is never below 1.
struct Day {
    qint64 consumed = 0;
    qint64 goal = 1;
    double progress = 0; // consumed / goal, at most 1
};
Day day(qint64 storedML, bool storedToday, qint64 goalML);

// "37%": the whole part of progress × 100, never rounded up.
QString percentText(double progress);
// "750ml" for the compact slot.
QString compactText(qint64 consumed);
// "750 / 2000 ml" in the interface language.
QString consumedOfGoal(qint64 consumed, qint64 goal);

// The reminder interval as its stepper shows it: minutes, whole hours, or both.
QString intervalLabel(qint64 minutes);
// A stepper's next value: `value` moved by `delta` and kept within lo … hi.
qint64 stepped(qint64 value, qint64 delta, qint64 lo, qint64 hi);

// The named sounds the reminder offers, in the picker's order.
const QStringList& soundNames();

// The reminder characters' motion at `t` seconds since 2001-01-01 UTC, in degrees
// (clockwise on screen) and points (down).
double girlArmAngle(double t);
double boyArmAngle(double t);
struct Bob {
    double angle = 0;
    double dy = 0;
};
Bob sharkBob(double t);

} // namespace nimbrel::WaterViewLogic
