#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace nimbrel {

// A damped spring from 0 to 1 as a QML animation can play it: the time it takes to settle
// and an easing curve (Easing.BezierSpline control points) that follows the spring's own
// motion, overshoot included.
struct SpringCurve {
    Q_GADGET
    Q_PROPERTY(int duration MEMBER duration)
    Q_PROPERTY(QVariantList curve MEMBER curve)
    QML_VALUE_TYPE(springCurve)

public:
    int duration = 0; // ms
    // The control points as Easing.BezierSpline takes them: a flat list of numbers, x and
    // y of each point in turn, three points (six numbers) a piece. A list of points would
    // be dropped without a word and the animation would run in a straight line.
    QVariantList curve;

    // `response` is the period of the undamped spring in seconds, `damping` the damping
    // fraction (1 = critically damped, no overshoot).
    static SpringCurve make(double response, double damping);
    // Position of the spring (0 → 1) `t` seconds after it was released.
    static double position(double response, double damping, double t);
    // Seconds until the spring stays within `tolerance` of its target.
    static double settleTime(double response, double damping, double tolerance);
    // The standard ease-out (control points (0, 0) and (0.58, 1)) over `duration` seconds,
    // starting `delay` seconds late: one curve that stays at its start for the delay, so
    // a view can run it as one animation.
    static SpringCurve easeOut(double duration, double delay = 0);
};

// The shared springs of the island's views:
//   NumberAnimation { duration: IslandSprings.liquid.duration
//                     easing.type: Easing.BezierSpline
//                     easing.bezierCurve: IslandSprings.liquid.curve }
class IslandSprings final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Opening (response 0.6, damping 0.62), closing (0.5, 0.68) and the charge pop
    // (0.42, 0.52).
    Q_PROPERTY(nimbrel::SpringCurve liquid READ liquid CONSTANT)
    Q_PROPERTY(nimbrel::SpringCurve liquidClose READ liquidClose CONSTANT)
    Q_PROPERTY(nimbrel::SpringCurve chargePop READ chargePop CONSTANT)
    // The controls of the hovered island (tab header, top-right cluster) fade in over
    // 0.18 s and out over 0.12 s; the corner dial fades in the same way 0.3 s late.
    Q_PROPERTY(nimbrel::SpringCurve fadeIn READ fadeIn CONSTANT)
    Q_PROPERTY(nimbrel::SpringCurve fadeOut READ fadeOut CONSTANT)
    Q_PROPERTY(nimbrel::SpringCurve dialFadeIn READ dialFadeIn CONSTANT)
    // The closed island's pet comes back 0.3 s after the island closed, in 0.2 s; when music
    // or an agent takes the closed island or leaves it, it goes or comes in 0.2 s. (It
    // leaves an opening island with fadeOut.)
    Q_PROPERTY(nimbrel::SpringCurve petReturn READ petReturn CONSTANT)
    Q_PROPERTY(nimbrel::SpringCurve petSwap READ petSwap CONSTANT)
    // A round step button's face shrinking while pressed (response 0.25, damping 0.55), and
    // the change a step button makes, numbers rolling to their new value included (0.55,
    // 1.0: no overshoot).
    Q_PROPERTY(nimbrel::SpringCurve buttonPress READ buttonPress CONSTANT)
    Q_PROPERTY(nimbrel::SpringCurve stepChange READ stepChange CONSTANT)
    // The scale a pressed step button's face shrinks to.
    Q_PROPERTY(qreal pressedScale READ pressedScale CONSTANT)

public:
    static IslandSprings* create(QQmlEngine*, QJSEngine*);

    SpringCurve liquid() const;
    SpringCurve liquidClose() const;
    SpringCurve chargePop() const;
    SpringCurve fadeIn() const;
    SpringCurve fadeOut() const;
    SpringCurve dialFadeIn() const;
    SpringCurve petReturn() const;
    SpringCurve petSwap() const;
    SpringCurve buttonPress() const;
    SpringCurve stepChange() const;
    static constexpr qreal kPressedScale = 0.84;
    qreal pressedScale() const { return kPressedScale; }
    Q_INVOKABLE nimbrel::SpringCurve make(double response, double damping) const;

private:
    IslandSprings() = default;
};

} // namespace nimbrel
