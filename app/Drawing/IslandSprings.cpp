/*
 * Turns spring parameters into easing curves that QML can play. The exact motion is sampled to
 * find when it settles, then fitted with cubic Bézier pieces in a unit square of time and
 * position; plain fades are built directly from control points. One shared object hands the curves
 * to the views, and the fitted ones with fixed parameters are computed on first use and kept.
 */
#include "app/Drawing/IslandSprings.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointF>
#include <QQmlEngine>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel {
namespace {

// Close enough that the end of the animation shows no jump.
constexpr double kSettleTolerance = 0.002;
// Cubic pieces of the curve. Qt 6.4's spline easing writes past its buffers beyond ten
// pieces, so the pieces are placed where the motion bends most: denser early on.
constexpr int kSegments = 10;

// Where piece i ends, as a fraction of the total time. The first piece ends at 0.0685 and the last
// one spans 0.1315; i = kSegments must give exactly 1.
double pieceEnd(int i) {
    const double u = double(i) / kSegments;
    return u * u * 0.35 + u * 0.65;
}

void addPoint(QVariantList& curve, QPointF p) {
    curve << p.x() << p.y();
}

struct Motion {
    double position;
    double velocity; // per second
};

// Closed-form solution for a spring released at rest from 0 with target 1; velocity is the
// derivative of position. Negative damping counts as 0, and the floor on response avoids a
// division by zero.
Motion motion(double response, double damping, double t) {
    const double w0 = 2 * std::numbers::pi / std::max(response, 1e-3);
    const double zeta = std::max(damping, 0.0);
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * w0 * t);
        const double c = std::cos(wd * t);
        const double s = std::sin(wd * t);
        return {1 - decay * (c + zeta * w0 / wd * s), decay * w0 * w0 / wd * s};
    }
    // Needs its own case: wd above would be 0 and the two roots below would coincide, and both are
    // divided by.
    if (zeta == 1) {
        const double decay = std::exp(-w0 * t);
        return {1 - decay * (1 + w0 * t), w0 * w0 * t * decay};
    }
    // Overdamped: two real roots.
    const double root = w0 * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * w0 + root;
    const double r2 = -zeta * w0 - root;
    // The weights add up to 1 and a * r1 + b * r2 is 0, so the motion starts at position 0 with no
    // velocity.
    const double a = r2 / (r2 - r1);
    const double b = -r1 / (r2 - r1);
    return {1 - a * std::exp(r1 * t) - b * std::exp(r2 * t),
            -a * r1 * std::exp(r1 * t) - b * r2 * std::exp(r2 * t)};
}

} // namespace

double SpringCurve::position(double response, double damping, double t) {
    return motion(response, damping, t).position;
}

double SpringCurve::settleTime(double response, double damping, double tolerance) {
    // Walk forward and keep the last moment the spring was outside the tolerance.
    const double step = std::max(response, 0.05) / 200;
    // The first moment inside the tolerance would not do: an underdamped spring also passes
    // through it on its way to an overshoot.
    double last = 0;
    // The walk ends after 20 periods, so a spring that has not settled by then, such as an
    // undamped one, still gets a finite time.
    for (double t = 0; t < response * 20; t += step) {
        if (std::abs(1 - position(response, damping, t)) > tolerance)
            last = t;
    }
    return last + step;
}

SpringCurve SpringCurve::make(double response, double damping) {
    const double total = settleTime(response, damping, kSettleTolerance);
    SpringCurve out;
    out.duration = int(std::lround(total * 1000));
    // Hermite pieces through the exact positions and slopes, written as Bézier controls in
    // the curve's unit square (time / total, position).
    QPointF from(0, 0);
    // Velocity is per second; multiplying by total gives the slope per unit of the curve's
    // normalised time.
    double fromSlope = motion(response, damping, 0).velocity * total;
    for (int i = 1; i <= kSegments; ++i) {
        const double u = pieceEnd(i);
        const Motion m = motion(response, damping, u * total);
        // The end is pinned to the target with zero slope, which absorbs what remains of the
        // settling error.
        const QPointF to = i == kSegments ? QPointF(1, 1) : QPointF(u, m.position);
        const double toSlope = i == kSegments ? 0 : m.velocity * total;
        const double du = to.x() - from.x();
        // A cubic's inner controls lie a third of its width along the tangent at each end.
        addPoint(out.curve, QPointF(from.x() + du / 3, from.y() + fromSlope * du / 3));
        addPoint(out.curve, QPointF(to.x() - du / 3, to.y() - toSlope * du / 3));
        addPoint(out.curve, to);
        from = to;
        // Sharing the slope between neighbouring pieces keeps the speed continuous where they
        // join.
        fromSlope = toSlope;
    }
    return out;
}

SpringCurve SpringCurve::easeOut(double duration, double delay) {
    const double total = std::max(duration + std::max(delay, 0.0), 1e-3);
    // Example: 0.18 s with a delay of 0.3 s totals 480 ms and start is 0.625, so the flat piece
    // fills the first 62.5 % of the curve.
    const double start = std::max(delay, 0.0) / total;
    SpringCurve out;
    out.duration = int(std::lround(total * 1000));
    if (start > 0) {
        addPoint(out.curve, QPointF(start / 3, 0));
        addPoint(out.curve, QPointF(2 * start / 3, 0));
        addPoint(out.curve, QPointF(start, 0));
    }
    addPoint(out.curve, QPointF(start, 0));
    addPoint(out.curve, QPointF(start + 0.58 * (1 - start), 1));
    addPoint(out.curve, QPointF(1, 1));
    return out;
}

IslandSprings* IslandSprings::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static IslandSprings* const shared = new IslandSprings;
    // Without this the QML engine would own the object and delete it on teardown, leaving the
    // static pointer dangling.
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

SpringCurve IslandSprings::liquid() const {
    static const SpringCurve curve = SpringCurve::make(0.6, 0.62);
    return curve;
}

SpringCurve IslandSprings::liquidClose() const {
    static const SpringCurve curve = SpringCurve::make(0.5, 0.68);
    return curve;
}

SpringCurve IslandSprings::chargePop() const {
    static const SpringCurve curve = SpringCurve::make(0.42, 0.52);
    return curve;
}

SpringCurve IslandSprings::fadeIn() const {
    return SpringCurve::easeOut(0.18);
}

SpringCurve IslandSprings::fadeOut() const {
    return SpringCurve::easeOut(0.12);
}

SpringCurve IslandSprings::dialFadeIn() const {
    return SpringCurve::easeOut(0.18, 0.3);
}

SpringCurve IslandSprings::petReturn() const {
    return SpringCurve::easeOut(0.2, 0.3);
}

SpringCurve IslandSprings::petSwap() const {
    return SpringCurve::easeOut(0.2);
}

SpringCurve IslandSprings::buttonPress() const {
    static const SpringCurve curve = SpringCurve::make(0.25, 0.55);
    return curve;
}

SpringCurve IslandSprings::stepChange() const {
    static const SpringCurve curve = SpringCurve::make(0.55, 1.0);
    return curve;
}

// Not cached: each call walks and fits the spring again.
SpringCurve IslandSprings::make(double response, double damping) const {
    return SpringCurve::make(response, damping);
}

} // namespace nimbrel
