// The visualisers' motion: the freezable clock, the bars' curves, the timeline views'
// functions and the colours they are given.
#include "app/Music/Visuals/VisualizerMath.h"
#include "app/Music/Visuals/AnimationClock.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <numbers>

namespace nimbrel {
namespace {

using namespace Visualizer;
// Checks the numbers behind the visualisers without drawing anything. The clock tests move
// hand-driven time through LayerTime and AnimationClock and read back what a view would be told;
// the others call the curve, point and colour functions with inputs whose results can be worked
// out on paper. Times are in seconds, except for the scheduler's steps, which are in milliseconds.
constexpr double kPi = std::numbers::pi;

// Local time is the clock less the time spent frozen. Held from 100 to 400, the layer loses 300,
// so 402.5 reads 102.5 and 500 reads 200. The repeated calls must change nothing: a second freeze
// at 300 that moved the hold would show as a jump there.
TEST(LayerTime, FreezingHoldsAndResumingContinuesWithoutAJump) {
    LayerTime layer;
    EXPECT_DOUBLE_EQ(layer.local(100), 100);
    layer.setFrozen(true, 100);
    EXPECT_DOUBLE_EQ(layer.local(250), 100) << "stands still while frozen";
    layer.setFrozen(true, 300); // already frozen: nothing moves
    EXPECT_DOUBLE_EQ(layer.local(300), 100);
    layer.setFrozen(false, 400);
    EXPECT_DOUBLE_EQ(layer.local(400), 100) << "resumes where it stood";
    EXPECT_DOUBLE_EQ(layer.local(402.5), 102.5);
    layer.setFrozen(false, 500); // already running
    EXPECT_DOUBLE_EQ(layer.local(500), 200);
}

TEST(AnimationClock, TicksOnlyWhileSomethingPlaysAndNotWhilePinned) {
    ManualClock wall(QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC));
    ManualScheduler scheduler(wall);
    AnimationClock clock(wall, scheduler);
    QSignalSpy ticks(&clock, &AnimationClock::ticked);
    EXPECT_DOUBLE_EQ(clock.time(), 60) << "seconds since 1 January 2001";

    // Advancing the scheduler also moves the wall clock it was built on, so one second takes the
    // time from 60 to 61 even with no subscriber.
    scheduler.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(ticks.count(), 0) << "no subscriber, no frames";
    EXPECT_DOUBLE_EQ(clock.time(), 61);

    // Only the addresses are used, to tell two subscribers apart.
    int viewA = 0, viewB = 0;
    clock.subscribe(&viewA);
    clock.subscribe(&viewB);
    scheduler.advance(std::chrono::milliseconds(AnimationClock::kFrameMs * 3));
    EXPECT_EQ(ticks.count(), 3) << "30 frames a second, whatever the number of views";
    clock.unsubscribe(&viewA);
    EXPECT_TRUE(clock.isTicking());

    clock.pin(1000);
    // viewB is still subscribed, so it is the pin that holds the count at 0.
    ticks.clear();
    scheduler.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_DOUBLE_EQ(clock.time(), 1000) << "a pinned clock stands at its time";

