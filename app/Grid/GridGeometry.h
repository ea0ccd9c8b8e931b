#pragma once

#include "app/Settings/Values/GridPage.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace nimbrel::GridGeometry {

// Space between tiles, across and down (points).
inline constexpr double kGap = 8;
// Corner radius of every tile.
inline constexpr double kTileRadius = 14;

// Where the tiles of one page sit on a board built from the page's column widths and row
// height. The board shows only the columns and rows the tiles span, starting at the page's
// leftmost column and top row; a column inside that span that no tile covers has width 0
// but keeps its gap. One function for the island and the sheets, so both agree.
struct Board {
    QSizeF size;
    // One rectangle per tile, in page order, relative to the board's top-left corner.
    QList<QRectF> tiles;
};

Board layoutBoard(const GridPage& page, const QList<double>& columnWidths, double rowHeight,
                  qint64 rows);

// The rectangle of one tile on such a board. A tile whose first column lies outside the
// board is pulled onto its last column, and every tile is at least one column wide, so a
// page that could not be repaired still draws every tile somewhere.
QRectF tileRect(const IslandTile& tile, qint64 minCol, qint64 minRow, const QList<double>& widths,
                const QList<double>& offsets, double rowHeight);

// The editor's fixed cells that the developer sheets use: 96 × 59 with gaps of 8, so the
// whole 6 × 2 page measures 616 × 126.
inline constexpr double kEditorCellW = 96;
inline constexpr double kEditorCellH = 59;
QSizeF editorTileSize(TileSize size);
QRectF editorTileRect(const IslandTile& tile);
QSizeF editorBoardSize();

} // namespace nimbrel::GridGeometry
