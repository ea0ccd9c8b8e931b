/*
 * Decides which tile sizes a widget may take and where tiles sit on a page. Placement is worked
 * out on a temporary map of occupied cells, filled as each tile is accepted, so list order decides
 * who gets a cell first. Repair checks the page, re-places its tiles if the check fails, and
 * carries those without room to further pages.
 */
#include "app/Settings/Values/GridPage.h"

namespace nimbrel {

QList<TileSize> allowedSizes(NookWidget widget) {
    switch (widget) {
    case NookWidget::music:
        return {TileSize::square, TileSize::medium};
    case NookWidget::quickLinks:
        return allCases<TileSize>();
    default:
        return {TileSize::small, TileSize::wide, TileSize::square};
    }
}

// For example, a default-case widget asked for medium (area 6) gets square (4), the largest of 1,
// 2 and 4. Music asked for small (1) has nothing that small, so it gets its first size, square.
TileSize clampTileSize(NookWidget widget, TileSize requested) {
    const QList<TileSize> allowed = allowedSizes(widget);
    if (allowed.contains(requested))
        return requested;
    std::optional<TileSize> best;
    for (TileSize size : allowed) {
        if (tileArea(size) > tileArea(requested))
            continue;
        // Only a strictly larger area replaces the best, so the earlier size wins ties.
        if (!best || tileArea(size) > tileArea(*best))
            best = size;
    }
    if (best)
        return *best;
    return allowed.isEmpty() ? TileSize::small : allowed.first();
}

namespace GridLayout {
namespace {

using Occupancy = std::array<std::array<bool, kColumns>, kRows>;

// The rect must lie inside the page, since the indexing here and in isFree() is unchecked.
void fill(Occupancy& map, const Rect& rect) {
    for (int r = rect.row; r < rect.row + rect.rows; ++r)
        for (int c = rect.col; c < rect.col + rect.cols; ++c)
            map[std::size_t(r)][std::size_t(c)] = true;
}

bool isFree(const Occupancy& map, const Rect& rect) {
    for (int r = rect.row; r < rect.row + rect.rows; ++r)
        for (int c = rect.col; c < rect.col + rect.cols; ++c)
            if (map[std::size_t(r)][std::size_t(c)])
                return false;
    return true;
}

std::optional<Rect> firstFit(TileSize size, Occupancy& map) {
    const int w = tileCols(size);
    const int h = tileRows(size);
    // A two-row tile can only start at row 0, as kRows - h is 0.
    for (int row = 0; row <= kRows - h; ++row) {
        for (int col = 0; col <= kColumns - w; ++col) {
            const Rect candidate{col, row, w, h};
            if (isFree(map, candidate)) {
                fill(map, candidate);
                return candidate;
            }
        }
    }
    return std::nullopt;
}

// Normalises in place and returns the indexes of the tiles that found no place.
QList<qsizetype> place(GridPage& page) {
    Occupancy map{};
    QList<qsizetype> unplaced;
    // Later tiles can fill gaps left by earlier ones: wide, large, small puts the small tile at
    // column 0, row 1, below the wide one.
    for (qsizetype i = 0; i < page.size(); ++i) {
        if (const auto rect = firstFit(page[i].size, map)) {
            page[i].col = rect->col;
            page[i].row = rect->row;
        } else {
            unplaced.append(i);
        }
    }
    return unplaced;
}

} // namespace

bool isValid(const GridPage& page) {
    Occupancy map{};
    for (const IslandTile& tile : page) {
        const qint64 cols = tileCols(tile.size);
        const qint64 rows = tileRows(tile.size);
        if (tile.col < 0 || tile.row < 0 || tile.col + cols > kColumns || tile.row + rows > kRows)
            return false;
        // Narrowing to int comes after the range check; a huge stored column could otherwise wrap
        // into the page.
        const Rect rect{int(tile.col), int(tile.row), int(cols), int(rows)};
        if (!isFree(map, rect))
            return false;
        fill(map, rect);
    }
    return true;
}

void normalize(GridPage& page) {
    place(page);
}

GridPages repairPage(GridPage page) {
    if (isValid(page))
        return {page};
    const QList<qsizetype> unplaced = place(page);
    GridPage overflow;
    // Indexes were collected in ascending order, so removing from the back keeps the remaining
    // ones correct, and prepending restores the tiles' original order.
    for (auto it = unplaced.rbegin(); it != unplaced.rend(); ++it)
        overflow.prepend(page.takeAt(*it));
    GridPages pages{page};
    // Every tile fits an empty page on its own, so each round places at least one tile.
    if (!overflow.isEmpty())
        pages.append(repairPage(overflow));
    return pages;
}

} // namespace GridLayout
} // namespace nimbrel
