// The island outline as hard-edged pixels, as the window's shape uses it without a
// compositing manager: it must cover what the outline draws and nothing outside it.
#include "app/Island/NotchRegion.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <ostream>
#include <string>

namespace nimbrel {
namespace {

struct RegionCase {
    const char* name;
    NotchShape shape;
    QRectF rect; // logical, inside the canvas
    qreal scale;
};

void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr QSize kCanvas(720, 300); // logical

// The outline drawn antialiased at `scale`, as the island's surfaces draw it.
QImage drawn(const RegionCase& c) {
    const QSize pixels = (QSizeF(kCanvas) * c.scale).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(c.scale, c.scale);
    painter.fillPath(c.shape.path(c.rect), Qt::white);
    return image;
}

class NotchRegionMatchesDrawing : public testing::TestWithParam<RegionCase> {};

// Every pixel the outline covers by more than three quarters is in the region, every pixel
// it covers by less than a quarter is not: the hard edge runs through the soft one.
TEST_P(NotchRegionMatchesDrawing, KeepsCoveredPixelsAndDropsTheRest) {
    const RegionCase& c = GetParam();
    const QImage image = drawn(c);
    const QRegion region = notchPixelRegion(c.shape, c.rect, c.scale);
    ASSERT_FALSE(region.isEmpty());
    int missing = 0;
    int extra = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            const bool inside = region.contains(QPoint(x, y));
            missing += alpha > 191 && !inside;
            extra += alpha < 64 && inside;
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(extra, 0);
    // At most one rectangle per row: rows alike share one.
    EXPECT_LE(region.rectCount(), std::ceil(c.rect.height() * c.scale));
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, NotchRegionMatchesDrawing,
    testing::Values(RegionCase{"Collapsed", {11, 20, 16, 0, 0}, {260, 0, 200, 32}, 1},
                    RegionCase{"CollapsedAtTwice", {11, 20, 16, 0, 0}, {260, 0, 200, 32}, 2},
                    RegionCase{"Open", {19, 32, 16, 0, 0}, {60, 0, 600, 216}, 1},
                    // Mid-spring: fractional size and position, radii between two states.
                    RegionCase{
                        "MidAnimation", {14.37, 26.2, 16, 0, 0}, {137.25, 0, 445.5, 141.7}, 1.5},
                    RegionCase{"RingBites", {19, 32, 16, 28, 24}, {60, 0, 600, 216}, 1},
                    RegionCase{"NarrowerThanItsEars", {30, 20, 0, 0, 0}, {300, 0, 40, 32}, 2}),
    [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST(NotchRegion, HangsFromTheTopEdgeBetweenItsWalls) {
    // Ears of 6 and corners of 8 in a rectangle 200 × 100: walls 6 in from each side, from
    // y 6 down to y 92.
    const QRectF rect(260, 0, 200, 100);
    const QRegion region = notchPixelRegion({6, 8, 16, 0, 0}, rect, 1);
    const QRect bounds = region.boundingRect();
    EXPECT_EQ(bounds.top(), 0);
    EXPECT_EQ(bounds.bottom(), 99);
    EXPECT_GE(bounds.left(), 260);
    EXPECT_LE(bounds.right(), 459);
    EXPECT_TRUE(region.contains(QPoint(266, 50)));
    EXPECT_FALSE(region.contains(QPoint(265, 50)));
    EXPECT_TRUE(region.contains(QPoint(453, 50)));
    EXPECT_FALSE(region.contains(QPoint(454, 50)));
    // The concave ears meet the top edge: the top row reaches wider than the walls.
    EXPECT_TRUE(region.contains(QPoint(264, 0)));
    EXPECT_TRUE(region.contains(QPoint(455, 0)));
    // Rounded lower corners.
    EXPECT_FALSE(region.contains(QPoint(266, 99)));
    EXPECT_TRUE(region.contains(QPoint(360, 99)));
    // The straight walls are one band, not one rectangle per row.
    EXPECT_LT(region.rectCount(), 30);
}

TEST(NotchRegion, EmptyForNothingToDraw) {
    EXPECT_TRUE(notchPixelRegion({11, 20, 16, 0, 0}, {0, 0, 0, 32}, 1).isEmpty());
    EXPECT_TRUE(notchPixelRegion({11, 20, 16, 0, 0}, {0, 0, 200, 0}, 1).isEmpty());
    EXPECT_TRUE(notchPixelRegion({11, 20, 16, 0, 0}, {0, 0, 200, 32}, 0).isEmpty());
    EXPECT_TRUE(pathPixelRegion(QPainterPath(), 1).isEmpty());
}

} // namespace
} // namespace nimbrel
