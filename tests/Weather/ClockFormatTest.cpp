// The clocks' texts (always the Vietnamese way), colours and the analog face's geometry.
#include "app/Weather/Clock/ClockFormat.h"
#include "app/Weather/WeatherData.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <numbers>

namespace nimbrel {
namespace {

namespace C = ClockFormat;

// Pins what the clocks show for fixed moments and settings, from text patterns and colour choices
// to the painted dial. The functions under test take everything as arguments, so the time, the
// colours and the switches are passed in by each case and no clock is read. The three moments
// cover an hour past noon, a single-digit morning hour and the hour after midnight, where 12 and
// 24 hour texts differ. The last test paints a dial and probes single pixels, relying on the
// angles checked just before it.
const QDateTime kAfternoon(QDate(2026, 3, 10), QTime(13, 5, 9)); // a Tuesday
const QDateTime kMorning(QDate(2026, 3, 10), QTime(9, 5, 9));
const QDateTime kMidnight(QDate(2026, 3, 10), QTime(0, 7, 0));

TEST(ClockFormat, DigitalAndCompactTimes) {
    struct Case {
        QDateTime at;
        bool h24;
        bool seconds;
        const char* digital;
        const char* mini;
    };
    // The 12 hour texts drop the leading zero and write midnight as 12, while the 24 hour ones pad
    // it to 00. The compact time leaves out the SA or CH marker but keeps the seconds when asked.
    const Case cases[] = {
        {kAfternoon, true, false, "13:05", "13:05"},
        {kAfternoon, true, true, "13:05:09", "13:05:09"},
        {kAfternoon, false, false, "1:05 CH", "1:05"},
        {kAfternoon, false, true, "1:05:09 CH", "1:05:09"},
        {kMorning, false, false, "9:05 SA", "9:05"},
        {kMidnight, false, false, "12:07 SA", "12:07"},
        {kMidnight, true, false, "00:07", "00:07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(C::digitalTime(c.at, c.h24, c.seconds), QString::fromUtf8(c.digital))
            << c.digital;
        EXPECT_EQ(C::miniTime(c.at, c.h24, c.seconds), QString::fromUtf8(c.mini)) << c.mini;
    }
    EXPECT_EQ(C::digitalPattern(false, true), QStringLiteral("h:mm:ss Ap"));
}

TEST(ClockFormat, DateLineInVietnameseWithCapitals) {
    EXPECT_EQ(C::dateLine(kAfternoon), QStringLiteral("Thứ Ba, 10 Thg 3"));
    EXPECT_EQ(C::dateLine(QDateTime(QDate(2026, 3, 15), QTime(8, 0))),
              QStringLiteral("Chủ Nhật, 15 Thg 3"));
}

TEST(ClockFormat, DigitalColoursMusicThenCustomThenTheme) {
    const QColor music(10, 200, 30);
    const QColor custom(200, 10, 30);
    const QColor led = QColor::fromRgbF(0.4f, 1.0f, 0.5f);
    struct Case {
        const char* name;
        DigitalTheme theme;
        std::optional<QColor> sync;
        std::optional<QColor> custom;
        QColor text;
        std::optional<QColor> glow;
    };
    // The second case passes both colours and so settles their order: music wins over custom. A
    // theme without a glow, such as serif, stays without one even when a colour is given, while
    // neon's own glow differs from its text colour.
    const Case cases[] = {
        {"classic plain", DigitalTheme::classic, {}, {}, Qt::white, {}},
        {"led, music colour on both", DigitalTheme::led, music, custom, music, music},
        {"led without colours", DigitalTheme::led, {}, {}, led, led},
        {"serif custom, no glow", DigitalTheme::serif, {}, custom, custom, {}},
        {"neon custom glows", DigitalTheme::neon, {}, custom, custom, custom},
        {"neon theme colours",
         DigitalTheme::neon,
         {},
         {},
         QColor::fromRgbF(1.0f, 0.45f, 0.95f),
         QColor::fromRgbF(1.0f, 0.3f, 0.9f)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(C::textColor(c.theme, c.sync, c.custom), c.text) << c.name;
        EXPECT_EQ(C::glowColor(c.theme, c.sync, c.custom), c.glow) << c.name;
    }
    EXPECT_EQ(C::digitalTheme(DigitalTheme::minimal).weight, QFont::Thin);
    EXPECT_EQ(C::digitalTheme(DigitalTheme::serif).design, C::FontDesign::serif);
}

TEST(ClockFormat, MusicColourOnlyWhileSomethingHasATitle) {
    const QColor artwork(1, 2, 3);
    const QColor demo(9, 8, 7);
    EXPECT_FALSE(C::syncColor(false, true, QStringLiteral("Song"), artwork, demo));
    EXPECT_FALSE(C::syncColor(true, true, QString(), artwork, demo)) << "nothing plays";
    EXPECT_EQ(C::syncColor(true, true, QStringLiteral("Song"), artwork, demo), artwork);
    // With the second argument false an empty title no longer hides the colour, and the demo
    // colour stands in for the artwork's.
    EXPECT_EQ(C::syncColor(true, false, QString(), artwork, demo), demo)
        << "a preview without music follows its demo colour";
}

TEST(AnalogClock, HandsAndThemes) {
    constexpr double pi = std::numbers::pi;
    const C::Hands halfPastTen = C::handAngles(QTime(10, 30));
    // The hour hand moves with the minutes: 10:30 is 10.5 / 12 of a turn, or 315 degrees, not the
    // 300 of a full 10.
    EXPECT_DOUBLE_EQ(halfPastTen.hour, 10.5 / 12 * 2 * pi) << "halfway between 10 and 11";
    EXPECT_DOUBLE_EQ(halfPastTen.minute, pi);
    // Hours wrap at 12, so noon must give 0 and not a full turn, which would look the same but
    // compare unequal.
    for (const QTime t : {QTime(0, 0), QTime(12, 0)})
        EXPECT_DOUBLE_EQ(C::handAngles(t).hour, 0) << "straight up";
    EXPECT_DOUBLE_EQ(C::handAngles(QTime(0, 0, 15)).second, pi / 2);

    const QPointF c(50, 50);
    // Angles start at the top and run clockwise: a quarter turn lands 10 to the right at x 60, and
    // 0 lands 10 above the centre, which is y 40 because y grows downwards.
    EXPECT_NEAR(C::pointAt(c, pi / 2, 10).x(), 60, 1e-9);
    EXPECT_NEAR(C::pointAt(c, 0, 10).y(), 40, 1e-9);

    EXPECT_TRUE(C::analogTheme(AnalogTheme::minimal).ticks.isEmpty());
    EXPECT_EQ(C::analogTheme(AnalogTheme::modern).ticks, (QList<int>{0, 3, 6, 9}));
    EXPECT_EQ(C::analogTheme(AnalogTheme::bold).secondHand, SystemColor::yellow());
    EXPECT_EQ(C::analogTheme(AnalogTheme::classic).secondHand, SystemColor::red());
}

// A tinted face draws its second hand in the tint, even on the bold theme, and a wide
// canvas keeps the dial on its smaller side, centred.
TEST(AnalogClock, PaintsOnTheSmallerSideWithTheTint) {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        C::paintAnalog(p, image.size(), QTime(0, 0, 15), true, AnalogTheme::bold, QColor(Qt::blue));
    }
    // The dial's side is the height of 100, centred in a width of 200, so it covers x 50 to 150
    // and column 45 must stay clear.
    EXPECT_EQ(qAlpha(image.pixel(45, 50)), 0) << "left of the dial";
    EXPECT_GT(qAlpha(image.pixel(100, 1)), 0) << "the ring's top";
    // At 15 seconds past midnight the other two hands point up, so 30 pixels right of the centre
    // only the second hand is met. Little red rules out the bold theme's yellow.
    const QColor hand = image.pixelColor(130, 50); // the second hand at 3 o'clock
    EXPECT_GT(hand.blue(), 200);
    EXPECT_LT(hand.red(), 40);
}

} // namespace
} // namespace nimbrel
