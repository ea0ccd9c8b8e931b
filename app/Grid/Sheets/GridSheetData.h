#pragma once

#include "app/Settings/QuickLink.h"
#include "app/Settings/Values/GridPage.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>

namespace nimbrel {

class Settings;

// The fixed sample data and the measured geometry of the three grid developer sheets
// ("--grid-sheet", "--island-match", "--grid-sizes"). Their texts are the sheets' own,
// shown as written in every language.
namespace GridSheetData {

struct Sample {
    QString caption;
    GridPage tiles;
};

// The five captioned boards of the grid sheet.
const QList<Sample>& gridSamples();
// The four rows of the island-match sheet.
QList<Sample> islandMatchRows();
// Every nook widget in case order with the name the size matrix shows.
struct MatrixRow {
    NookWidget widget;
    QString name;
    QList<TileSize> sizes;
};
QList<MatrixRow> sizeMatrix();

// The sample quick links: "App1" … "App<count>", the first `count` symbols, colours from
// `palette` in turn.
QuickLinkList sampleLinks(int count, const QList<QColor>& palette);
// The palettes of the three sheets: 12, 6 and 8 named colours.
QList<QColor> gridSheetPalette();
QList<QColor> islandMatchPalette();
QList<QColor> gridSizesPalette();

// What one island-match row measures with the settings: the natural board width, the
// tab-bar floor, the notch width, the panel, the bounding cells and the row height.
struct IslandMatch {
    double boardWidth = 0;  // Wc
    double barFloor = 0;    // F
    double notchWidth = 0;  // wn
    double panelWidth = 0;  // W
    double panelHeight = 0; // H
    double boardHeight = 0; // Hb
    double rowHeight = 0;   // hr
    qint64 cols = 0;
    qint64 rows = 0;
};
IslandMatch measure(const Settings& settings, const GridPage& tiles, double notchWidth);
// "panel W×H pt · sàn thanh-bar F · board tự nhiên Wc · c×r cột·hàng · ô căn giữa (trống 2
// bên)", every number with its fraction dropped.
QString infoLine(const IslandMatch& m);

// The three sheets as their views read them.
// [{caption, tiles: [{widget, size, x, y, w, h}]}] at the editor's cell geometry.
QVariantList gridSheetModel();
// [{caption, info, panelWidth, panelHeight, boardWidth, boardHeight, notchWidth,
//   tiles: [{widget, size, x, y, w, h}]}] at each row's natural geometry.
QVariantList islandMatchModel(const Settings& settings, double notchWidth);
// [{name, cells: [{widget, size, w, h, label}]}].
QVariantList sizeMatrixModel();

} // namespace GridSheetData
} // namespace nimbrel
