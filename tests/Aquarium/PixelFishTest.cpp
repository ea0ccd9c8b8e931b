// The pixel fish: grid sizes, whole-point pixels, frames, and a sheet of every species in
// both frames at 2× (aquarium-fish.png in the build folder) for checking by eye.
#include "app/Aquarium/PixelFish.h"
#include "app/Aquarium/PixelFishGrids.h"
#include "tests/support/PngWriter.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

namespace nimbrel {
namespace {

// The frame numbers run past 0 and 1 because grid() has to fold 2, 3 and -1 onto its two drawings,
// and both drawings of a species must share one size.
TEST(PixelFish, GridSizesAndLetters) {
    const std::pair<FishSpecies, QSize> sizes[] = {
        {FishSpecies::guppy, {14, 9}},   {FishSpecies::goldfish, {16, 11}},
        {FishSpecies::koi, {20, 11}},    {FishSpecies::angel, {15, 13}},
        {FishSpecies::arowana, {24, 9}}, {FishSpecies::dragon, {22, 13}},
    };
    for (const auto& [species, size] : sizes)
        for (int frame : {0, 1, 2, 3, -1}) {
            EXPECT_EQ(PixelFish::gridSize(species, frame), size) << rawValue(species).toStdString();
            // Every row as wide as the first, and every letter in the palette.
            const auto g = PixelFishGrids::grid(species, frame);
            const auto colours = PixelFish::palette(species);
            for (int i = 0; i < g.height; ++i) {
                // Rows are C strings, so strlen counts their cells; a row one letter short fails
                // here.
                EXPECT_EQ(int(std::strlen(g.rows[i])), size.width());
                for (const char* c = g.rows[i]; *c; ++c)
                    EXPECT_TRUE(*c == '.' || colours.contains(QChar::fromLatin1(*c))) << *c;
            }
        }
    // Frames alternate: 2 is 0, 3 and -1 are 1.
    EXPECT_EQ(PixelFishGrids::grid(FishSpecies::koi, 2).rows,
              PixelFishGrids::grid(FishSpecies::koi, 0).rows);
    // In C++ -1 % 2 is -1, so a plain remainder would not pick frame 1 here.
    EXPECT_EQ(PixelFishGrids::grid(FishSpecies::koi, -1).rows,
              PixelFishGrids::grid(FishSpecies::koi, 1).rows);
    EXPECT_NE(PixelFishGrids::grid(FishSpecies::koi, 1).rows,
              PixelFishGrids::grid(FishSpecies::koi, 0).rows);
}

TEST(PixelFish, WholePointPixelsCentred) {
    // 30 / 14 and 20 / 9 both floor to 2 points per cell. The sprite is then 28 × 18, and half of
    // the 2 points left over on each axis gives the origin (1, 1).
    const auto l = PixelFish::layout({30, 20}, {14, 9});
    EXPECT_EQ(l.px, 2);
    EXPECT_EQ(l.origin, QPointF(1, 1));
    // 10 / 14 is below one whole point per cell, hence 0.
    EXPECT_EQ(PixelFish::layout({10, 6}, {14, 9}).px, 0);
    // Too small: nothing is drawn at all.
    QImage image(10, 6, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill the comparison with
    // transparent would mean nothing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    PixelFish::paint(p, FishSpecies::guppy, 0, QRectF(0, 0, 10, 6));
    p.end();
    EXPECT_EQ(test::differingBounds(image, Qt::transparent, 0), QRect());
}

TEST(PixelFish, PaletteAndGlow) {
    EXPECT_EQ(PixelFish::palette(FishSpecies::goldfish).value(u'A'),
              QColor::fromRgbF(1.0f, 0.55f, 0.14f));
    EXPECT_EQ(PixelFish::palette(FishSpecies::dragon).value(u'W'), QColor(Qt::white));
    EXPECT_EQ(PixelFish::colors(FishSpecies::koi).first(), QColor::fromRgbF(1.0f, 0.55f, 0.5f));
    EXPECT_EQ(PixelFish::colors(FishSpecies::angel).size(), 2);
}

TEST(PixelFish, SheetOfEverySpecies) {
    constexpr int kCell = 120, kScale = 2;
    // 480 × 720 pixels: two frames across and six species down, in cells of 120 × 60 points at 2×.
    QImage sheet(2 * kCell * kScale, 6 * kCell / 2 * kScale, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(10, 40, 70));
    QPainter p(&sheet);
    p.scale(kScale, kScale);
    for (FishSpecies species : allSpecies())
        for (int frame : {0, 1}) {
            // The enum value picks the row, so the values must run from 0 to 5 to stay on the
            // sheet, and the eye check below needs the guppy in row 0.
            const QRectF cell(frame * kCell, int(species) * kCell / 2, kCell, kCell / 2);
            PixelFish::paint(p, species, frame, cell.adjusted(8, 6, -8, -6));
        }
    p.end();
    // The guppy's eye is white where its grid says W (row 4, column 9).
    const auto l = PixelFish::layout(QSizeF(kCell - 16, kCell / 2 - 12), {14, 9});
    // Layout gives 5 points per cell (48 / 9 floored). The added halves aim at the middle of the
    // eye's cell, so rounding to an image pixel cannot land on a neighbour: x is 8 + 17 + 47.5 =
    // 72.5 points, pixel 145 of the 140 to 150 the eye covers.
    const QPointF eye = QPointF(8, 6) + l.origin + QPointF(9.5 * l.px, 4.5 * l.px);
    EXPECT_EQ(sheet.pixelColor((eye * kScale).toPoint()), QColor(Qt::white));
    const QString path =
        test::artifactPath(QDir::currentPath(), QStringLiteral("aquarium-fish.png"));
    QString error;
    // The assertion ends the test on failure, so the path is printed only for a sheet that was
    // written.
    ASSERT_TRUE(test::writePng(sheet, path, &error)) << error.toStdString();
    std::cout << "fish sheet: " << path.toStdString() << "\n";
}

} // namespace
} // namespace nimbrel
