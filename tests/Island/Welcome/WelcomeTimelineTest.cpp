// The handwriting's timeline: the timing curves, where head and tail are at key moments of
// the 8.1 s cycle, and the one "written" that reveals the start button.
#include "app/Island/Welcome/WelcomeTimeline.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <ostream>

namespace nimbrel {
namespace {

TEST(TimingCurve, SolvesForTimeThenGivesProgress) {
    struct Case {
        TimingCurve curve;
        double x, y;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, 0.3, 0.3},            // linear
        {{0.25, 0.1, 0.25, 1}, 0.5, 0.8024}, // CSS "ease"
        {{0.42, 0, 0.58, 1}, 0.5, 0.5},      // symmetric ease-in-out
        {{0.42, 0, 1, 1}, 0.25, 0.0935},     // CSS "ease-in"
        {{0.409, 0.273, 0.588, 1.0}, 0, 0},
        {{0.409, 0.273, 0.588, 1.0}, 1, 1},
        {{0.414, 0, 0.667, 1.0}, -1, 0}, // clamped outside [0, 1]
        {{0.414, 0, 0.667, 1.0}, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.at(c.x), c.y, 5e-4)
            << "(" << c.curve.x1 << ", " << c.curve.y1 << ", " << c.curve.x2 << ", " << c.curve.y2
            << ") at " << c.x;
}

TEST(TimingCurve, IsMonotonicAlongTheWriteAndEraseCurves) {
    for (const TimingCurve& curve : {WelcomeTimeline::kWriteCurve, WelcomeTimeline::kEraseCurve}) {
        double previous = 0;
        for (int i = 1; i <= 1000; ++i) {
            const double y = curve.at(i / 1000.0);
            ASSERT_GE(y, previous - 1e-12) << "at " << i / 1000.0;
            previous = y;
        }
        EXPECT_DOUBLE_EQ(previous, 1);
    }
}

struct Moment {
    double seconds;
    double head, tail;
    bool written;
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << "t = " << m.seconds;
}

class WelcomeCycle : public ::testing::TestWithParam<Moment> {};

TEST_P(WelcomeCycle, HeadAndTailAtKeyMoments) {
    const Moment& m = GetParam();
    const WelcomeTimeline::Stroke s = WelcomeTimeline::at(m.seconds);
    EXPECT_NEAR(s.head, m.head, 1e-6);
    EXPECT_NEAR(s.tail, m.tail, 1e-6);
    EXPECT_EQ(s.written, m.written);
}

const double kWriteAt1_5 = WelcomeTimeline::kWriteCurve.at(1.5 / 3.07);
const double kEraseAt1_3 = WelcomeTimeline::kEraseCurve.at((6.0 - 4.7) / 2.97);
const double kWriteAt0_1 = WelcomeTimeline::kWriteCurve.at(0.1 / 3.07);

INSTANTIATE_TEST_SUITE_P(
    Times, WelcomeCycle,
    ::testing::Values(Moment{0, 0, 0, false}, Moment{1.5, kWriteAt1_5, 0, false}, // writing
                      Moment{3.07, 1, 0, false},         // the stroke is complete …
                      Moment{3.1, 1, 0, true},           // … and the wait is over
                      Moment{4.7, 1, 0, true},           // end of the hold: erase starts
                      Moment{6.0, 1, kEraseAt1_3, true}, // erasing from the start
                      Moment{7.67, 1, 1, true},          // erased
                      Moment{8.0, 1, 1, true},           // nothing visible
                      Moment{8.1, 0, 0, true},           // both back to 0: second pass
                      Moment{8.2, kWriteAt0_1, 0, true}, // rewriting
                      Moment{16.2, 0, 0, true},          // third pass begins
                      Moment{-1, 0, 0, false}),
    [](const auto& info) { return "At" + std::to_string(info.index); });

TEST(WelcomeCycle, CurvesAreWhatTheyLookLike) {
    // 1.5 s into the 3.07 s write: the slow start is behind, well over half written.
    EXPECT_GT(kWriteAt1_5, 0.5);
    EXPECT_LT(kWriteAt1_5, 0.8);
    EXPECT_GT(kEraseAt1_3, 0.3);
    EXPECT_LT(kEraseAt1_3, 0.6);
}

TEST(WelcomeScriptClock, AnnouncesTheWrittenWordOnceUntilRestarted) {
    WelcomeScriptClock clock;
    QSignalSpy written(&clock, &WelcomeScriptClock::written);
    QSignalSpy stroke(&clock, &WelcomeScriptClock::strokeChanged);

    for (double t = 0; t < 30; t += 0.05)
        clock.setTime(t);
    EXPECT_EQ(written.count(), 1);
    EXPECT_TRUE(clock.hasWritten());
    EXPECT_GT(stroke.count(), 100);

    // Jumping straight past the moment counts too; so does a time that wraps back to 0.
    clock.restart();
    EXPECT_FALSE(clock.hasWritten());
    EXPECT_EQ(clock.head(), 0);
    EXPECT_EQ(clock.tail(), 0);
    clock.setTime(3.09);
    EXPECT_EQ(written.count(), 1);
    clock.setTime(3.1);
    EXPECT_EQ(written.count(), 2);
    EXPECT_EQ(clock.head(), 1);
    clock.setTime(0);
    clock.setTime(5);
    EXPECT_EQ(written.count(), 2) << "once per pass through restart()";
}

} // namespace
} // namespace nimbrel
