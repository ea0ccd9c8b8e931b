/*
 * Checks the arithmetic behind the glass picture, then the painted picture itself. WaterLevelGlide
 * takes a new progress with its start time in seconds and answers the eased height for a given
 * moment; the tests pass the time in, so none has to wait. The static WaterGlass functions turn a
 * size, level or time into the interior's half width, the strip where rain lands and the wave
 * phases. The last test paints into an image and compares alpha sums.
 */
#include "app/Water/WaterGlass.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(WaterLevelGlide, StandsAtItsFirstProgress) {
    const WaterLevelGlide glide(0.5);
    EXPECT_DOUBLE_EQ(glide.level(0), 0.5);
    EXPECT_DOUBLE_EQ(glide.level(1e9), 0.5);
    EXPECT_FALSE(glide.moving(0));
}

TEST(WaterLevelGlide, EasesOutOverSixTenthsOfASecond) {
    WaterLevelGlide glide(0.2);
    glide.setProgress(0.6, 100);
    EXPECT_DOUBLE_EQ(glide.level(99), 0.2); // before the start
    EXPECT_DOUBLE_EQ(glide.level(100), 0.2);
    // Halfway through, the cubic ease-out has covered 1 - 0.5³ = 0.875 of the way: 0.2 + 0.4 ×
    // 0.875 = 0.55.
    EXPECT_NEAR(glide.level(100.3), 0.55, 1e-12);
    EXPECT_TRUE(glide.moving(100.3));
    EXPECT_DOUBLE_EQ(glide.level(100.6), 0.6);
    EXPECT_DOUBLE_EQ(glide.level(150), 0.6);
    EXPECT_FALSE(glide.moving(100.6));
}

TEST(WaterLevelGlide, ASecondChangeContinuesFromTheShownHeight) {
    WaterLevelGlide glide(0.2);
    glide.setProgress(0.6, 0);
    const double shown = glide.level(0.15);
    // A quarter of the way in, the height is 0.2 + 0.4 × (1 - 0.75³) = 0.43125. The new glide must
    // start there, not at 0.2 or 0.6, or the water would jump; it takes its own full 0.6 s and
    // ends at 0.75.
    glide.setProgress(0.8, 0.15);
    EXPECT_DOUBLE_EQ(glide.level(0.15), shown);
    EXPECT_GT(shown, 0.2);
    EXPECT_LT(shown, 0.6);
    EXPECT_DOUBLE_EQ(glide.level(0.75), 0.8);
}

TEST(WaterLevelGlide, ClampsProgress) {
    WaterLevelGlide glide(1.4);
    EXPECT_DOUBLE_EQ(glide.level(0), 1);
    glide.setProgress(-0.2, 0);
    EXPECT_DOUBLE_EQ(glide.level(1), 0);
}

TEST(WaterGlass, InteriorHalfWidth) {
    struct Case {
        CupStyle style;
        QSizeF size;
        double y;
        double half;
    };
    // The tumbler narrows from 25 - 0.04 × 50 = 23 to 25 - 0.15 × 50 = 17.5, and a y below the
    // bottom keeps the bottom's value. The half width never falls under 2, so a vessel 3 wide
    // gives 2 rather than 1.38.
    const Case cases[] = {
        {CupStyle::tumbler, {50, 68}, 0, 23},
        {CupStyle::tumbler, {50, 68}, 68, 17.5},
        {CupStyle::tumbler, {50, 68}, 200, 17.5},
        {CupStyle::jar, {50, 68}, 0, 17.5},
        {CupStyle::jar, {50, 68}, 68, 22},
        {CupStyle::bottle, {50, 68}, 34, 20.25},
        {CupStyle::tumbler, {3, 68}, 0, 2},
        {CupStyle::jar, {3, 68}, 68, 2},
        // Below one point high, the raw y interpolates (clamped to 0 … 1).
        {CupStyle::tumbler, {50, 0.5}, 0.5, 20.25},
        {CupStyle::tumbler, {50, 0.5}, 3, 17.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(WaterGlass::interiorHalf(c.style, c.size, c.y), c.half)
            << int(c.style) << " " << c.size.width() << "x" << c.size.height() << " y " << c.y;
}

TEST(WaterGlass, RainLandsOnTheTargetLevel) {
    // The strip's top is 10 + 68 × (1 - 0.25) = 61. A level of 2 counts as 1, and the width stays
    // at least 1.
    EXPECT_EQ(WaterGlass::rainSurface(QRectF(100, 10, 50, 68), 0.25), QRectF(105, 61, 40, 3));
    EXPECT_EQ(WaterGlass::rainSurface(QRectF(0, 0, 50, 68), 2), QRectF(5, 0, 40, 3));
    EXPECT_EQ(WaterGlass::rainSurface(QRectF(0, 0, 0.5, 68), 0).width(), 1);
}

TEST(WaterGlass, PhasesDriftInOppositeDirections) {
    EXPECT_DOUBLE_EQ(WaterGlass::phase1(2), 3.4);
    EXPECT_DOUBLE_EQ(WaterGlass::phase2(2), 1.3 - 2.3);
}

// More water is more white inside the vessel, whatever its outline.
TEST(WaterGlass, WaterRisesWithLevel) {
    auto whiteInside = [](CupStyle style, double level) {
        QImage image(50, 68, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        WaterGlass::paint(p, image.size(), style, level, 0);
        // The painter must finish before the pixels are read. The image starts transparent, so the
        // alpha sum counts only what was painted.
        p.end();
        long sum = 0;
        for (int y = 12; y < 60; ++y)
            for (int x = 15; x < 35; ++x)
                sum += qAlpha(image.pixel(x, y));
        return sum;
    };
    for (CupStyle style : {CupStyle::tumbler, CupStyle::bottle, CupStyle::mug, CupStyle::jar}) {
        SCOPED_TRACE(int(style));
        EXPECT_LT(whiteInside(style, 0.1), whiteInside(style, 0.9));
    }
}

} // namespace
} // namespace nimbrel
