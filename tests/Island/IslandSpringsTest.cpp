// The springs the views animate with: the easing curve must retrace the spring it stands
// for (overshoot included), end exactly on its target, and be usable from QML.
#include "app/Island/IslandSprings.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QPointF>

#include <cmath>

namespace nimbrel {
namespace {

// Rebuilds the Bezier easing from a spring's flat list of points, so the tests can sample it
// beside the spring's exact position. The parameterized test compares the two over the whole
// duration, a second test checks the settle time, and the last reads durations back through QML.
QEasingCurve easingOf(const SpringCurve& spring) {
    QEasingCurve easing(QEasingCurve::BezierSpline);
    // Each segment takes three points, two controls and an end, and starts where the last one
    // ended, the first at (0, 0). A trailing group of fewer than three is left out.
    for (qsizetype i = 0; i + 2 < spring.curve.size(); i += 3)
        easing.addCubicBezierSegment(spring.curve[i].toPointF(), spring.curve[i + 1].toPointF(),
                                     spring.curve[i + 2].toPointF());
    return easing;
}

struct SpringCase {
    double response;
    double damping;
    // Depends on damping alone, not on response. At damping 1 the formula below would divide by
    // zero, so that case carries its limit, 0.
    double expectedOvershoot; // peak above 1 of the exact motion
};

class SpringCurves : public ::testing::TestWithParam<SpringCase> {};

TEST_P(SpringCurves, EasingRetracesTheSpringAndEndsOnTarget) {
    const SpringCase c = GetParam();
    const SpringCurve spring = SpringCurve::make(c.response, c.damping);
    ASSERT_GT(spring.duration, 0);
    // Milliseconds to seconds, the unit position() is given.
    const double total = spring.duration / 1000.0;
    const QEasingCurve easing = easingOf(spring);
    double peak = 0;
    for (int i = 0; i <= 200; ++i) {
        const double u = i / 200.0;
        const double exact = SpringCurve::position(c.response, c.damping, u * total);
        EXPECT_NEAR(easing.valueForProgress(u), exact, 0.01) << "at " << u;
        // The sample at u = 1 brings the peak to 1 even without overshoot, so the critically
        // damped case compares 0 with 0.
        peak = std::max(peak, easing.valueForProgress(u));
    }
    EXPECT_NEAR(peak - 1, c.expectedOvershoot, 0.01);
    // The exact motion is merely close to 1 at this point, hence the separate, strict check of the
    // easing.
    EXPECT_DOUBLE_EQ(easing.valueForProgress(1), 1);
    EXPECT_DOUBLE_EQ(easing.valueForProgress(0), 0);
}

// Overshoot of a damped spring: exp(-zeta pi / sqrt(1 - zeta^2)).
INSTANTIATE_TEST_SUITE_P(Shared, SpringCurves,
                         ::testing::Values(SpringCase{0.6, 0.62, 0.0832},
                                           SpringCase{0.5, 0.68, 0.0543},
                                           SpringCase{0.42, 0.52, 0.1477},
                                           SpringCase{0.32, 1.0, 0.0}));

TEST(SpringCurves, SettlesWhereTheMotionStaysNearTheTarget) {
    // Liquid: the envelope exp(-zeta w t) * 1.27 falls under 0.002 at about 0.99 s.
    const double settle = SpringCurve::settleTime(0.6, 0.62, 0.002);
    EXPECT_NEAR(settle, 0.95, 0.1);
    // An underdamped spring crosses its target and swings out again, so being near it once proves
    // nothing: two further seconds are sampled.
    for (double t = settle; t < settle + 2; t += 0.01)
        EXPECT_LT(std::abs(1 - SpringCurve::position(0.6, 0.62, t)), 0.002);
}

TEST(SpringCurves, QmlAnimationsTakeTheSharedSprings) {
    test::QmlLoadTest qml;
    QObject* root = qml.createFromSource(R"(
import QtQuick
import Nimbrel.Island
Item {
    id: box
    property real v: 0
    property int liquidMs: IslandSprings.liquid.duration
    property int customMs: IslandSprings.make(0.42, 0.58).duration
    Behavior on v {
        NumberAnimation {
            duration: IslandSprings.chargePop.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: IslandSprings.chargePop.curve
        }
    }
    Component.onCompleted: v = 1
}
)");
    ASSERT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
    EXPECT_EQ(root->property("liquidMs").toInt(), SpringCurve::make(0.6, 0.62).duration);
    EXPECT_EQ(root->property("customMs").toInt(), SpringCurve::make(0.42, 0.58).duration);
}

} // namespace
} // namespace nimbrel
