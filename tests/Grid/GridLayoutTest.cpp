// Tile sizes, the size clamp and the placement rules of a grid page.

#include "app/Grid/GridLayout.h"
#include "app/Settings/Values/GridPage.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Each call makes a fresh id, so two tiles built with equal arguments are still different tiles.
// The default place suits tests that let the layout choose one.
IslandTile tile(NookWidget widget, TileSize size, qint64 col = 0, qint64 row = 0) {
    return IslandTile{QUuid::createUuid(), widget, size, col, row};
}

// Lists positions in tile order. The ids are random, so whole tiles could not be compared with
// literals.
QList<std::pair<qint64, qint64>> places(const GridPage& page) {
    QList<std::pair<qint64, qint64>> out;
    for (const IslandTile& t : page)
        out.append({t.col, t.row});
    return out;
}

TEST(TileSizes, SpansAndRawValues) {
    // Both arrays are indexed by the enum's integer value, so they depend on the order small,
    // wide, square, medium, large, full. Reordering the enum means reordering them.
    const int cols[] = {1, 2, 2, 3, 4, 6};
    const int rows[] = {1, 1, 2, 2, 2, 2};
    for (TileSize size : allCases<TileSize>()) {
        EXPECT_EQ(tileCols(size), cols[int(size)]);
        EXPECT_EQ(tileRows(size), rows[int(size)]);
        EXPECT_EQ(fromRawValue<TileSize>(rawValue(size)), size);
    }
    // Raw values match exactly: letter case counts and spaces are not trimmed.
    EXPECT_EQ(fromRawValue<TileSize>("Small"), std::nullopt);
    EXPECT_EQ(fromRawValue<TileSize>(" small"), std::nullopt);
}

TEST(TileSizes, ClampTable) {
    using S = TileSize;
    // Requested size → music, quick links, any other widget.
    const std::tuple<S, S, S, S> table[] = {
        {S::small, S::square, S::small, S::small},    {S::wide, S::square, S::wide, S::wide},
        {S::square, S::square, S::square, S::square}, {S::medium, S::medium, S::medium, S::square},
        {S::large, S::medium, S::large, S::square},   {S::full, S::medium, S::full, S::square},
    };
    // Clamping can go up as well as down: music asked for small becomes square, and asked for full
    // becomes medium. Quick links keep every size, while the other widgets tested stop at square.
    for (const auto& [requested, music, links, other] : table) {
        EXPECT_EQ(clampTileSize(NookWidget::music, requested), music);
        EXPECT_EQ(clampTileSize(NookWidget::quickLinks, requested), links);
        for (NookWidget w : {NookWidget::clock, NookWidget::pokemon, NookWidget::systemMonitor})
            EXPECT_EQ(clampTileSize(w, requested), other);
    }
}

