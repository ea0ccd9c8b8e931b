#pragma once

#include "platform/Time/Clock.h"

#include <QColor>

namespace nimbrel {

// A colour that moves to a new value the way a damped spring moves (each channel, in
// premultiplied-free RGBA), so a view that paints it glides from one track's colour to the
// next. It only computes: the owner asks for the value on its beat until settled().
class ColorSpring {
public:
    // `response`: the period of the undamped spring in seconds; `damping`: the damping
    // fraction (1 = critically damped, no overshoot).
    ColorSpring(double response, double damping) : m_response(response), m_damping(damping) {}

    // Where the spring has come to at `now` (steady time).
    QColor value(SteadyTime now) const;
    // The colour it moves to.
    QColor target() const { return m_to; }
    // Starts towards `to` from where it is at `now`; at once when `animated` is false.
    void retarget(const QColor& to, SteadyTime now, bool animated = true);
    // Whether it stands at its target (within a thousandth) at `now`.
    bool settled(SteadyTime now) const;

    // The spring's position, 0 → 1, `t` seconds after it was let go.
    static double position(double response, double damping, double t);

private:
    double fraction(SteadyTime now) const;

    double m_response;
    double m_damping;
    QColor m_from = Qt::black;
    QColor m_to = Qt::black;
    SteadyTime m_start{};
    bool m_moving = false;
};

} // namespace nimbrel
