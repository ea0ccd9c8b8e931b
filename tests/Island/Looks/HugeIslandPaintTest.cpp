// The island's shadows and glow are drawn through offscreen layers that are blurred; an
// outline far larger than the picture must not make those layers larger than the picture.
#include "app/Island/Looks/IslandPainter.h"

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

} // namespace
} // namespace nimbrel
