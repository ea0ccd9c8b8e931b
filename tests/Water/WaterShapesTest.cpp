#include "app/Water/WaterShapes.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Water/WaterTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nimbrel {
namespace {

// The points a path passes through: its starts, line ends and curve ends, in order.
QList<QPointF> vertices(const QPainterPath& path) {
    QList<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement || e.type == QPainterPath::LineToElement)
            out.append(QPointF(e.x, e.y));
        else if (e.type == QPainterPath::CurveToElement)
            out.append(QPointF(path.elementAt(i + 2).x, path.elementAt(i + 2).y));
    }
    return out;
}

void expectPoints(const QList<QPointF>& actual, const QList<QPointF>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-9) << "point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-9) << "point " << i;
    }
}

// A 100 × 200 rectangle at (10, 20), so every fraction reads off directly.
const QRectF kRect(10, 20, 100, 200);

TEST(WaterShapes, VesselOutlinesPassThroughTheirPoints) {
    struct Case {
        const char* name;
        QPainterPath path;
        QList<QPointF> points; // relative to the rectangle, closing point included
    };
    const Case cases[] = {
        {"glass",
         WaterShapes::glass(kRect),
         {{4, 0}, {96, 0}, {85, 191}, {76, 200}, {24, 200}, {15, 191}, {4, 0}}},
        {"bottle",
         WaterShapes::bottle(kRect),
         {{33, 0},
          {67, 0},
          {67, 48},
          {90, 80},
          {90, 190},
          {80, 200},
          {20, 200},
          {10, 190},
          {10, 80},
          {33, 48},
          {33, 0}}},
        {"jar",
         WaterShapes::jar(kRect),
         {{15, 0}, {85, 0}, {94, 32}, {94, 191}, {85, 200}, {15, 200}, {6, 191}, {6, 32}, {15, 0}}},
        {"handle", WaterShapes::mugHandle(kRect), {{68, 56}, {68, 144}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QPointF> expected;
        for (const QPointF& p : c.points)
            expected.append(p + kRect.topLeft());
        expectPoints(vertices(c.path), expected);
    }
}

TEST(WaterShapes, CurvesBendAtTheirCorners) {
    // The glass's bottom right corner bends about (0.85W, H); the handle bulges 6 points
    // past the rectangle's right edge.
    const QPainterPath glass = WaterShapes::glass(kRect);
    // (Qt keeps a quadratic curve as the equivalent cubic: controls two thirds of the way
    // from each end to the corner.)
    const auto c1 = glass.elementAt(3);
    const auto c2 = glass.elementAt(4);
    EXPECT_NEAR(c1.x, 10 + 85, 1e-9);
    EXPECT_NEAR(c1.y, 20 + 191 + 6, 1e-9);
    EXPECT_NEAR(c2.x, 10 + 76 + 6, 1e-9);
    EXPECT_NEAR(c2.y, 20 + 200, 1e-9);
    const QPainterPath handle = WaterShapes::mugHandle(kRect);
    EXPECT_NEAR(handle.elementAt(1).x, 10 + 106, 1e-9);
    EXPECT_NEAR(handle.elementAt(1).y, 20 + 60, 1e-9);
    EXPECT_NEAR(handle.elementAt(2).y, 20 + 140, 1e-9);
}

TEST(WaterShapes, MugLeavesRoomForItsHandle) {
    const QRectF body = WaterShapes::mug(kRect).boundingRect();
    EXPECT_NEAR(body.left(), 10, 1e-9);
    EXPECT_NEAR(body.width(), 72, 1e-9);
    EXPECT_NEAR(body.height(), 200, 1e-9);
    // The handle's ends lie 4 points inside the body's right edge.
    EXPECT_NEAR(vertices(WaterShapes::mugHandle(kRect)).first().x(), body.right() - 4, 1e-9);
    // The style table picks the outlines.
    EXPECT_EQ(WaterShapes::cup(CupStyle::jar, kRect), WaterShapes::jar(kRect));
    EXPECT_EQ(WaterShapes::cup(CupStyle::bottle, kRect), WaterShapes::bottle(kRect));
}

TEST(WaterShapes, WaveFollowsLevelAndSamplesEveryTwoPoints) {
    struct Case {
        double level;
        double width;
        double calm;
        int samples;
    };
    const Case cases[] = {
        {0, 20, 40, 11},                      // empty: along the bottom
        {1, 20, 0, 11},                       // full: the top edge
        {1.4, 20, 0, 11},                     // above 1 counts as full
        {-0.5, 20, 40, 11}, {0.25, 5, 30, 3}, // samples 0, 2, 4, then straight to (5, Hf)
        {0.5, 0, 20, 1},    {0.5, -3, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " width " << c.width);
        // A quarter period in at x = 0, so no sample falls on a corner of the outline.
        const QPainterPath p =
            WaterShapes::wave(c.level, std::numbers::pi / 2, QSizeF(c.width, 40), 2);
        const QList<QPointF> v = vertices(p);
        // start, the calm line's end (a point Qt drops when the vessel is empty, as it
        // repeats the start), samples, bottom right, and the closing line unless the path
        // already ends where it began
        const int calm = c.calm != 40 ? 1 : 0;
        ASSERT_EQ(v.size(), 1 + calm + c.samples + 1 + (c.width != 0 ? 1 : 0));
        EXPECT_EQ(v[0], QPointF(0, 40));
        EXPECT_NEAR(v[calm].y(), c.calm, 1e-9);
        for (int i = 0; i < c.samples; ++i) {
            EXPECT_NEAR(v[1 + calm + i].x(), 2 * i, 1e-9);
            EXPECT_NEAR(
                v[1 + calm + i].y(),
                c.calm + 2 * std::sin(2 * i / std::max(c.width, 1.0) * 1.6 * 2 * std::numbers::pi +
                                      std::numbers::pi / 2),
                1e-9);
        }
        EXPECT_EQ(v[1 + calm + c.samples], QPointF(c.width, 40));
    }
}

TEST(WaterShapes, CrestsRiseAboveAFullVessel) {
    const QPainterPath p = WaterShapes::wave(1, 0, QSizeF(100, 40), 2.4);
    EXPECT_NEAR(p.boundingRect().top(), -2.4, 0.05);
}

TEST(WaterShapes, SurfaceLineIsOpenAndFlatWithoutCycles) {
    const WaterShapes::Surface flat{0.5, std::numbers::pi / 2, QSizeF(10, 40), 1.5, 0};
    const QList<QPointF> v = vertices(WaterShapes::surfaceLine(flat));
    // The start and the samples at 2 … 10 (the sample at 0 repeats the start).
    ASSERT_EQ(v.size(), 6);
    for (const QPointF& p : v)
        EXPECT_NEAR(p.y(), 20 + 1.5, 1e-9);
    // One period across 10 points: a quarter in, the crest is `amp` above the calm line.
    const WaterShapes::Surface wavy{0.5, 0, QSizeF(8, 40), 1.5, 1};
    EXPECT_NEAR(WaterShapes::waveY(wavy, 2), 20 + 1.5, 1e-9);
    EXPECT_NEAR(WaterShapes::waveY(wavy, 6), 20 - 1.5, 1e-9);
}

TEST(WaterTheme, ColoursAndNames) {
    struct Case {
        WaterTheme theme;
        QColor accent;
        QColor deep;
        const char* english;
    };
    const Case cases[] = {
        {WaterTheme::ocean, QColor::fromRgbF(0.30f, 0.74f, 1.00f),
         QColor::fromRgbF(0.06f, 0.34f, 0.70f), "Ocean"},
        {WaterTheme::aqua, QColor::fromRgbF(0.16f, 0.82f, 0.78f),
         QColor::fromRgbF(0.03f, 0.42f, 0.46f), "Aqua"},
        {WaterTheme::mint, QColor::fromRgbF(0.32f, 0.85f, 0.55f),
         QColor::fromRgbF(0.05f, 0.45f, 0.30f), "Mint"},
        {WaterTheme::sunset, QColor::fromRgbF(1.00f, 0.58f, 0.30f),
         QColor::fromRgbF(0.80f, 0.18f, 0.28f), "Sunset"},
        {WaterTheme::grape, QColor::fromRgbF(0.66f, 0.46f, 1.00f),
         QColor::fromRgbF(0.34f, 0.16f, 0.66f), "Grape"},
        {WaterTheme::rose, QColor::fromRgbF(1.00f, 0.45f, 0.66f),
         QColor::fromRgbF(0.74f, 0.15f, 0.40f), "Rose"},
    };
    setCurrentAppLang(AppLang::en);
    for (const Case& c : cases) {
        EXPECT_EQ(waterAccent(c.theme), c.accent);
        EXPECT_EQ(waterDeep(c.theme), c.deep);
        EXPECT_EQ(L(waterThemeNameKey(c.theme)), QString::fromUtf8(c.english));
    }
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(L(waterThemeNameKey(WaterTheme::mint)), QStringLiteral("Bạc hà"));
}

} // namespace
} // namespace nimbrel
