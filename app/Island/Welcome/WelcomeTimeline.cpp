#include "app/Island/Welcome/WelcomeTimeline.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

double TimingCurve::at(double x) const {
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    // Polynomial coefficients of x(t) and y(t) for control points 0, p1, p2, 1.
    const double cx = 3 * x1, bx = 3 * (x2 - x1) - cx, ax = 1 - cx - bx;
    const double cy = 3 * y1, by = 3 * (y2 - y1) - cy, ay = 1 - cy - by;
    auto sampleX = [&](double t) {
        return ((ax * t + bx) * t + cx) * t;
    };
    auto slopeX = [&](double t) {
        return (3 * ax * t + 2 * bx) * t + cx;
    };

    // Newton from t = x converges in a few steps for these curves; bisection takes over
    // where the slope is too flat to trust (x(t) is increasing for control x in [0, 1]).
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = sampleX(t) - x;
        if (std::abs(error) < 1e-12)
            return ((ay * t + by) * t + cy) * t;
        const double d = slopeX(t);
        if (std::abs(d) < 1e-9)
            break;
        t -= error / d;
    }
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double value = sampleX(t);
        if (std::abs(value - x) < 1e-12)
            break;
        (value < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return ((ay * t + by) * t + cy) * t;
}

namespace WelcomeTimeline {

Stroke at(double seconds) {
    Stroke s;
    if (!(seconds > 0)) // also NaN
        return s;
    s.written = seconds >= kWrittenAt;
    double phase = std::fmod(seconds, kCycleSeconds);
    // fmod of a whole number of cycles can land a rounding error short of the cycle's end.
    if (kCycleSeconds - phase < 1e-9)
        phase = 0;

    const double eraseStart = kWrittenAt + kHoldSeconds;
    if (phase < kWriteSeconds) {
        s.head = kWriteCurve.at(phase / kWriteSeconds);
    } else if (phase < eraseStart) {
        s.head = 1;
    } else {
        s.head = 1;
        s.tail = kEraseCurve.at(std::min(1.0, (phase - eraseStart) / kEraseSeconds));
    }
    return s;
}

} // namespace WelcomeTimeline

WelcomeScriptClock::WelcomeScriptClock(QObject* parent) : QObject(parent) {}

void WelcomeScriptClock::setTime(qreal seconds) {
    if (m_time == seconds)
        return;
    m_time = seconds;
    const WelcomeTimeline::Stroke stroke = WelcomeTimeline::at(seconds);
    const bool moved = stroke.head != m_stroke.head || stroke.tail != m_stroke.tail;
    m_stroke = stroke;
    emit timeChanged();
    if (moved)
        emit strokeChanged();
    if (stroke.written && !m_written) {
        m_written = true;
        emit hasWrittenChanged();
        emit written();
    }
}

void WelcomeScriptClock::restart() {
    if (m_written) {
        m_written = false;
        emit hasWrittenChanged();
    }
    m_time = -1; // so that setting 0 announces itself
    setTime(0);
}

} // namespace nimbrel
