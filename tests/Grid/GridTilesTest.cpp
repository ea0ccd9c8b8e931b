// The plain rules of the grid's tiles: where tiles sit on a board, which view fills a tile,
// and the arithmetic of the quick-links and water tiles.
#include "app/Grid/GridTiles.h"
#include "app/Grid/GridGeometry.h"
#include "app/Grid/GridLayout.h"
#include "app/Grid/Views/TileContent.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

IslandTile tile(NookWidget widget, TileSize size, qint64 col, qint64 row) {
    return IslandTile{QUuid::createUuid(), widget, size, col, row};
}

TEST(GridBoard, TilesSitOnTheColumnsTheyCover) {
    // Columns 100, 60, 60 wide, rows 50 high, gap 8.
    const QList<double> widths{100, 60, 60};
    const GridPage page{tile(NookWidget::music, TileSize::square, 0, 0),
                        tile(NookWidget::clock, TileSize::small, 2, 0),
                        tile(NookWidget::water, TileSize::small, 2, 1)};
    const auto board = GridGeometry::layoutBoard(page, widths, 50, 2);
    // The width is the three columns plus two gaps, 220 + 16 = 236, and the height is two rows and
    // one gap, 50 + 8 + 50 = 108.
    EXPECT_EQ(board.size, QSizeF(100 + 60 + 60 + 16, 108));
    ASSERT_EQ(board.tiles.size(), 3);
    EXPECT_EQ(board.tiles[0], QRectF(0, 0, 168, 108)) << "two columns, two rows and the gaps";
    // Column 2 starts after two columns and two gaps, 100 + 8 + 60 + 8 = 176, and row 1 starts at
    // 50 + 8 = 58.
    EXPECT_EQ(board.tiles[1], QRectF(176, 0, 60, 50));
    EXPECT_EQ(board.tiles[2], QRectF(176, 58, 60, 50));
}

TEST(GridBoard, ShowsOnlyTheSpanOfTheTiles) {
    // A lone small tile at column 4, row 1: a board of one column and one row.
    const GridPage lone{tile(NookWidget::clock, TileSize::small, 4, 1)};
    // Places are measured from the page's first used column and row, so column 4, row 1 becomes
    // the origin. The widths passed in cover only the columns the tiles span, here a single one.
    const auto one = GridGeometry::layoutBoard(lone, {70}, 40, 1);
    EXPECT_EQ(one.size, QSizeF(70, 40));
    // value(0) returns an empty rectangle if the list is empty, so a missing tile fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(one.tiles.value(0), QRectF(0, 0, 70, 40));

    // Tiles at columns 0 and 3 with nothing between: the empty columns are 0 wide but
    // keep their gaps, so the second tile starts 24 points after the first column.
    const GridPage apart{tile(NookWidget::clock, TileSize::small, 0, 0),
                         tile(NookWidget::water, TileSize::small, 3, 0)};
    const auto spread = GridGeometry::layoutBoard(apart, {70, 0, 0, 70}, 40, 1);
    EXPECT_EQ(spread.tiles.value(1).x(), 70 + 24);
}

