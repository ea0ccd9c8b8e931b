// The sliders' arithmetic: the band slider's dead zone and limits, the horizontal slider's
// step rounding and middle snap, and the read-outs.
#include "app/Equalizer/Views/EqSliderMath.h"
#include "app/Localization/CurrentLanguage.h"

#include <gtest/gtest.h>

#include <optional>

namespace nimbrel {
namespace {

using namespace EqSliderMath;

// The band slider as the panel draws it: a 150-point track, a 24-point thumb, ±12 dB.
constexpr double kTrackH = 150;
constexpr double kThumbH = 24;
constexpr double kRange = 12;

// Where a drag must land for `gain` on that track.
double yFor(double gain) {
    return kTrackH / 2 - gain / kRange * (kTrackH / 2 - kThumbH / 2);
}

TEST(BandSliderMath, DeadZoneAroundZeroAndLimitsAtTheEnds) {
    struct Case {
        double y;
        double expected;
    } const cases[] = {
        {yFor(0), 0},        {yFor(0.49), 0},    {yFor(-0.49), 0},
        {yFor(0.5), 0.5},    {yFor(-0.5), -0.5}, {yFor(6), 6},
        {yFor(-6), -6},      {yFor(12), 12},     {-40, 12}, // above the travel
        {kTrackH + 40, -12},                                // below it
    };
    for (const Case& c : cases)
        EXPECT_NEAR(bandValueAt(c.y, kTrackH, kThumbH, kRange), c.expected, 1e-9) << "y " << c.y;
}

TEST(BandSliderMath, ThumbLiftReachesTheTravelsEnds) {
    EXPECT_DOUBLE_EQ(bandThumbLift(12, kRange, kTrackH, kThumbH), 63);
    EXPECT_DOUBLE_EQ(bandThumbLift(-12, kRange, kTrackH, kThumbH), -63);
    EXPECT_DOUBLE_EQ(bandThumbLift(0, kRange, kTrackH, kThumbH), 0);
}

struct HCase {
    const char* slider;
    double lower, upper;
    std::optional<double> step;
    double dragged; // the value under the pointer before rounding and snapping
    double expected;
};

// The x of the pointer that lies over `value` on a 130-point slider with an 11-point knob.
double xFor(const HCase& c, double width, double knob) {
    return knob / 2 + (c.dragged - c.lower) / (c.upper - c.lower) * (width - knob);
}

TEST(HSliderMath, StepsThenSnapsToTheMiddle) {
    const std::optional<double> none;
    const HCase cases[] = {
        // Preamp −12 … 12 in 0.5 dB steps: the snap window is 0.72 dB.
        {"preamp", -12, 12, 0.5, 0.5, 0},
        {"preamp", -12, 12, 0.5, -0.5, 0},
        {"preamp", -12, 12, 0.5, 1.0, 1.0},
        {"preamp", -12, 12, 0.5, -1.0, -1.0},
        {"preamp", -12, 12, 0.5, 3.3, 3.5},
        {"preamp", -12, 12, 0.5, 3.2, 3.0},
        {"preamp", -12, 12, 0.5, 20, 12}, // past the end
        // Stereo width 0 … 2 in 0.05 steps: window 0.06.
        {"width", 0, 2, 0.05, 0.95, 1.0},
        {"width", 0, 2, 0.05, 1.05, 1.0},
        {"width", 0, 2, 0.05, 0.90, 0.90},
        {"width", 0, 2, 0.05, 1.10, 1.10},
        {"width", 0, 2, 0.05, -1, 0},
        // App volume 0 … 2, continuous.
        {"volume", 0, 2, none, 0.941, 1.0},
        {"volume", 0, 2, none, 1.059, 1.0},
        {"volume", 0, 2, none, 0.93, 0.93},
        {"volume", 0, 2, none, 1.5, 1.5},
        // Balance −1 … 1, continuous.
        {"balance", -1, 1, none, 0.05, 0},
        {"balance", -1, 1, none, 0.07, 0.07},
    };
    for (const HCase& c : cases) {
        const double v = hValueAt(xFor(c, 130, 11), 130, 11, c.lower, c.upper, c.step);
        EXPECT_NEAR(v, c.expected, 1e-9) << c.slider << " dragged to " << c.dragged;
    }
}

TEST(HSliderMath, KnobFollowsTheValueEvenOutsideTheRange) {
    EXPECT_DOUBLE_EQ(hKnobX(-12, -12, 12, 130, 11), 0);
    EXPECT_DOUBLE_EQ(hKnobX(12, -12, 12, 130, 11), 119);
    EXPECT_DOUBLE_EQ(hKnobX(3, 0, 2, 150, 11), 208.5);
    EXPECT_DOUBLE_EQ(hMiddle(-1, 1), 0);
    EXPECT_DOUBLE_EQ(hMiddle(0, 2), 1);
}

TEST(EqReadouts, DecibelsAndPercent) {
    setCurrentAppLang(AppLang::en);
    struct Case {
        double value;
        const char* db;
        const char* percent;
    } const cases[] = {
        {0, "+0.0dB", "0%"},      {-12, "-12.0dB", "-1200%"}, {-3.5, "-3.5dB", "-350%"},
        {0.125, "+0.1dB", "13%"}, {1.234, "+1.2dB", "123%"},  {2, "+2.0dB", "200%"},
        {1, "+1.0dB", "100%"},    {0.005, "+0.0dB", "1%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatDb(c.value), QLatin1String(c.db)) << c.value;
        EXPECT_EQ(formatPercent(c.value), QLatin1String(c.percent)) << c.value;
    }
    // The decimal mark is the interface language's.
    setCurrentAppLang(AppLang::de);
    EXPECT_EQ(formatDb(-3.5), QStringLiteral("-3,5dB"));
    EXPECT_EQ(formatDb(-0.04), QStringLiteral("+0,0dB"));
    setCurrentAppLang(AppLang::vi);
    EXPECT_FALSE(bandValueBright(0));
    EXPECT_FALSE(bandValueBright(0.4));
    EXPECT_TRUE(bandValueBright(0.5));
    EXPECT_TRUE(bandValueBright(-3.5));
}

} // namespace
} // namespace nimbrel