    clock.unpin();
    scheduler.advance(std::chrono::milliseconds(AnimationClock::kFrameMs));
    // The 500 ms spent pinned are not made up: one frame of 33 ms after 1000 gives 1000.033.
    EXPECT_NEAR(clock.time(), 1000.033, 1e-9) << "live again, from the pinned moment";
    clock.unsubscribe(&viewB);
    EXPECT_FALSE(clock.isTicking());
}

TEST(EaseInEaseOut, IsTheStandardCurve) {
    EXPECT_DOUBLE_EQ(easeInEaseOut(0), 0);
    EXPECT_DOUBLE_EQ(easeInEaseOut(1), 1);
    EXPECT_NEAR(easeInEaseOut(0.5), 0.5, 1e-9);
    // Values of the cubic Bézier (0.42, 0, 0.58, 1).
    EXPECT_NEAR(easeInEaseOut(0.25), 0.1291, 1e-3);
    EXPECT_NEAR(easeInEaseOut(0.75), 0.8709, 1e-3);
}

struct BarCase {
    int index;
    double seconds;
    double height;
};

TEST(BarHeight, RisesAndFallsBetweenThreeAndThirteenAtEachBarsOwnPace) {
    // Half a cycle in seconds, from lowest to highest: π/4 ≈ 0.785 for bar 0, π/10.3 ≈ 0.305 for
    // bar 3.
    const auto period = [](int i) {
        return kPi / (4 + 2.1 * i);
    };
    // A lead of 1.3 rad per bar, turned into seconds by the bar's own rate: 2.6 / 8.2 ≈ 0.317 for
    // bar 2.
    const auto offset = [](int i) {
        return 1.3 * i / (4 + 2.1 * i);
    };
    const BarCase cases[] = {
        {0, 0, 3},
        {0, period(0) / 2, 8},
        {0, period(0), 13},
        {0, period(0) * 1.5, 8},
        {0, period(0) * 2, 3},
        // Bar 2 starts part way through its curve: at −offset it is at its lowest.
        {2, -offset(2), 3},
        {2, period(2) - offset(2), 13},
        {3, 2 * period(3) * 7 - offset(3), 3},
    };
    for (const BarCase& c : cases)
        EXPECT_NEAR(barHeight(c.index, c.seconds), c.height, 1e-6)
            << "bar " << c.index << " at " << c.seconds;
    EXPECT_NEAR(period(0), 0.785, 1e-3);
    EXPECT_NEAR(period(3), 0.305, 1e-3);
    for (double t = 0; t < 5; t += 0.0137) {
        for (int i = 0; i < kBarCount; ++i) {
            const double h = barHeight(i, t);
            ASSERT_GE(h, kBarMinH - 1e-9);
            ASSERT_LE(h, kBarMaxH + 1e-9);
        }
    }
    EXPECT_NE(barHeight(0, 0.2), barHeight(1, 0.2)) << "the bars move apart";
}

TEST(TimelineViews, AreFunctionsOfTheClock) {
    const QList<QPointF> wave = wavePoints(30, 14, kPi / 6);
    ASSERT_EQ(wave.size(), 16) << "x = 0, 2, …, 30";
    EXPECT_DOUBLE_EQ(wave.front().x(), 0);
    EXPECT_DOUBLE_EQ(wave.back().x(), 30);
    EXPECT_NEAR(wave.front().y(), 7 + 0.34 * 14, 1e-9) << "3t = π/2: the crest at x = 0";
    EXPECT_NEAR(wavePoints(30, 14, 0)[15].y(), 7, 1e-9) << "two full periods across";
    // Points stand 2 apart from x = 0: a width of 31 holds 15 whole steps, so 16 points, the last
    // at 30.
    EXPECT_EQ(wavePoints(31, 14, 0).size(), 16) << "the last point may fall short of w";
    EXPECT_TRUE(wavePoints(0, 14, 0).isEmpty());

    // Both values fit 1 + 0.22 sin 6t: π/12 gives sin π/2, π/4 gives sin 3π/2.
    EXPECT_NEAR(circleScale(kPi / 12), 1.22, 1e-12);
    EXPECT_NEAR(circleScale(kPi / 4), 0.78, 1e-12);
    EXPECT_NEAR(dotOffset(0, kPi / 12), 4, 1e-12);
    EXPECT_NEAR(dotOffset(1, 0), 4 * std::sin(1.1), 1e-12) << "1.1 rad between neighbours";
}

TEST(VisualizerColors, NormaliseForEachShading) {
    const QColor red(Qt::red), blue(Qt::blue), white(Qt::white);
    // A gradient gets at least two colours, so an empty list and a single colour are both filled
    // up to a pair.
    EXPECT_EQ(barGradient({}), (QList<QColor>{white, white}));
    EXPECT_EQ(barGradient({red}), (QList<QColor>{red, red})) << "one colour: solid bars";
    EXPECT_EQ(barGradient({red, blue, red}), (QList<QColor>{red, blue, red}));
    EXPECT_EQ(firstOrWhite({}), white);
    EXPECT_EQ(firstOrWhite({blue, red}), blue);

    // The string that names no colour and the invalid variant are dropped, not replaced by a
    // default; the rest keep their order.
    const QList<QColor> parsed =
        toColors({QVariant::fromValue(QColor(10, 20, 30)), QStringLiteral("#80ff0000"),
                  QStringLiteral("not a colour"), QVariant()});
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(parsed[0], QColor(10, 20, 30));
    EXPECT_EQ(parsed[1].alpha(), 0x80);
}

} // namespace
} // namespace nimbrel
