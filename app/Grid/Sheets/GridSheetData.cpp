/*
 * Builds the fixed boards, links and colours of the three sheets and turns them into nested lists
 * and maps that QML can read. The grid and matrix models take their geometry from GridGeometry's
 * editor functions and need no settings. The island model first runs measure() on each row, then
 * lays out the tiles with the same row height and row count, so panel, board and tiles agree.
 */
#include "app/Grid/Sheets/GridSheetData.h"

#include "app/Grid/GridGeometry.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/DateTimeText.h"
#include "app/Settings/Settings.h"

#include <QUuid>

#include <cmath>

namespace nimbrel::GridSheetData {

namespace {

// Columns and rows count grid cells from 0; each call draws a new random id.
IslandTile tile(NookWidget widget, TileSize size, qint64 col, qint64 row) {
    return IslandTile{QUuid::createUuid(), widget, size, col, row};
}

// The standard named colours the quick links are painted with.
const QColor kBlue(0, 122, 255);
const QColor kRed(255, 59, 48);
const QColor kGreen(52, 199, 89);
const QColor kOrange(255, 149, 0);
const QColor kPurple(175, 82, 222);
const QColor kPink(255, 45, 85);
const QColor kTeal(48, 176, 199);
const QColor kYellow(255, 204, 0);
const QColor kMint(0, 199, 190);
const QColor kIndigo(88, 86, 214);
const QColor kCyan(50, 173, 230);
const QColor kBrown(162, 132, 94);

const char* const kSymbols[] = {"f.square.fill",       "photo.fill", "envelope.fill", "music.note",
                                "cart.fill",           "map.fill",   "calendar",      "bag.fill",
                                "gamecontroller.fill", "book.fill",  "globe",         "phone.fill",
                                "message.fill",        "video.fill"};

// Truncates instead of rounding: 497.9 gives "497".
QString whole(double v) {
    return QString::number(qint64(std::trunc(v)));
}

// Enums go over as plain ints, since the model is untyped; GridRules turns such ints back into
// enums and checks their range.
QVariantMap tileEntry(const IslandTile& t, const QRectF& r) {
    return QVariantMap{{"widget", int(t.widget)}, {"size", int(t.size)}, {"x", r.x()}, {"y", r.y()},
                       {"w", r.width()},          {"h", r.height()}};
}

} // namespace

const QList<Sample>& gridSamples() {
    // Built once on the first call, so the tile ids stay the same for the whole run and the
    // returned reference stays valid.
    static const QList<Sample> samples{
        {QStringLiteral("Nhạc 2×2 · Giờ 2×1 · Nước 1×1"),
         {tile(NookWidget::music, TileSize::square, 0, 0),
          tile(NookWidget::clock, TileSize::wide, 2, 0),
          tile(NookWidget::water, TileSize::small, 2, 1)}},
        {QStringLiteral("Đồng hồ DƯỚI · Nước trên · Nhạc phải"),
         {tile(NookWidget::water, TileSize::small, 0, 0),
          tile(NookWidget::clock, TileSize::wide, 0, 1),
          tile(NookWidget::music, TileSize::square, 2, 0)}},
        // The caption names a 6×2 links tile; the sample has always drawn a small one.
        {QStringLiteral("Nhạc 3×2 · Liên kết 6×2"),
         {tile(NookWidget::music, TileSize::medium, 0, 0),
          tile(NookWidget::quickLinks, TileSize::small, 3, 0)}},
        {QStringLiteral("Bốn ô 2×1"),
         {tile(NookWidget::clock, TileSize::wide, 0, 0),
          tile(NookWidget::water, TileSize::wide, 2, 0),
          tile(NookWidget::weather, TileSize::wide, 0, 1),
          tile(NookWidget::quickLinks, TileSize::wide, 2, 1)}},
        {QStringLiteral("Liên kết 2×2 (nhiều icon → carousel)"),
         {tile(NookWidget::quickLinks, TileSize::square, 0, 0)}},
    };
    return samples;
}

// Built anew on each call, with new tile ids. In the last row the large tile fills columns 0 to 3
// and the two wide tiles stand one above the other from column 4, which makes a board of 6×2
// cells.
QList<Sample> islandMatchRows() {
    return {
        {QStringLiteral("3 ô 2×2 — Nhạc · Thời tiết · Giờ"),
         {tile(NookWidget::music, TileSize::square, 0, 0),
          tile(NookWidget::weather, TileSize::square, 2, 0),
          tile(NookWidget::clock, TileSize::square, 4, 0)}},
        {QStringLiteral("2 ô 2×2 — Thời tiết · Liên kết"),
         {tile(NookWidget::weather, TileSize::square, 0, 0),
          tile(NookWidget::quickLinks, TileSize::square, 2, 0)}},
        {QStringLiteral("2 ô 2×2 — Nhạc · Giờ"),
         {tile(NookWidget::music, TileSize::square, 0, 0),
          tile(NookWidget::clock, TileSize::square, 2, 0)}},
        {QStringLiteral("Như ảnh: Nhạc(4×2) · Thời tiết(2×1) · Giờ(2×1)"),
         {tile(NookWidget::music, TileSize::large, 0, 0),
          tile(NookWidget::weather, TileSize::wide, 4, 0),
          tile(NookWidget::clock, TileSize::wide, 4, 1)}},
    };
}

// Lists only widgets and names; the sizes come from allowedSizes(), so a change to that rule
// reaches the sheet without an edit here.
QList<MatrixRow> sizeMatrix() {
    const QList<std::pair<NookWidget, const char*>> names{
        {NookWidget::pokemon, "Pokémon"},
        {NookWidget::music, "Nhạc"},
        {NookWidget::clock, "Đồng hồ"},
        {NookWidget::weather, "Thời tiết"},
        {NookWidget::quickLinks, "Liên kết nhanh"},
        {NookWidget::water, "Nước"},
        {NookWidget::agentMonitor, "Agent Monitor"},
        {NookWidget::ticker, "Giá coin"},
        {NookWidget::systemMonitor, "System Monitor"},
    };
    QList<MatrixRow> rows;
    for (const auto& [widget, name] : names)
        rows.append(MatrixRow{widget, QString::fromUtf8(name), allowedSizes(widget)});
    return rows;
}

// The count is forced into 0 to 14, the number of symbols, and colours start again when the
// palette runs out: with 14 links and 12 colours, App13 has index 12, 12 % 12 = 0, and is blue
// like App1. An empty palette gives blue throughout, which also keeps the modulo from dividing by
// zero.
QuickLinkList sampleLinks(int count, const QList<QColor>& palette) {
    QuickLinkList links;
    const int n = std::clamp(count, 0, int(std::size(kSymbols)));
    for (int i = 0; i < n; ++i) {
        QuickLink link;
        link.id = QUuid::createUuid();
        link.name = QStringLiteral("App%1").arg(i + 1);
        link.symbol = QString::fromLatin1(kSymbols[i]);
        link.color = palette.isEmpty() ? QColor(kBlue) : palette.at(i % palette.size());
        links.append(link);
    }
    return links;
}

QList<QColor> gridSheetPalette() {
    return {kBlue, kRed,    kGreen, kOrange, kPurple, kPink,
            kTeal, kYellow, kMint,  kIndigo, kCyan,   kBrown};
}

QList<QColor> islandMatchPalette() {
    return {kBlue, kRed, kGreen, kOrange, kPurple, kPink};
}

// Has 8 colours for the 8 links this sheet asks for, so none repeats. The three palettes begin in
// the same order, so App1 to App6 have the same colours on each sheet.
QList<QColor> gridSizesPalette() {
    return {kBlue, kRed, kGreen, kOrange, kPurple, kPink, kTeal, kYellow};
}

IslandMatch measure(const Settings& settings, const GridPage& tiles, double notchWidth) {
    IslandMatch m;
    m.boardWidth = settings.gridContentWidth(tiles);
    m.barFloor = settings.nookTopBarFloor();
    m.notchWidth = notchWidth;
    // The widest demand wins. With a 200 notch, a 400 board and a floor of 300 the candidates are
    // 320, 498 and 300, so the panel is 498 wide; a 150 board gives 248, and the notch's 320
    // decides.
    m.panelWidth = std::max({notchWidth + 120, m.boardWidth + 98, m.barFloor});
    const Settings::Cells cells = Settings::gridBoundCells(tiles);
    m.cols = cells.cols;
    m.rows = cells.rows;
    m.rowHeight = settings.islandGridRowH(tiles);
    // Gaps stand only between rows, hence one fewer than rows: two rows of 70 give 140 plus one
    // kGap. The formula expects at least one row.
    m.boardHeight = double(m.rows) * m.rowHeight + double(m.rows - 1) * GridGeometry::kGap;
    // The panel adds a fixed 90 to the board's height, so a board 150 high gives a panel of 240.
    m.panelHeight = m.boardHeight + 50 + 40;
    return m;
}

QString infoLine(const IslandMatch& m) {
    return QStringLiteral("panel ") + whole(m.panelWidth) + QStringLiteral("×") +
           whole(m.panelHeight) + QStringLiteral(" pt · sàn thanh-bar ") + whole(m.barFloor) +
           QStringLiteral(" · board tự nhiên ") + whole(m.boardWidth) + QStringLiteral(" · ") +
           QString::number(m.cols) + QStringLiteral("×") + QString::number(m.rows) +
           QStringLiteral(" cột·hàng · ô căn giữa (trống 2 bên)");
}

QVariantList gridSheetModel() {
    QVariantList out;
    for (const Sample& sample : gridSamples()) {
        QVariantList tiles;
        for (const IslandTile& t : sample.tiles)
            tiles.append(tileEntry(t, GridGeometry::editorTileRect(t)));
        out.append(QVariantMap{{"caption", sample.caption}, {"tiles", tiles}});
    }
    return out;
}

namespace {

// The mock's status corner: Wednesday 17 June, 15:28, a full battery and the gear, written
// as the status corner writes them in the interface language.
QString statusSample(const Settings& settings) {
    // A fixed moment keeps the picture from changing with the day it is drawn; the 24-hour setting
    // and the interface language still alter the text.
    const QDateTime moment(QDate(2026, 6, 17), QTime(15, 28));
    const QString date = DateTimeText::shortDateText(moment, currentAppLang());
    return date + QStringLiteral("  ") +
           DateTimeText::timeText(moment, settings.clock24Hour(), false, currentAppLang()) +
           QStringLiteral(u"  🔋100%  ⚙");
}

} // namespace

QVariantList islandMatchModel(const Settings& settings, double notchWidth) {
    QVariantList out;
    const QString status = statusSample(settings);
    for (const Sample& row : islandMatchRows()) {
        const IslandMatch m = measure(settings, row.tiles, notchWidth);
        const GridGeometry::Board board = GridGeometry::layoutBoard(
            row.tiles, settings.gridColumnWidths(row.tiles), m.rowHeight, m.rows);
        QVariantList tiles;
        // Tiles and rectangles are matched by index. value() gives an empty rectangle where the
        // board has none, instead of reading past the end.
        for (qsizetype i = 0; i < row.tiles.size(); ++i)
            tiles.append(tileEntry(row.tiles.at(i), board.tiles.value(i)));
        out.append(QVariantMap{{"caption", row.caption},
                               {"info", infoLine(m)},
                               {"status", status},
                               {"panelWidth", m.panelWidth},
                               {"panelHeight", m.panelHeight},
                               {"boardWidth", m.boardWidth},
                               {"boardHeight", m.boardHeight},
                               {"notchWidth", notchWidth},
                               {"tiles", tiles}});
    }
    return out;
}

// Cells carry a size but no position. The label counts grid cells: two columns by one row reads
// "2×1".
QVariantList sizeMatrixModel() {
    QVariantList out;
    for (const MatrixRow& row : sizeMatrix()) {
        QVariantList cells;
        for (const TileSize size : row.sizes) {
            const QSizeF s = GridGeometry::editorTileSize(size);
            cells.append(QVariantMap{
                {"widget", int(row.widget)},
                {"size", int(size)},
                {"w", s.width()},
                {"h", s.height()},
                {"label", QStringLiteral("%1×%2").arg(tileCols(size)).arg(tileRows(size))}});
        }
        out.append(QVariantMap{{"name", row.name}, {"cells", cells}});
    }
    return out;
}

} // namespace nimbrel::GridSheetData