// A valid page keeps each tile inside six columns and two rows with no two tiles overlapping. A
// large tile at column 3 would end at 3 + 4 = 7 and is refused, a wide one at column 4 ends at
// exactly 6 and fits, and a square on row 1 would need a third row.
TEST(GridLayout, Validity) {
    struct Case {
        const char* what;
        GridPage page;
        bool valid;
    } cases[] = {
        {"empty", {}, true},
        {"large at column 3 overflows",
         {tile(NookWidget::quickLinks, TileSize::large, 3, 0)},
         false},
        {"wide on row 1", {tile(NookWidget::clock, TileSize::wide, 4, 1)}, true},
        {"square on row 1", {tile(NookWidget::clock, TileSize::square, 0, 1)}, false},
        {"negative column", {tile(NookWidget::clock, TileSize::small, -1, 0)}, false},
        {"negative row", {tile(NookWidget::clock, TileSize::small, 0, -1)}, false},
        {"same place twice",
         {tile(NookWidget::clock, TileSize::small, 1, 1),
          tile(NookWidget::water, TileSize::small, 1, 1)},
         false},
        {"full page", {tile(NookWidget::quickLinks, TileSize::full, 0, 0)}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridLayout::isValid(c.page), c.valid) << c.what;
    // The same tile listed twice, id included, is refused just as two different tiles on one place
    // are.
    const IslandTile same = tile(NookWidget::clock, TileSize::small, 2, 0);
    EXPECT_FALSE(GridLayout::isValid({same, same}));
}

TEST(GridLayout, NormaliseFillsRowsBeforeTheNextRow) {
    GridPage page{tile(NookWidget::music, TileSize::square),
                  tile(NookWidget::clock, TileSize::wide), tile(NookWidget::water, TileSize::small),
                  tile(NookWidget::ticker, TileSize::wide)};
    // The square takes columns 0 and 1 of both rows, the wide tile columns 2 and 3, and the small
    // one column 4. Only column 5 is left on row 0, so the last wide tile drops to row 1 at column
    // 2.
    GridLayout::normalize(page);
    EXPECT_EQ(places(page), (QList<std::pair<qint64, qint64>>{{0, 0}, {2, 0}, {4, 0}, {2, 1}}));

    // A tile that fits nowhere keeps its place and covers nothing.
    GridPage crowded{tile(NookWidget::clock, TileSize::small, 3, 1),
                     tile(NookWidget::quickLinks, TileSize::full, 4, 1)};
    // The small tile is placed first and moves to the top left corner, after which a 6×2 tile has
    // no room. Normalising works within one page, so its result can still be invalid; the test
    // below shows repairPage spreading tiles over several pages instead.
    GridLayout::normalize(crowded);
    EXPECT_EQ(places(crowded), (QList<std::pair<qint64, qint64>>{{0, 0}, {4, 1}}));
    EXPECT_FALSE(GridLayout::isValid(crowded));

    GridPage empty;
    GridLayout::normalize(empty);
    EXPECT_TRUE(empty.isEmpty());
}

// Random pages, repaired: every page valid, no tile lost or changed but for its place, and
// the order of the tiles kept.
TEST(GridLayout, RepairedRandomPagesAreAlwaysValid) {
    // The fixed seed gives the same pages on each run, so a failure can be reproduced.
    QRandomGenerator random(20261216);
    const QList<NookWidget> widgets = allCases<NookWidget>();
    for (int round = 0; round < 500; ++round) {
        GridPage page;
        // The upper bound is exclusive: a page gets 0 to 8 tiles, so empty pages are covered too.
        const int count = random.bounded(0, 9);
        for (int i = 0; i < count; ++i) {
            const NookWidget w = widgets[random.bounded(int(widgets.size()))];
            const TileSize s = clampTileSize(w, TileSize(random.bounded(6)));
            // Columns run from -1 to 6 and rows from -1 to 2, one step outside the grid on either
            // side, so pages with bad places turn up along with overlapping ones.
            page.append(tile(w, s, random.bounded(-1, 7), random.bounded(-1, 3)));
        }
        const GridPages repaired = GridLayout::repairPage(page);
        GridPage flattened;
        for (const GridPage& p : repaired) {
            EXPECT_TRUE(GridLayout::isValid(p));
            flattened.append(p);
        }
        ASSERT_EQ(flattened.size(), page.size());
        // A page that is already valid must come back alone and untouched. That includes the empty
        // page, which gives one empty page and not an empty list.
        if (GridLayout::isValid(page)) {
            EXPECT_EQ(repaired, GridPages{page});
        }
        // The first page keeps the original order of the tiles it holds.
        QList<QUuid> originalOrder;
        for (const IslandTile& t : page)
            originalOrder.append(t.id);
        for (const GridPage& p : repaired) {
            // Starting at -1 lets index 0 pass. The strict comparison also catches a tile repeated
            // within a page. The counter restarts for each page, so order is checked inside pages
            // and not across them.
            qsizetype last = -1;
            for (const IslandTile& t : p) {
                const qsizetype index = originalOrder.indexOf(t.id);
                // Fatal because the index is used to read the original page just below.
                ASSERT_GE(index, 0);
                EXPECT_GT(index, last);
                last = index;
                EXPECT_EQ(t.widget, page[index].widget);
                EXPECT_EQ(t.size, page[index].size);
            }
        }
    }
}

TEST(GridLayout, ColumnOffsets) {
    // Each offset adds the widths and gaps before it: 100 + 8 = 108, then 108 + 60 + 8 = 176. The
    // last width affects no offset, and no columns give no offsets.
    EXPECT_EQ(GridLayout::columnOffsets({100, 60, 60}, 8), (QList<double>{0, 108, 176}));
    EXPECT_TRUE(GridLayout::columnOffsets({}, 8).isEmpty());
}

} // namespace
} // namespace nimbrel
