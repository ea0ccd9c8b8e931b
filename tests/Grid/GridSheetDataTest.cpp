// The grid developer sheets' samples and measured numbers: what the three sheets show and
// the island-match arithmetic that follows the stored settings.
#include "app/Grid/Sheets/GridSheetData.h"
#include "app/Grid/GridGeometry.h"
#include "tests/Settings/SettingsFixture.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace GridSheetData;

TEST(GridSheetSamples, BoardsRowsAndMatrixAreTheFixedOnes) {
    const QList<Sample>& samples = gridSamples();
    ASSERT_EQ(samples.size(), 5);
    // The third sample's caption promises a 6×2 links tile; it shows a small one at column 3.
    const Sample& third = samples.at(2);
    EXPECT_EQ(third.caption, QStringLiteral("Nhạc 3×2 · Liên kết 6×2"));
    ASSERT_EQ(third.tiles.size(), 2);
    EXPECT_EQ(third.tiles.at(1).widget, NookWidget::quickLinks);
    EXPECT_EQ(third.tiles.at(1).size, TileSize::small);
    EXPECT_EQ(third.tiles.at(1).col, 3);
    EXPECT_NE(third.tiles.at(0).id, third.tiles.at(1).id);

    EXPECT_EQ(islandMatchRows().size(), 4);

    const QList<MatrixRow> matrix = sizeMatrix();
    ASSERT_EQ(matrix.size(), 9);
    EXPECT_EQ(matrix.front().name, QStringLiteral("Pokémon"));
    EXPECT_EQ(matrix.at(4).widget, NookWidget::quickLinks);
    EXPECT_EQ(matrix.at(4).sizes.size(), 6);

    // The widest row of the matrix is the links row: 1904 points of cells.
    double widest = 0;
    for (const QVariant& row : sizeMatrixModel()) {
        const QVariantList cells = row.toMap().value("cells").toList();
        double width = 16.0 * double(cells.size() - 1);
        for (const QVariant& cell : cells)
            width += cell.toMap().value("w").toDouble();
        widest = std::max(widest, width);
    }
    EXPECT_DOUBLE_EQ(widest, 1904);
    const QVariantList full = sizeMatrixModel().at(4).toMap().value("cells").toList();
    EXPECT_EQ(full.back().toMap().value("label").toString(), QStringLiteral("6×2"));
    EXPECT_EQ(full.front().toMap().value("label").toString(), QStringLiteral("1×1"));
}

TEST(GridSheetSamples, LinksTakeSymbolsAndPaletteInTurn) {
    const QuickLinkList links = sampleLinks(14, gridSheetPalette());
    ASSERT_EQ(links.size(), 14);
    EXPECT_EQ(links.at(0).name, QStringLiteral("App1"));
    EXPECT_EQ(links.at(13).name, QStringLiteral("App14"));
    EXPECT_EQ(links.at(13).symbol, QStringLiteral("video.fill"));
    EXPECT_TRUE(links.at(0).url.isEmpty());
    // Twelve colours: App13 is blue again and App14 red.
    EXPECT_EQ(links.at(12).color, links.at(0).color);
    EXPECT_EQ(links.at(13).color, links.at(1).color);
    EXPECT_EQ(sampleLinks(6, islandMatchPalette()).size(), 6);
    EXPECT_EQ(gridSizesPalette().size(), 8);
}

class IslandMatchMeasure : public test::SettingsFixture {};

TEST_F(IslandMatchMeasure, PanelFollowsTheBoardTheBarAndTheNotch) {
    auto settings = pristine();
    const GridPage row = islandMatchRows().at(3).tiles; // music 4×2, weather and clock 2×1
    settings->setGridPages({row});
    const IslandMatch m = measure(*settings, row, 200);
    EXPECT_EQ(m.cols, 6);
    EXPECT_EQ(m.rows, 2);
    // One stored page: rows of (126 − 8) / 2.
    EXPECT_DOUBLE_EQ(m.rowHeight, 59);
    EXPECT_DOUBLE_EQ(m.boardHeight, 126);
    EXPECT_DOUBLE_EQ(m.panelHeight, 216);
    EXPECT_DOUBLE_EQ(m.boardWidth, settings->gridContentWidth(row));
    EXPECT_DOUBLE_EQ(m.panelWidth,
                     std::max({320.0, m.boardWidth + 98, settings->nookTopBarFloor()}));
    EXPECT_GE(m.panelWidth, 320);

    // Two stored pages with tiles shorten the rows to leave room for the dots.
    settings->setGridPages(
        {{IslandTile{QUuid::createUuid(), NookWidget::clock, TileSize::small, 0, 0}},
         {IslandTile{QUuid::createUuid(), NookWidget::water, TileSize::small, 0, 0}}});
    EXPECT_DOUBLE_EQ(measure(*settings, row, 200).rowHeight, 52);
}

TEST(IslandMatchInfo, DropsFractions) {
    IslandMatch m;
    m.panelWidth = 714.9;
    m.panelHeight = 216;
    m.barFloor = 402.5;
    m.boardWidth = 616.2;
    m.cols = 6;
    m.rows = 2;
    EXPECT_EQ(infoLine(m), QStringLiteral("panel 714×216 pt · sàn thanh-bar 402 · board tự "
                                          "nhiên 616 · 6×2 cột·hàng · ô căn giữa (trống 2 bên)"));
}

TEST(GridSheetModel, TilesSitAtTheEditorCells) {
    const QVariantList boards = gridSheetModel();
    ASSERT_EQ(boards.size(), 5);
    const QVariantMap clock = boards.at(0).toMap().value("tiles").toList().at(1).toMap();
    EXPECT_DOUBLE_EQ(clock.value("x").toDouble(), 208);
    EXPECT_DOUBLE_EQ(clock.value("w").toDouble(), 200);
    EXPECT_DOUBLE_EQ(clock.value("h").toDouble(), 59);
    const QVariantMap water = boards.at(0).toMap().value("tiles").toList().at(2).toMap();
    EXPECT_DOUBLE_EQ(water.value("y").toDouble(), 67);
}

} // namespace
} // namespace nimbrel
