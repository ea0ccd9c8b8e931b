/*
 * Eases a colour towards a target along the curve of a damped spring released from rest.
 * retarget() records the start colour, the target and the start time; value() turns the time since
 * then into a fraction through position() and blends each channel by it. Only retarget() changes
 * state, so asking twice for the same moment gives the same colour.
 */
#include "app/Music/ColorSpring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel {

namespace {
constexpr double kSettled = 1e-3;

double mix(double a, double b, double f) {
    return a + (b - a) * f;
}
} // namespace

double ColorSpring::position(double response, double damping, double t) {
    // Written as a negation so that a NaN response also lands here: such a spring is at 0 up to
    // its start and at 1 straight after.
    if (!(response > 0) || t <= 0)
        return t <= 0 ? 0 : 1;
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::max(damping, 0.0);
    if (zeta >= 1) {
        if (zeta == 1)
            return 1 - (1 + omega * t) * std::exp(-omega * t);
        // Overdamped: the sum of two decaying exponentials.
        const double root = std::sqrt(zeta * zeta - 1);
        const double r1 = -omega * (zeta - root);
        const double r2 = -omega * (zeta + root);
        // The weights follow from the start conditions: c1 + c2 = -1 puts the spring at 0, and c1
        // * r1 + c2 * r2 = 0 gives it no speed.
        const double c2 = r1 / (r2 - r1);
        const double c1 = -1 - c2;
        return 1 + c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    const double wd = omega * std::sqrt(1 - zeta * zeta);
    return 1 -
           std::exp(-zeta * omega * t) * (std::cos(wd * t) + zeta * omega / wd * std::sin(wd * t));
}

double ColorSpring::fraction(SteadyTime now) const {
    if (!m_moving)
        return 1;
    const double t = std::chrono::duration<double>(now - m_start).count();
    return position(m_response, m_damping, t);
}

QColor ColorSpring::value(SteadyTime now) const {
    const double f = fraction(now);
    if (!m_moving || std::abs(1 - f) < kSettled)
        return m_to;
    const auto channel = [f](double a, double b) {
        // A damping below 1 overshoots: 0.2 to 1.0 at f = 1.1 gives 1.08, which is cut to 1.
        return std::clamp(mix(a, b, f), 0.0, 1.0);
    };
    return QColor::fromRgbF(float(channel(m_from.redF(), m_to.redF())),
                            float(channel(m_from.greenF(), m_to.greenF())),
                            float(channel(m_from.blueF(), m_to.blueF())),
                            float(channel(m_from.alphaF(), m_to.alphaF())));
}

void ColorSpring::retarget(const QColor& to, SteadyTime now, bool animated) {
    // Must run before the fields below change, as value() still reads the old movement. Only the
    // colour carries over, not the speed.
    m_from = animated ? value(now) : to;
    m_to = to;
    m_start = now;
    m_moving = animated && m_from != to;
}

bool ColorSpring::settled(SteadyTime now) const {
    if (!m_moving)
        return true;
    const double t = std::chrono::duration<double>(now - m_start).count();
    // Past the last moment it was more than a thousandth away (critically damped springs
    // approach from one side, so the first such moment is the last).
    return t > 0 && std::abs(1 - position(m_response, m_damping, t)) < kSettled &&
           std::abs(position(m_response, m_damping, t) -
                    position(m_response, m_damping, t + m_response)) < kSettled;
}

} // namespace nimbrel
