// The scrolling title's rules: when it scrolls, how far and how long, when a scroll
// (re)starts, and how the colour list becomes the text's fill.
#include "app/Drawing/MarqueeText.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QLinearGradient>
#include <QSignalSpy>
#include <QStringList>

#include <cmath>
#include <memory>
#include <ostream>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

// Two widths in points go in and the last three fields are expected. The distance is zero or
// negative because the text moves left, and the duration is in seconds. GoogleTest uses the name
// as a test suffix, so it must be unique and free of spaces.
struct MetricsCase {
    const char* name;
    double textWidth;
    double availableWidth;
    bool overflows;
    double scrollDistance;
    double runDuration;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const MetricsCase& c, std::ostream* os) {
    *os << c.name;
}

class MarqueeMetricsTable : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(MarqueeMetricsTable, ScrollsOnlyPastOnePointOfOverflow) {
    const MetricsCase& c = GetParam();
    const MarqueeMetrics m = marqueeMetrics(c.textWidth, c.availableWidth);
    EXPECT_EQ(m.overflows, c.overflows);
    EXPECT_DOUBLE_EQ(m.scrollDistance, c.scrollDistance);
    EXPECT_DOUBLE_EQ(m.runDuration, c.runDuration);
}

// The point of allowance only decides whether to scroll: 201.5 in 200 travels the full 1.5, not
// 0.5. The duration comes from the whole text width at 35 points a second, not from the distance,
// so 350 takes 10 s although it moves 150. It is filled in even for text that stays still: 100 /
// 35 is about 2.9 and rises to the floor of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarqueeMetricsTable,
    ::testing::Values(MetricsCase{"OnePointWiderStays", 201, 200, false, 0, 201 / 35.0},
                      MetricsCase{"OneAndAHalfWiderScrolls", 201.5, 200, true, -1.5, 201.5 / 35.0},
                      // 150 points in 10 s each way.
                      MetricsCase{"LongTitle", 350, 200, true, -150, 10},
                      // 60 / 35 is under the 3 s floor.
                      MetricsCase{"ShortRunTakesThreeSeconds", 60, 50, true, -10, 3},
                      MetricsCase{"Fits", 100, 200, false, 0, 3},
                      // Before layout gives a width, any text overflows.
                      MetricsCase{"NoWidthYet", 70, 0, true, -70, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A size in pixels keeps the measurements independent of the screen's DPI.
QFont pixelFont(int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

TEST(MarqueeModel, MeasuresTheTextInItsFont) {
    ManualClock clock;
    ManualScheduler scheduler(clock);
    MarqueeModel model(scheduler);
    model.setText(QStringLiteral("Bohemian Rhapsody (Remastered 2011)"));
    model.setFont(pixelFont(13));
    const qreal small = model.textWidth();
    // Guards the checks below, which subtract from this width and would mean little for an empty
    // measurement.
    ASSERT_GT(small, 50);
    EXPECT_EQ(model.lineHeight(), 16);

    // The one-point allowance measured against the real text.
    model.setAvailableWidth(small - 1);
    EXPECT_FALSE(model.overflows());
    model.setAvailableWidth(small - 1.5);
    EXPECT_TRUE(model.overflows());
    // Once the text overflows, the distance is the whole excess, with the allowance not taken off.
    EXPECT_DOUBLE_EQ(model.scrollDistance(), -1.5);

    model.setFont(pixelFont(26));
    // Twice the pixel size need not give exactly twice the width, since glyph advances can be
    // rounded, hence the looser factor. The frame keeps its earlier width, so the larger text must
    // overflow.
    EXPECT_GT(model.textWidth(), 1.8 * small);
    EXPECT_TRUE(model.overflows());
    EXPECT_EQ(model.lineHeight(), 29);
    // The model gives whole milliseconds where the metrics give seconds: a text of 350 points
    // would take 10000.
    EXPECT_EQ(model.runDurationMs(), qRound(model.textWidth() / 35 * 1000));

    // A size in points counts as that many logical pixels for the frame.
    QFont points;
    points.setPointSizeF(11.5);
    model.setFont(points);
    // The frame is 3 higher than the font size in each case checked here: 13 gives 16, 26 gives 29
    // and 11.5 gives 14.5.
    EXPECT_DOUBLE_EQ(model.lineHeight(), 14.5);
}

// Each member is built on the ones above it, so their order matters: the model goes first on
// destruction, while its scheduler and clock still exist. The pointer lets a test destroy the
// model early.
class MarqueeRestart : public ::testing::Test {
protected:
    // Font and width are set but no text and no appearance, so nothing scrolls until a test asks
    // for it.
    MarqueeRestart() {
        model->setFont(pixelFont(13));
        model->setAvailableWidth(60);
    }

    // The shared opening overflows the 60-point frame by far, and the tag makes one text differ
    // from the next so that setting it is a real change.
    static QString longText(const char* tag) {
        return QStringLiteral("A title far too long for sixty pixels, ") + QLatin1String(tag);
    }

    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::unique_ptr<MarqueeModel> model = std::make_unique<MarqueeModel>(scheduler, clock);
};

// The elapsed time is in seconds since the leg began, not since the whole scroll did. The pixel
// ratio is device pixels per point, and the expected offset is in points.
struct OffsetCase {
    const char* name;
    MarqueeLeg leg;
    double elapsed;
    double pixelRatio;
    double offset;
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << c.name;
}

class MarqueeOffsetTable : public ::testing::TestWithParam<OffsetCase> {};

// A 350-point title in a 200-point frame: 150 points in 10 s each way.
TEST_P(MarqueeOffsetTable, MovesOnWholeDevicePixels) {
    const OffsetCase& c = GetParam();
    EXPECT_DOUBLE_EQ(marqueeOffset(marqueeMetrics(350, 200), c.leg, c.elapsed, c.pixelRatio),
                     c.offset);
}

// The speed is 15 points a second. After 1.01 s the text is at -15.15, which rounds to -15 at 1x;
// at 2x that is -30.3 device pixels, rounded to -30, again -15 points. A quarter of the way back
// is -112.5, which rounds away from zero to -113. Past the run's 10 s the offset is held at -150.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarqueeOffsetTable,
    ::testing::Values(OffsetCase{"PauseAtStart", MarqueeLeg::pauseAtStart, 0.5, 1, 0},
                      OffsetCase{"ForwardHalfway", MarqueeLeg::forward, 5, 1, -75},
                      OffsetCase{"ForwardRoundsToAPixel", MarqueeLeg::forward, 1.01, 1, -15},
                      OffsetCase{"ForwardRoundsToHalfPointsAt2x", MarqueeLeg::forward, 1.01, 2,
                                 -15.0},
                      OffsetCase{"ForwardHalfPointAt2x", MarqueeLeg::forward, 1.0 / 30, 2, -0.5},
                      OffsetCase{"ForwardNeverPastTheEnd", MarqueeLeg::forward, 12, 1, -150},
                      OffsetCase{"PauseAtEnd", MarqueeLeg::pauseAtEnd, 0.2, 1, -150},
                      OffsetCase{"BackQuarter", MarqueeLeg::back, 2.5, 1, -113},
                      OffsetCase{"BackHome", MarqueeLeg::back, 10, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarqueeStepInterval, OncePerDevicePixelWithinTenToThirtyTimesASecond) {
    EXPECT_EQ(marqueeStepInterval(marqueeMetrics(350, 200), 1), 67ms); // 150 px in 10 s
    // Twice the device pixels over the same 10 s: 300 steps, about 33.3 ms each.
    EXPECT_EQ(marqueeStepInterval(marqueeMetrics(350, 200), 2), 33ms);
    // 1800 points at 2x are 3600 pixels in about 57 s, or 16 ms each, so the lower limit of 33 ms
    // applies.
    EXPECT_EQ(marqueeStepInterval(marqueeMetrics(2000, 200), 2), 33ms) << "the animation beat";
    // Two pixels over the 3 s floor would be 1500 ms a step, so the upper limit of 100 ms applies.
    EXPECT_EQ(marqueeStepInterval(marqueeMetrics(60, 58), 1), 100ms) << "at least 10/s";
}

TEST_F(MarqueeRestart, AppearingStartsTheScrollOnlyWhenTheTextOverflows) {
    model->setText(QStringLiteral("Hi"));
    model->appear();
    EXPECT_FALSE(model->animate());

    model->setText(longText("one"));
    // The marquee has already appeared, so a new text starts the scroll through the scheduler,
    // which has to run before the check.
    scheduler.runDue();
    ASSERT_TRUE(model->animate());
    EXPECT_TRUE(model->scrolling());
}

// The scroll is stepped by the model: still through each pause, one pixel a step through
// each run, and back at rest when the text changes.
TEST_F(MarqueeRestart, ScrollPausesRunsAndReturns) {
    model->setText(longText("one"));
    model->appear();
    ASSERT_TRUE(model->scrolling());
    // Distance and duration depend on the font of the machine, so the timings below are built from
    // the model's own values.
    const double distance = model->scrollDistance();
    const auto run = std::chrono::milliseconds(model->runDurationMs());
    ASSERT_LT(distance, -20);
    QSignalSpy moved(model.get(), &MarqueeModel::scrollOffsetChanged);

    // The pause at the start lasts 900 ms: one millisecond short of it nothing has moved, and the
    // next one begins the run.
    scheduler.advance(899ms);
    EXPECT_EQ(model->leg(), MarqueeLeg::pauseAtStart);
    EXPECT_EQ(moved.size(), 0) << "still through the pause";
    scheduler.advance(1ms);
    EXPECT_EQ(model->leg(), MarqueeLeg::forward);

    scheduler.advance(run / 2);
    // The offset moves in whole-pixel steps, so it may be up to a pixel away from the exact half.
    EXPECT_NEAR(model->scrollOffset(), distance / 2, 1);
    EXPECT_EQ(model->scrollOffset(), std::round(model->scrollOffset())) << "whole pixels";
    // The extra 100 ms carries the time safely into the pause at the end, even if halving the run
    // lost a millisecond.
    scheduler.advance(run / 2 + 100ms);
    EXPECT_EQ(model->leg(), MarqueeLeg::pauseAtEnd);
    EXPECT_DOUBLE_EQ(model->scrollOffset(), std::round(distance));
    // One change per pixel of travel, none while paused at the end.
    EXPECT_LE(moved.size(), std::abs(distance) + 1);
    const auto atEnd = moved.size();
    scheduler.advance(800ms);
    EXPECT_EQ(moved.size(), atEnd);

    // The two spare 100 ms steps cover the end of the pause and the arrival, so the check does not
    // hang on the exact step at which the text gets home.
    scheduler.advance(100ms + run + 100ms);
    EXPECT_EQ(model->leg(), MarqueeLeg::pauseAtStart);
    EXPECT_EQ(model->scrollOffset(), 0);

    // A new text is back at its start at once, and paused there before it runs again.
    scheduler.advance(900ms + run / 2);
    // The text must be well away from its start here, or the return to zero below would prove
    // nothing.
    ASSERT_LT(model->scrollOffset(), -5);
    model->setText(longText("two"));
    EXPECT_EQ(model->scrollOffset(), 0);
    scheduler.runDue();
    ASSERT_TRUE(model->scrolling());
    EXPECT_EQ(model->leg(), MarqueeLeg::pauseAtStart);

    // Hidden, it rests and nothing stays scheduled for it.
    model->setShown(false);
    EXPECT_EQ(model->scrollOffset(), 0);
    const auto hidden = moved.size();
    // Far longer than the 900 ms pause, so a step still scheduled would have moved the text by
    // now.
    scheduler.advance(30s);
    EXPECT_EQ(moved.size(), hidden);
}

TEST_F(MarqueeRestart, NewTextStopsAtOnceAndStartsAgainOnTheNextTurn) {
    model->setText(longText("one"));
    model->appear();
    ASSERT_TRUE(model->scrolling());

    // Attached after the first start, so only the stop and the restart are counted.
    QSignalSpy scrolling(model.get(), &MarqueeModel::scrollingChanged);
    model->setText(longText("two"));
    // Both flags drop inside the setter, before the scheduler runs; only the restart waits for the
    // next turn.
    EXPECT_FALSE(model->animate());
    EXPECT_FALSE(model->scrolling());
    scheduler.runDue();
    EXPECT_TRUE(model->animate());
    EXPECT_TRUE(model->scrolling());
    // Off then on: the view's animation stops and starts again from its beginning.
    EXPECT_EQ(scrolling.count(), 2);

    // A new text that fits stays still.
    model->setText(QStringLiteral("Hi"));
    // Gives a queued restart its chance to run; without this the check would only see the
    // immediate stop.
    scheduler.runDue();
    EXPECT_FALSE(model->animate());
}

TEST_F(MarqueeRestart, TextsSetBeforeAppearingWaitForTheAppearance) {
    model->setText(longText("one"));
    model->setText(longText("two"));
    // Before the appearance a text change queues no restart. The appearance then starts the scroll
    // directly, with no turn of the scheduler needed.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_FALSE(model->animate());
    model->appear();
    EXPECT_TRUE(model->animate());
}

TEST_F(MarqueeRestart, PendingRestartDiesWithTheModel) {
    model->setText(longText("one"));
    model->appear();
    model->setText(longText("two"));
    // Exactly one task is pending, the restart, so the scroll that the new text stopped has left
    // no step of its own behind.
    ASSERT_EQ(scheduler.pendingCount(), 1u);
    model.reset();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(1s); // nothing left to call into the destroyed model
}

TEST_F(MarqueeRestart, HiddenMarqueeDoesNotScrollAndRestartsWhenShownAgain) {
    model->setText(longText("one"));
    model->appear();
    QSignalSpy scrolling(model.get(), &MarqueeModel::scrollingChanged);
    model->setShown(false);
    EXPECT_FALSE(model->scrolling());
    // Showing it again starts the scroll at once, unlike a new text, which waits for a turn.
    model->setShown(true);
    EXPECT_TRUE(model->scrolling());
    EXPECT_EQ(scrolling.count(), 2);

    // Widening the frame until the text fits stops the scroll without a new appearance.
    model->setAvailableWidth(2000);
    EXPECT_FALSE(model->scrolling());
}

// The colours arrive as a QVariant because a list, a string list or a single colour are all
// accepted. The expected list holds what is left after conversion, in order.
struct FillCase {
    const char* name;
    QVariant colors;
    MarqueeFill::Kind kind;
    QList<QColor> expected;
    int warnings = 0; // one per entry left out
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class MarqueeFillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(MarqueeFillTable, ColourListBecomesTheFill) {
    const FillCase& c = GetParam();
    // The capture must exist before the conversion, because the warnings are logged while the list
    // is read.
    test::LogCapture log({QStringLiteral("nimbrel.drawing")});
    const MarqueeFill fill = marqueeFill(c.colors);
    EXPECT_EQ(fill.kind, c.kind);
    EXPECT_EQ(fill.colors, c.expected);
    EXPECT_EQ(log.count(QStringLiteral("Marquee: colour ignored")), c.warnings);

    // White is the fallback and shows only when the list gave no colour. The 120 is the text
    // width, which sets where a gradient ends.
    const QBrush brush = fill.brush(Qt::white, 120);
    switch (c.kind) {
    case MarqueeFill::Kind::Default:
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
        EXPECT_EQ(brush.color(), QColor(Qt::white));
        break;
    case MarqueeFill::Kind::Plain:
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
        EXPECT_EQ(brush.color(), c.expected.front());
        break;
    case MarqueeFill::Kind::Gradient: {
        // The cast below is valid only for a linear gradient, so a different style has to end the
        // test here.
        ASSERT_EQ(brush.style(), Qt::LinearGradientPattern);
        const auto* gradient = static_cast<const QLinearGradient*>(brush.gradient());
        // Leading to trailing across the text.
        EXPECT_EQ(gradient->start(), QPointF(0, 0));
        EXPECT_EQ(gradient->finalStop(), QPointF(120, 0));
        const QGradientStops stops = gradient->stops();
        ASSERT_EQ(stops.size(), c.expected.size());
        for (qsizetype i = 0; i < stops.size(); ++i) {
            // Stops are spread evenly, so three colours sit at 0, 0.5 and 1. The division needs at
            // least two colours, which every gradient case has.
            EXPECT_DOUBLE_EQ(stops[i].first, double(i) / double(stops.size() - 1));
            EXPECT_EQ(stops[i].second, c.expected[i]);
        }
        break;
    }
    }
}

const QColor kRed(255, 0, 0);
// The colour named "green" is (0, 128, 0), not the brighter Qt::green, and the string list below
// relies on it.
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);

// The number of valid colours picks the kind: none gives the default, one a plain fill, two or
// more a gradient. In the last case two of three entries are dropped, each with a warning, so the
// list becomes plain red.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarqueeFillTable,
    ::testing::Values(
        FillCase{"None", QVariant(), MarqueeFill::Kind::Default, {}},
        FillCase{"Empty", QVariantList{}, MarqueeFill::Kind::Default, {}},
        FillCase{"OneIsPlainNotGradient", QVariantList{kRed}, MarqueeFill::Kind::Plain, {kRed}},
        FillCase{"SingleColourValue", QVariant(kGreen), MarqueeFill::Kind::Plain, {kGreen}},
        FillCase{"Two",
                 QVariantList{kRed, QStringLiteral("blue")},
                 MarqueeFill::Kind::Gradient,
                 {kRed, kBlue}},
        FillCase{"Three",
                 QStringList{"red", "green", "#0000ff"},
                 MarqueeFill::Kind::Gradient,
                 {kRed, kGreen, kBlue}},
        // What is not a colour is dropped; one colour remains.
        FillCase{"NonColourDropped",
                 QVariantList{QStringLiteral("not a colour"), 7, kRed},
                 MarqueeFill::Kind::Plain,
                 {kRed},
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nimbrel