TEST(GridBoard, DrawsTilesOfAnUnrepairedPageSomewhere) {
    const QList<double> widths{50, 50};
    const QList<double> offsets = GridLayout::columnOffsets(widths, 8);
    struct Case {
        const char* what;
        IslandTile tile;
        QRectF rect;
    };
    // Two columns of 50 with a gap of 8 make a board 108 wide. The wide tile at column 5 is pulled
    // to the column at x = 58 and keeps only that column's 50 points. The full tile loses four of
    // its six columns but keeps both rows, 30 + 8 + 30 = 68 high.
    const Case cases[] = {
        {"first column past the board: pulled onto the last column",
         tile(NookWidget::clock, TileSize::wide, 5, 0),
         {58, 0, 50, 30}},
        {"left of the page's first column: starts at the first column",
         tile(NookWidget::clock, TileSize::small, -1, 0),
         {0, 0, 50, 30}},
        {"wider than the board: cut at the board's edge",
         tile(NookWidget::quickLinks, TileSize::full, 0, 0),
         {0, 0, 108, 68}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridGeometry::tileRect(c.tile, 0, 0, widths, offsets, 30), c.rect) << c.what;
    // With no columns there is no last column to pull a tile onto, so this case has to be handled
    // before any indexing.
    EXPECT_EQ(GridGeometry::tileRect(cases[0].tile, 0, 0, {}, {}, 30), QRectF())
        << "no columns: an empty rectangle";
}

TEST(GridBoard, EditorCellsMeasureTheWholePage) {
    // The editor always measures six columns of 96 and two rows of 59 with gaps of 8: 6 × 96 + 40
    // = 616 and 2 × 59 + 8 = 126. A tile at column 2, row 1 therefore starts at 2 × 104 = 208 and
    // 59 + 8 = 67.
    EXPECT_EQ(GridGeometry::editorBoardSize(), QSizeF(616, 126));
    EXPECT_EQ(GridGeometry::editorTileRect(tile(NookWidget::clock, TileSize::wide, 2, 1)),
              QRectF(208, 67, 200, 59));
    EXPECT_EQ(GridGeometry::editorTileSize(TileSize::medium), QSizeF(304, 126));
}

TEST(TileContent, EachWidgetAndSizeGetsItsView) {
    using W = NookWidget;
    using S = TileSize;
    using V = TileView;
    // The two flags say whether a track and weather data are present. They matter only to some
    // widgets and sizes, so the cases flip a flag where the choice depends on it, or where it must
    // not.
    struct Case {
        W widget;
        S size;
        bool track;
        bool weather;
        V view;
    };
    // Without a track, small music falls back to an icon and wide music to the empty view. Without
    // weather data, the wide weather tile shows the icon, yet the square one still gets its full
    // view. The clock changes from the mini view to the large one at square, not at wide.
    const Case cases[] = {
        {W::pokemon, S::small, true, true, V::Pokemon},
        {W::music, S::small, true, true, V::MusicArt},
        {W::music, S::small, false, true, V::MusicIcon},
        {W::music, S::wide, false, true, V::MusicEmpty},
        {W::music, S::square, true, true, V::MusicPlayer},
        {W::music, S::medium, true, true, V::MusicPlayer},
        {W::clock, S::small, true, true, V::MiniClock},
        {W::clock, S::wide, true, true, V::MiniClock},
        {W::clock, S::square, true, true, V::Clock},
        {W::weather, S::small, true, true, V::WeatherSmall},
        {W::weather, S::wide, true, true, V::WeatherWide},
        {W::weather, S::wide, true, false, V::WeatherIcon},
        {W::weather, S::square, true, false, V::WeatherFull},
        {W::quickLinks, S::small, true, true, V::LinksCount},
        {W::quickLinks, S::wide, true, true, V::LinksGrid},
        {W::quickLinks, S::full, true, true, V::LinksGrid},
        {W::water, S::small, true, true, V::WaterSmall},
        {W::water, S::wide, true, true, V::WaterWide},
        {W::water, S::square, true, true, V::WaterTall},
        {W::agentMonitor, S::wide, true, true, V::AgentMonitor},
        {W::ticker, S::small, true, true, V::Ticker},
        {W::systemMonitor, S::large, true, true, V::SystemMonitor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileContent::viewFor(c.widget, c.size, c.track, c.weather), c.view)
            << int(c.widget) << " at " << int(c.size);
}

TEST(TileContent, SizesAndColours) {
    EXPECT_EQ(TileContent::padding(TileSize::small), 5);
    EXPECT_EQ(TileContent::padding(TileSize::wide), 8);
    EXPECT_EQ(TileContent::musicArtSide(80, 60), 54) << "the smaller side less 6";
    // The art is the height less 16, with a floor of 56: 60 gives 44 and is raised, 126 gives 110.
    // When the flag is false there is no size at all, which is why the result is optional.
    EXPECT_EQ(TileContent::musicPlayerArtSize(60, true), 56.0) << "never below 56";
    EXPECT_EQ(TileContent::musicPlayerArtSize(126, true), 110.0);
    EXPECT_FALSE(TileContent::musicPlayerArtSize(126, false).has_value());
    EXPECT_TRUE(TileContent::musicPlayerCompact(TileSize::square));
    EXPECT_FALSE(TileContent::musicPlayerCompact(TileSize::medium));

    const QColor art(Qt::red);
    const QColor custom(Qt::green);
    // The art's colour comes first while a track title is present, even with a custom colour
    // switched on. An empty title rules the art out although its colour is still passed in,
    // leaving the custom colour if enabled and white if not.
    EXPECT_EQ(TileContent::clockTint(true, "Song", art, true, custom), art);
    EXPECT_EQ(TileContent::clockTint(true, "", art, true, custom), custom)
        << "no track: the custom colour";
    EXPECT_EQ(TileContent::clockTint(true, "", art, false, custom), QColor(Qt::white));

    // A wide tile overrides the stored choice: a card theme is drawn as circles and names stay
    // hidden even when asked for. From square upwards the two sizes part ways, as the square
    // checks show the stored choice kept.
    EXPECT_EQ(TileContent::linksTheme(TileSize::wide, QuickLinksTheme::card),
              QuickLinksTheme::circle);
    EXPECT_FALSE(TileContent::linksShowName(TileSize::wide, true));
    EXPECT_EQ(TileContent::linksTheme(TileSize::square, QuickLinksTheme::card),
              QuickLinksTheme::card);
    EXPECT_TRUE(TileContent::linksShowName(TileSize::square, true));
}

TEST(GridQuickLinks, ButtonsPerRowAndRowsThatFit) {
    using M = GridQuickLinks::Metrics;
    const M compactCircle{QuickLinksTheme::circle, true, false};
    const M regularCard{QuickLinksTheme::card, false, true};
    struct Case {
        M m;
        double w, h;
        int perRow, rows;
    };
    // A row or column of n buttons has only n - 1 gaps, so one gap is added to the space before
    // dividing by button plus gap, and the result is cut to a whole number. At height 84, 92 / 46
    // is exactly 2, so an exact fit counts. At 10 by 10 the division gives 0, which is raised to
    // 1.
    const Case cases[] = {
        {compactCircle, 150, 100, 3, 2},                                // 160 / 48, 108 / 46
        {compactCircle, 150, 84, 3, 2},  {regularCard, 300, 100, 3, 1}, // 314 / 101.4, 112 / 80
        {regularCard, 300, 150, 3, 2},                                  // 162 / 80
        {compactCircle, 10, 10, 1, 1},                                  // never below one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridQuickLinks::perRow(c.w, c.m), c.perRow) << c.w;
        EXPECT_EQ(GridQuickLinks::rowsFit(c.h, c.m), c.rows) << c.h;
    }
}

// However many links, the buttons and the page dots stay inside the tile: past the dots the
// tile has room for, they become a window on the pages.
TEST(GridQuickLinks, ManyPagesKeepTheirDotsInsideTheTile) {
    const struct {
        double w, h;
        GridQuickLinks::Metrics m;
    } tiles[] = {
        {176, 35, {QuickLinksTheme::circle, true, false}},  // a wide tile at the editor's cells
        {72, 35, {QuickLinksTheme::circle, true, false}},   // a small one
        {328, 36, {QuickLinksTheme::circle, true, false}},  // a wide tile in the island
        {150, 100, {QuickLinksTheme::circle, true, false}}, // dots under the buttons
        {60, 100, {QuickLinksTheme::card, false, true}},    // narrower than a card button
    };
    for (const auto& t : tiles) {
        // Sweeping the count crosses the point where each tile starts paging and goes on to far
        // more pages than it has room to show dots for.
        for (int count = 1; count <= 40; ++count) {
            SCOPED_TRACE(testing::Message() << t.w << "×" << t.h << ", " << count << " links");
            const auto p = GridQuickLinks::paging(count, t.w, t.h, t.m);
            // Holds for unpaged tiles too, so it is checked before the early continue.
            EXPECT_GE(p.perPage * p.pages, count) << "every link on a page";
            if (!p.paged) {
                EXPECT_EQ(p.dots, 0);
                continue;
            }
            // There may be fewer dots than pages, and none where even two do not fit. One is ruled
            // out below.
            EXPECT_LE(p.dots, p.pages);
            EXPECT_NE(p.dots, 1) << "a lone dot says nothing";
            const double dots = GridQuickLinks::dotsWidth(p.dots);
            // Dots at the row's end share the width with at least one button and the gap between
            // them. Dots under the buttons have the whole width to themselves.
            if (p.dotsBeside) {
                EXPECT_LE(GridQuickLinks::buttonWidth(t.m) + GridQuickLinks::kDotsGap + dots, t.w);
            } else {
                EXPECT_LE(dots, t.w);
            }
        }
    }
    // Fourteen links in the editor's wide tile: three buttons a page, two dots for the
    // five pages in the 38 points the buttons leave.
    const auto fourteen = GridQuickLinks::paging(14, 176, 35, tiles[0].m);
    // Three buttons take 3 × 38 + 2 × 10 = 134 of the 176 points; less the 4-point gap, 38 remain.
    // Two dots need 35 and three need 54, so two are drawn, though 14 links at three a page make
    // five pages.
    EXPECT_TRUE(fourteen.dotsBeside);
    EXPECT_EQ(fourteen.perRow, 3);
    EXPECT_EQ(fourteen.pages, 5);
    EXPECT_EQ(fourteen.dots, 2);

    // The window follows the page shown and stops at either end.
    EXPECT_EQ(GridQuickLinks::firstDot(0, 14, 5), 0);
    // A window of five keeps the shown page in the middle, so page 6 starts it at 6 - 2 = 4. At
    // the end it stops at 14 - 5 = 9, so the last page lights the last dot. With no dots the start
    // is 0.
    EXPECT_EQ(GridQuickLinks::firstDot(6, 14, 5), 4);
    EXPECT_EQ(GridQuickLinks::firstDot(13, 14, 5), 9);
    EXPECT_EQ(GridQuickLinks::firstDot(3, 3, 5), 0) << "all the dots drawn";
    EXPECT_EQ(GridQuickLinks::firstDot(2, 4, 0), 0);
}

TEST(GridQuickLinks, LinksThatDoNotFitArePaged) {
    const GridQuickLinks::Metrics m{QuickLinksTheme::circle, true, false};
    // Three buttons a row and two rows hold exactly six links, so paging starts only with the
    // seventh.
    const auto six = GridQuickLinks::paging(6, 150, 100, m);
    EXPECT_FALSE(six.paged);
    EXPECT_EQ(six.pages, 1);
    const auto seven = GridQuickLinks::paging(7, 150, 100, m);
    EXPECT_TRUE(seven.paged);
    EXPECT_EQ(seven.perPage, 6) << "the dots take 16 points: rowsFit(84) = 2";
    EXPECT_EQ(seven.pages, 2);
    // No links means no paging, not a single empty page with dots.
    EXPECT_FALSE(GridQuickLinks::paging(0, 150, 100, m).paged);
    EXPECT_FALSE(seven.dotsBeside);

    // A wide tile of the island's grid, 36 points high: a row of 38-point buttons leaves no
    // room under it for the dots' strip, so the dots stand at the row's end and the row
    // gives up the buttons their width needs (2 dots: 35 + 4 points).
    const auto low = GridQuickLinks::paging(8, 328, 36, m);
    // Without dots the row would hold (328 + 10) / 48 = 7 buttons, one short of the eight links.
    // The dots then cost one more button, which leaves six a page and two pages.
    EXPECT_TRUE(low.paged);
    EXPECT_TRUE(low.dotsBeside);
    EXPECT_EQ(low.perRow, 6) << "(328 - 39 + 10) / 48";
    EXPECT_EQ(low.perPage, 6);
    EXPECT_EQ(low.pages, 2);
    // The parts add up to 228 + 50 + 35 + 4 = 317 of 328 points. A seventh button would need 48
    // more.
    EXPECT_LE(low.perRow * 38 + (low.perRow - 1) * 10 + GridQuickLinks::dotsWidth(low.pages) +
                  GridQuickLinks::kDotsGap,
              328)
        << "buttons and dots share the row";
    EXPECT_EQ(GridQuickLinks::dotsWidth(3), 54);

    // A page index beyond the current count, such as 5 with only two pages, is brought back to the
    // last page. Pages count from 0.
    EXPECT_EQ(GridQuickLinks::shownPage(5, 2), 1);
    EXPECT_EQ(GridQuickLinks::goPage(2, 2), 1) << "past the last page stays on it";
    EXPECT_EQ(GridQuickLinks::goPage(-1, 2), 0);

    struct Drag {
        double dx, dy;
        int step;
    };
    // The drag must exceed 24 points: 24 does nothing and 25 moves one page. Dragging left goes
    // forward and right goes back. A drag that is more vertical than horizontal, such as -30 by
    // 40, is left alone.
    for (const Drag& d :
         {Drag{-30, 40, 0}, Drag{-24, 0, 0}, Drag{-25, 0, 1}, Drag{25, 3, -1}, Drag{24, 0, 0}})
        EXPECT_EQ(GridQuickLinks::dragStep(d.dx, d.dy), d.step) << d.dx << "," << d.dy;
}

TEST(GridWater, CountsOnlyTodaysDrinks) {
    // The time and the zone are both passed in, so the day boundary does not depend on the machine
    // running the test. At seven hours ahead of UTC, 00:30 UTC is 07:30 on the same local day.
    const QTimeZone zone(7 * 3600);
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc()); // 16:00 local
    const QDateTime earlierToday(QDate(2026, 3, 10), QTime(0, 30), QTimeZone::utc());
    const QDateTime yesterday(QDate(2026, 3, 9), QTime(16, 30), QTimeZone::utc()); // 23:30
    struct Case {
        const char* what;
        qint64 consumed;
        QDateTime date;
        qint64 goal;
        qint64 shownConsumed, shownGoal;
        int percent;
    };
    // Only the percentage is capped: 3000 of 2000 shows 100 but keeps the real amount. 1999 of
    // 2000 is 99.95 and shows 99, so 100 appears only once the goal is met. A goal of 0 becomes 1
    // to avoid dividing by zero, and an invalid date counts as no drink today.
    const Case cases[] = {
        {"today", 500, earlierToday, 2000, 500, 2000, 25},
        {"an earlier day counts as nothing", 1500, yesterday, 2000, 0, 2000, 0},
        {"never logged", 700, QDateTime(), 2000, 0, 2000, 0},
        {"above the goal: full, real numbers", 3000, earlierToday, 2000, 3000, 2000, 100},
        {"a goal of 0 counts as 1", 10, earlierToday, 0, 10, 1, 100},
        {"truncated, not rounded", 1999, earlierToday, 2000, 1999, 2000, 99},
        {"one millilitre", 1, earlierToday, 2000, 1, 2000, 0},
    };
    for (const Case& c : cases) {
        const auto p = GridWater::progress(c.consumed, c.date, c.goal, now, zone);
        EXPECT_EQ(p.consumed, c.shownConsumed) << c.what;
        EXPECT_EQ(p.goal, c.shownGoal) << c.what;
        EXPECT_EQ(p.percent, c.percent) << c.what;
        EXPECT_LE(p.fraction, 1.0) << c.what;
    }
}

TEST(GridWater, LayoutsFitTheTile) {
    // The vessel is the tile's height less 16, 58 - 16 = 42, but at least 24: a height of 20 would
    // leave only 4. Its width keeps a fixed proportion of about 0.735 to the height, in the tall
    // layout as well, so the widths are compared with a tolerance.
    const auto wide58 = GridWater::wideLayout(58);
    EXPECT_EQ(wide58.vesselH, 42);
    EXPECT_NEAR(wide58.vesselW, 30.88, 0.01);
    EXPECT_EQ(wide58.buttonSide, 30);
    const auto wide20 = GridWater::wideLayout(20);
    EXPECT_EQ(wide20.vesselH, 24) << "taller than the tile, never smaller";
    EXPECT_EQ(wide20.buttonSide, 22);
    const auto tall = GridWater::tallLayout(120, 120);
    EXPECT_EQ(tall.vesselH, 78);
    EXPECT_NEAR(tall.vesselW, 57.35, 0.01);
    EXPECT_EQ(tall.buttonSide, 32);
}

} // namespace
} // namespace nimbrel
