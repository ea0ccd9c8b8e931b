/*
 * Turns grid cells into rectangles in points. layoutBoard sizes the board, finds the page's
 * leftmost column and top row, and has tileRect place the tiles relative to them, using offsets
 * computed with the same gap. The editor functions skip those steps: their cells have a fixed size
 * and are placed by absolute column and row.
 */
#include "app/Grid/GridGeometry.h"

#include "app/Grid/GridLayout.h"

#include <algorithm>

namespace nimbrel::GridGeometry {

QRectF tileRect(const IslandTile& tile, qint64 minCol, qint64 minRow, const QList<double>& widths,
                const QList<double>& offsets, double rowHeight) {
    const qint64 n = widths.size();
    // Both lists are indexed by the same column below, so a length mismatch yields an empty
    // rectangle instead of a read out of range.
    if (n == 0 || offsets.size() != n)
        return {};
    const qint64 relCol = tile.col - minCol;
    const qint64 relRow = tile.row - minRow;
    // Start is held to an existing column and end to at least one past it. With three columns, a
    // tile at relative column 5 gets start 2 and end 3; a two-column tile at 1 spans 1 to 3, two
    // widths plus one gap.
    const qint64 start = relCol < 0 ? 0 : std::min(relCol, n - 1);
    const qint64 end = std::max(start + 1, std::min(n, relCol + tileCols(tile.size)));
    double width = kGap * double(end - start - 1);
    for (qint64 i = start; i < end; ++i)
        width += widths.at(i);
    const int rows = tileRows(tile.size);
    const double height = double(rows) * rowHeight + kGap * double(rows - 1);
    return {offsets.at(start), (rowHeight + kGap) * double(relRow), width, height};
}

Board layoutBoard(const GridPage& page, const QList<double>& columnWidths, double rowHeight,
                  qint64 rows) {
    Board board;
    double width = 0;
    for (double w : columnWidths)
        width += w;
    if (!columnWidths.isEmpty())
        width += kGap * double(columnWidths.size() - 1);
    // Two rows of 59 give 118 + 8 = 126; the max keeps zero rows from subtracting a gap.
    board.size = {width, double(rows) * rowHeight + kGap * double(std::max<qint64>(rows - 1, 0))};

    qint64 minCol = 0;
    qint64 minRow = 0;
    if (!page.isEmpty()) {
        minCol = std::min_element(page.begin(), page.end(), [](const auto& a, const auto& b) {
                     return a.col < b.col;
                 })->col;
        minRow = std::min_element(page.begin(), page.end(), [](const auto& a, const auto& b) {
                     return a.row < b.row;
                 })->row;
    }
    const QList<double> offsets = GridLayout::columnOffsets(columnWidths, kGap);
    for (const IslandTile& tile : page)
        board.tiles.append(tileRect(tile, minCol, minRow, columnWidths, offsets, rowHeight));
    return board;
}

QSizeF editorTileSize(TileSize size) {
    const int c = tileCols(size);
    const int r = tileRows(size);
    return {c * kEditorCellW + (c - 1) * kGap, r * kEditorCellH + (r - 1) * kGap};
}

QRectF editorTileRect(const IslandTile& tile) {
    return {
        QPointF(double(tile.col) * (kEditorCellW + kGap), double(tile.row) * (kEditorCellH + kGap)),
        editorTileSize(tile.size)};
}

QSizeF editorBoardSize() {
    return editorTileSize(TileSize::full);
}

} // namespace nimbrel::GridGeometry
