// The springs the views animate with: the easing curve must retrace the spring it stands
// for (overshoot included), end exactly on its target, and be usable from QML.
#include "app/Drawing/IslandSprings.h"
#include "tests/support/ManualAnimationDriver.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QPointF>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)

namespace nimbrel {
namespace {

QEasingCurve easingOf(const SpringCurve& spring) {
    QEasingCurve easing(QEasingCurve::BezierSpline);
    const auto point = [&](qsizetype i) {
        return QPointF(spring.curve[i].toDouble(), spring.curve[i + 1].toDouble());
    };
    for (qsizetype i = 0; i + 5 < spring.curve.size(); i += 6)
        easing.addCubicBezierSegment(point(i), point(i + 2), point(i + 4));
    return easing;
}

struct SpringCase {
    double response;
    double damping;
    double expectedOvershoot; // peak above 1 of the exact motion
};

class SpringCurves : public ::testing::TestWithParam<SpringCase> {};

TEST_P(SpringCurves, EasingRetracesTheSpringAndEndsOnTarget) {
    const SpringCase c = GetParam();
    const SpringCurve spring = SpringCurve::make(c.response, c.damping);
    ASSERT_GT(spring.duration, 0);
    const double total = spring.duration / 1000.0;
    const QEasingCurve easing = easingOf(spring);
    double peak = 0;
    for (int i = 0; i <= 200; ++i) {
        const double u = i / 200.0;
        const double exact = SpringCurve::position(c.response, c.damping, u * total);
        EXPECT_NEAR(easing.valueForProgress(u), exact, 0.01) << "at " << u;
        peak = std::max(peak, easing.valueForProgress(u));
    }
    EXPECT_NEAR(peak - 1, c.expectedOvershoot, 0.01);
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
    for (double t = settle; t < settle + 2; t += 0.01)
        EXPECT_LT(std::abs(1 - SpringCurve::position(0.6, 0.62, t)), 0.002);
}

// A delayed ease-out is one curve: flat through the delay, then the standard ease-out
// (halfway in time it is about two thirds of the way), ending on its target.
TEST(SpringCurves, DelayedEaseOutWaitsThenEasesOut) {
    const SpringCurve dial = SpringCurve::easeOut(0.18, 0.3);
    EXPECT_EQ(dial.duration, 480);
    const QEasingCurve easing = easingOf(dial);
    for (const double t : {0.0, 0.1, 0.2, 0.3})
        EXPECT_NEAR(easing.valueForProgress(t / 0.48), 0, 1e-6) << "still waiting at " << t;
    EXPECT_NEAR(easing.valueForProgress((0.3 + 0.09) / 0.48),
                easingOf(SpringCurve::easeOut(0.18)).valueForProgress(0.5), 1e-3);
    EXPECT_NEAR(easing.valueForProgress(0.39 / 0.48), 0.68, 0.02);
    EXPECT_DOUBLE_EQ(easing.valueForProgress(1), 1);

    const SpringCurve plain = SpringCurve::easeOut(0.12);
    EXPECT_EQ(plain.duration, 120);
    EXPECT_EQ(plain.curve.size(), 6) << "one piece without a delay";
}

TEST(SpringCurves, QmlAnimationsTakeTheSharedSprings) {
    test::QmlLoadTest qml;
    QObject* root = qml.createFromSource(R"(
import QtQuick
import Nimbrel.Drawing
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

// A view's animation runs the curve, not a straight line: 0.2 s into the dial's delayed
// fade it has not begun, and the opening spring overshoots its target.
TEST(SpringCurves, ViewAnimationsFollowTheirCurves) {
    test::ManualAnimationDriver time;
    test::QmlLoadTest qml;
    QObject* root = qml.createFromSource(R"(
import QtQuick
import Nimbrel.Drawing
Item {
    property real fade: 0
    property real open: 0
    Behavior on fade {
        NumberAnimation {
            duration: IslandSprings.dialFadeIn.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: IslandSprings.dialFadeIn.curve
        }
    }
    Behavior on open { SpringMotion { curve: IslandSprings.liquid } }
}
)");
    ASSERT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
    root->setProperty("fade", 1);
    root->setProperty("open", 1);
    time.step(std::chrono::milliseconds(200));
    EXPECT_NEAR(root->property("fade").toDouble(), 0, 1e-6);
    double peak = 0;
    for (int i = 0; i < 60; ++i) {
        time.step(std::chrono::milliseconds(16));
        peak = std::max(peak, root->property("open").toDouble());
    }
    EXPECT_GT(peak, 1.05) << "the liquid spring overshoots";
    EXPECT_DOUBLE_EQ(root->property("fade").toDouble(), 1);
}

} // namespace
} // namespace nimbrel
