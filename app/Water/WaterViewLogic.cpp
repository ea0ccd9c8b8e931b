/*
 * Turns stored water numbers into the progress and texts the views show, and time into the poses
 * of the reminder characters. All functions are stateless; the motions depend on the time passed
 * in, so equal times give equal poses.
 */
#include "app/Water/WaterViewLogic.h"

#include "app/Localization/L10n.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::WaterViewLogic {

namespace {
constexpr double kArmCycle = 2.8;
constexpr double kSharkCycle = 3.0;

double cycleFraction(double t, double period) {
    // fmod keeps the sign of t, so times before the reference date are shifted up: −0.7 in a
    // period of 2.8 becomes 2.1, a fraction of 0.75.
    double r = std::fmod(t, period);
    if (r < 0)
        r += period;
    return r / period;
}
} // namespace

Day day(qint64 storedML, bool storedToday, qint64 goalML) {
    Day d;
    d.consumed = storedToday ? storedML : 0;
    // A goal of zero or less becomes 1, which keeps the division below defined.
    d.goal = goalML >= 2 ? goalML : 1;
    d.progress = std::min(double(d.consumed) / double(d.goal), 1.0);
    return d;
}

QString percentText(double progress) {
    // NaN is caught first because clamp would let it through to the integer conversion, where it
    // has no defined result.
    const double p = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    return QString::number(qint64(std::trunc(p * 100))) + QLatin1Char('%');
}

QString compactText(qint64 consumed) {
    return QString::number(consumed) + QStringLiteral("ml");
}

QString consumedOfGoal(qint64 consumed, qint64 goal) {
    return L(QStringLiteral("water.consumedOfGoal"), {consumed, goal});
}

QString intervalLabel(qint64 m) {
    // 45 shows minutes only, 120 shows 2 hours, and 90 shows 1 hour and 30 minutes.
    if (m <= 59)
        return L(QStringLiteral("water.minutes"), {m});
    if (m % 60 == 0)
        return L(QStringLiteral("water.hours"), {m / 60});
    return L(QStringLiteral("water.hoursMinutes"), {m / 60, m % 60});
}

qint64 stepped(qint64 value, qint64 delta, qint64 lo, qint64 hi) {
    return std::clamp(value + delta, lo, hi);
}

const QStringList& soundNames() {
    static const QStringList names{
        QStringLiteral("Hero"), QStringLiteral("Glass"),  QStringLiteral("Ping"),
        QStringLiteral("Pop"),  QStringLiteral("Blow"),   QStringLiteral("Bottle"),
        QStringLiteral("Frog"), QStringLiteral("Funk"),   QStringLiteral("Morse"),
        QStringLiteral("Purr"), QStringLiteral("Sosumi"), QStringLiteral("Submarine"),
        QStringLiteral("Tink"), QStringLiteral("Basso"),
    };
    return names;
}

double girlArmAngle(double t) {
    // The cosine is lifted to 0 … 2, so the arm swings between 8 degrees at the cycle's start and
    // 0 at its middle, never below.
    return 4 * (1 + std::cos(2 * std::numbers::pi * cycleFraction(t, kArmCycle)));
}

double boyArmAngle(double t) {
    return 3 * (1 + std::cos(2 * std::numbers::pi * cycleFraction(t, kArmCycle)));
}

Bob sharkBob(double t) {
    // One sine drives both values, so tilt and drop peak together at 2.5 degrees and 2 points.
    const double s = std::sin(2 * std::numbers::pi * cycleFraction(t, kSharkCycle));
    return {2.5 * s, 2 * s};
}

} // namespace nimbrel::WaterViewLogic
