// The island's shadows and glow are drawn through offscreen layers that are blurred; an
// outline far larger than the picture must not make those layers larger than the picture.
// The shadows and the body, made as their corners and stretched, look as drawn whole.
#include "app/Drawing/ImageBlur.h"
#include "app/Island/Looks/IslandPainter.h"
#include "tests/support/PngWriter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace nimbrel {
namespace {

struct HugeOutline {
    const char* name;
    QSizeF island;   // the outline's size (points)
    qreal dpr;       // of the picture
    QSizeF layerMax; // the largest layer area it may need (points)
};

void PrintTo(const HugeOutline& c, std::ostream* os) {
    *os << c.name;
}

class HugeIslandPaint : public testing::TestWithParam<HugeOutline> {};

// A 1440 × 900 point screen; the island hangs top-centred in it.
TEST_P(HugeIslandPaint, LayersStayWithinThePicture) {
    const HugeOutline& c = GetParam();
    QImage screen((QSizeF(1440, 900) * c.dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(c.dpr);
    screen.fill(Qt::transparent);
    const QRectF island(720 - c.island.width() / 2, 0, c.island.width(), c.island.height());

    QPainter painter(&screen);
    const double reach = IslandPainter::shadowSpread(18) + 9;
    const QRectF area =
        IslandPainter::layerArea(painter, island.adjusted(-reach, -reach, reach, reach), reach);
    EXPECT_LE(area.width(), c.layerMax.width());
    EXPECT_LE(area.height(), c.layerMax.height());

    // Drawing it all finishes, and the island's body shows on the picture.
    NotchShape shape;
    IslandPainter::paintShadow(painter, shape, island,
                               IslandLooks::Shadow{QColor(0, 0, 0, 80), 18, QPointF(0, 9)});
    IslandLooks::BackgroundLook look;
    look.fill = {QColor(Qt::black)};
    look.rim = IslandLooks::Rim::glow;
    look.rimColors = {QColor(Qt::red), QColor(Qt::blue)};
    IslandPainter::paintSurface(painter, shape, island, look);
    painter.end();
    EXPECT_EQ(
        qAlpha(screen.pixel(screen.width() / 2, int(std::min(20.0, island.height() / 2) * c.dpr))),
        255);
}

// At most the screen plus the reach on each side: 1440 + 2 × 38, 900 + 2 × 38.
INSTANTIATE_TEST_SUITE_P(
    Outlines, HugeIslandPaint,
    testing::Values(HugeOutline{"Ordinary", {330, 32}, 1, {330 + 76, 32 + 76}},
                    HugeOutline{"WidthMillion", {1e6, 32}, 1, {1516, 32 + 76}},
                    HugeOutline{"WidthBillion", {1e9, 32}, 2, {1516, 32 + 76}},
                    HugeOutline{"HeightBillion", {330, 1e9}, 1, {330 + 76, 976}},
                    HugeOutline{"BothMillion", {1e6, 1e6}, 2, {1516, 976}}),
    [](const testing::TestParamInfo<HugeOutline>& info) { return std::string(info.param.name); });

TEST(IslandRender, APictureIsCutToItsLargestSide) {
    const QImage image = IslandPainter::render(NotchShape{}, QSizeF(1e9, 40), 20, 1,
                                               IslandLooks::BackgroundLook{}, {});
    EXPECT_EQ(image.width(), int(IslandPainter::kMaxRenderSide));
    EXPECT_EQ(image.height(), 80);
}

// A wide shadow is blurred at a reduced resolution, and the straight parts of its sides are
// blurred once and stretched (it is made again every frame while the island opens or
// closes); it must look as the same blur made at full resolution does, whatever the
// outline's corners, rings and fractional size.
struct ShadowCase {
    const char* name;
    IslandLooks::Shadow shadow;
    qreal dpr;
    NotchShape shape{19, 32, 16, 0, 0};
    QRectF island{50, 0, 600, 216};
};

void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << c.name;
}

class ShadowPaint : public testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowPaint, LooksAsAFullResolutionBlur) {
    const ShadowCase& c = GetParam();
    const QSizeF picture(700, 300);
    const QRectF island = c.island;
    const NotchShape shape = c.shape;
    auto blank = [&] {
        QImage image((picture * c.dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(c.dpr);
        image.fill(Qt::transparent);
        return image;
    };
    QImage drawn = blank();
    {
        QPainter painter(&drawn);
        IslandPainter::paintShadow(painter, shape, island, c.shadow);
    }
    // The plain way: the outline filled at full resolution (with room around it for the
    // blur to spread into), blurred, moved by the offset.
    const double margin = 60;
    QImage layer(((picture + QSizeF(2 * margin, 2 * margin)) * c.dpr).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(c.dpr);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape.path(island.translated(margin, margin)), c.shadow.color);
    }
    ImageBlur::blur(layer, ImageBlur::sigmaForRadius(c.shadow.radius) * c.dpr);
    QImage plain = blank();
    {
        QPainter painter(&plain);
        painter.drawImage(c.shadow.offset - QPointF(margin, margin), layer);
    }
    // Two box approximations of one Gaussian: a few levels of 255 apart at most.
    EXPECT_EQ(test::countDifferingPixels(drawn, plain, 4), 0);
}

// The island's own shadows (IslandLooks::islandShadows), and a strong coloured one.
INSTANTIATE_TEST_SUITE_P(
    Shadows, ShadowPaint,
    testing::Values(ShadowCase{"OpenWide", {QColor(0, 0, 0, 77), 18, QPointF(0, 9)}, 1},
                    ShadowCase{"OpenWideAt2x", {QColor(0, 0, 0, 77), 18, QPointF(0, 9)}, 2},
                    ShadowCase{"OpenNear", {QColor(0, 0, 0, 56), 6, QPointF(0, 2)}, 2},
                    ShadowCase{"ClosedWide", {QColor(0, 0, 0, 77), 10, QPointF(0, 5)}, 1},
                    ShadowCase{"ClosedNearAt2x", {QColor(0, 0, 0, 56), 3, QPointF(0, 1)}, 2},
                    ShadowCase{"StrongColour", {QColor(40, 120, 255, 255), 18, QPointF(0, 9)}, 2},
                    ShadowCase{"RingsMidSpring",
                               {QColor(0, 0, 0, 255), 18, QPointF(0, 9)},
                               1,
                               {23.7, 27.2, 16, 24, 20},
                               {61.3, 0, 563.45, 187.8}},
                    ShadowCase{"RingNearAt1_5x",
                               {QColor(0, 0, 0, 255), 6, QPointF(0, 2)},
                               1.5,
                               {19, 32, 16, 0, 26},
                               {50, 0, 600, 216}},
                    ShadowCase{"ClosedIsland",
                               {QColor(0, 0, 0, 255), 3, QPointF(0, 1)},
                               1,
                               {6, 12, 0, 0, 0},
                               {260, 0, 180, 32}},
                    ShadowCase{"TooSmallToCut",
                               {QColor(0, 0, 0, 255), 10, QPointF(0, 5)},
                               2,
                               {11, 20, 0, 0, 0},
                               {320, 0, 60, 32}}),
    [](const testing::TestParamInfo<ShadowCase>& info) { return std::string(info.param.name); });

// The body is painted as its corners and the ends of its straight sides, stretched back
// (it is made again every frame while the island opens or closes); stretched, it must be
// the body painted whole, whatever the fill, the hairline, the rings, the fractional size
// and the pixel ratio, and where the island is wide, only a small part of it is painted.
struct BodyCase {
    const char* name;
    qreal dpr;
    NotchShape shape;
    QRectF island; // in a picture of the island grown by 1 on every side
    QList<QColor> fill;
    bool hairline = false;
    bool wide = true; // both straight sides are long enough to cut
};

void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

class BodyPaint : public testing::TestWithParam<BodyCase> {};

TEST_P(BodyPaint, StretchedIsThePaintedBody) {
    const BodyCase& c = GetParam();
    IslandLooks::BackgroundLook look;
    look.fill = c.fill;
    look.hairline = c.hairline;
    const QRectF bounds(0, 0, c.island.right() + 1, c.island.bottom() + 1);
    const IslandPainter::OutlinePicture picture =
        IslandPainter::bodyPicture(c.shape, c.island, look, c.dpr, bounds);
    ASSERT_FALSE(picture.image.isNull());

    QImage whole(picture.pixels, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        painter.scale(c.dpr, c.dpr);
        IslandPainter::paintSurface(painter, c.shape, c.island, look);
    }
    EXPECT_EQ(picture.area.topLeft(), bounds.topLeft());
    // The right-hand part is painted moved by a whole number of pixels, which at a fractional
    // ratio is not a whole number of units: a curve's edge may land a few levels apart.
    EXPECT_EQ(test::countDifferingPixels(picture.stretched(), whole, 3), 0);

    if (c.wide) {
        EXPECT_LT(picture.image.width(), picture.pixels.width() / 2);
        // A gradient changes from row to row: only its columns are cut.
        if (c.fill.size() == 1)
            EXPECT_LT(picture.image.height(), picture.pixels.height());
    }
    // The middle is drawn as a plain colour where it is one opaque colour.
    const bool opaqueMiddle = c.wide && c.fill.size() == 1 && c.fill.front().alpha() == 255;
    EXPECT_EQ(picture.solidMiddle.isValid(), opaqueMiddle);
    if (opaqueMiddle) {
        EXPECT_EQ(picture.solidMiddle.rgba(), c.fill.front().rgba());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyPaint,
    testing::Values(
        BodyCase{"OpenSolid", 1, {19, 32, 16, 0, 0}, {1, 1, 600, 216}, {QColor(Qt::black)}},
        BodyCase{"OpenSolidAt2x", 2, {19, 32, 16, 0, 0}, {1, 1, 600, 216}, {QColor(Qt::black)}},
        BodyCase{
            "ClassicAt1_5x", 1.5, {19, 32, 16, 0, 0}, {1, 1, 600, 216}, {QColor(40, 40, 44)}, true},
        BodyCase{"RingsMidSpring",
                 1,
                 {23.7, 27.2, 16, 24, 20},
                 {1, 1, 563.45, 187.8},
                 {QColor(10, 20, 30)},
                 true},
        BodyCase{"Gradient",
                 2,
                 {19, 32, 16, 0, 26},
                 {1, 1, 600.3, 216.7},
                 {QColor(200, 30, 20), QColor(20, 60, 220)}},
        BodyCase{"Translucent", 1, {19, 32, 16, 0, 0}, {1, 1, 600, 216}, {QColor(0, 0, 0, 200)}},
        BodyCase{"ClosedIsland", 1, {6, 12, 0, 0, 0}, {1, 1, 180.6, 32}, {QColor(Qt::black)}},
        BodyCase{"TooSmallToCut",
                 2,
                 {11, 20, 0, 0, 0},
                 {1, 1, 60, 32},
                 {QColor(Qt::black)},
                 true,
                 false}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace nimbrel
