// The expanded player in its states, drawn on a 2× display with Qt Quick's OpenGL renderer
// on a black island panel and gathered into one labelled contact sheet for eyeballing
// (music-player-sheet.png). The clock is fixed, so the seek bar and the lyric line of each
// state are the same on every run. The checks are coarse: a state that warns, draws no
// text or loses its seek bar fails.
#include "tests/Music/PlayerWorld.h"

#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <QDir>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <iostream>
#include <vector>

// Walks through a table of player states and turns each into a picture. A state's callback edits
// the track, the settings and the lyric text. These feed a new PlayerWorld and the fixture's HTTP
// server, and the QML view bound to that world is shown in a window and grabbed. The grabs collect
// as cells, which are tiled into one image once the last state is done. The imports pull in the
// static QML plugins and stay outside the namespaces, because the macro declares symbols with
// global names.
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicPlayerPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWeatherPlugin)

namespace nimbrel::test {
namespace {

// The raw string keeps each \n as a JSON escape, so the lyric service's answer stays valid JSON.
// The line at 0:33 has no words.
const char* kSong =
    R"({"syncedLyrics":"[00:05.00]Streetlights hum a borrowed tune\n[00:12.00]We count the windows one by one\n[00:19.00]Every door a different room\n[00:26.00]And every room a setting sun\n[00:33.00]\n[00:40.00]Hold the line until it's gone"})";

struct SheetState {
    const char* name;
    QSize size; // points
    bool compact;
    bool seekBar; // the state shows a seek bar
    // Sets up the track, the settings and the lyric service's answer.
    std::function<void(PlayerState&, Settings&, QString& lyrics)> enter;
};

const std::vector<SheetState>& states() {
    static const std::vector<SheetState> all{
        {"playing, lyrics panel",
         {420, 150},
         false,
         true,
         [](PlayerState& p, Settings& s, QString& lyrics) {
             // 20 s falls between the lines at 0:19 and 0:26, so "Every door a different room" is
             // current, with lines on both sides of it.
             p.positionUs = 20'000'000;
             s.setLyricsPanel(true);
             lyrics = QString::fromUtf8(kSong);
         }},
        {"playing, lyric title line",
         {420, 150},
         false,
         true,
         [](PlayerState& p, Settings&, QString& lyrics) {
             p.positionUs = 13'000'000;
             lyrics = QString::fromUtf8(kSong);
         }},
        {"paused",
         {420, 150},
         false,
         true,
         [](PlayerState& p, Settings&, QString&) {
             p.status = QStringLiteral("Paused");
             // The lyric text stays empty here, so the server answers 404 for this state.
             p.positionUs = 95'000'000;
         }},
        {"no artwork, no names",
         {420, 150},
         false,
         true,
         [](PlayerState& p, Settings&, QString&) {
             // An empty URL also makes the test skip its wait for artwork, which would otherwise
             // run into the timeout.
             p.artUrl.clear();
             p.artist.clear();
             p.album.clear();
             p.positionUs = 3'000'000;
         }},
        {"long marquee title",
         {420, 150},
         false,
         true,
         [](PlayerState& p, Settings& s, QString&) {
             p.title = QStringLiteral(
                 "An Exceptionally Long Title That Cannot Possibly Fit On One Line (Extended "
                 "Live Version)");
             // With lyrics off the title is plain scrolling text rather than the lyric title line.
             s.setLyricsEnabled(false);
             p.positionUs = 61'000'000;
         }},
        {"browser source",
         {420, 150},
         false,
         true,
         [](PlayerState& p, Settings&, QString&) {
             p.busName = QStringLiteral("org.mpris.MediaPlayer2.chromium.instance42");
             p.identity = QStringLiteral("Chromium");
             p.title = QStringLiteral("Lecture 4 - Fourier series");
             p.artist.clear();
             p.album.clear();
             // The bar is still shown for a player that cannot seek: 600 s of 3000 s fills a fifth
             // of it.
             p.canSeek = false;
             p.positionUs = 600'000'000;
             p.lengthUs = 3'000'000'000;
         }},
        {"compact (nook widget)",
         {330, 140},
         true,
         true,
         [](PlayerState& p, Settings&, QString&) {
             p.positionUs = 150'000'000;
         }},
    };
    return all;
}

// Counts the pixels of the area whose darkest channel is at least 110. The area is in image
// pixels, not points, and is clipped to the image; an empty overlap gives 0.
int brightPixels(const QImage& image, const QRect& area) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Taking the smallest channel leaves out strong colours: the blue backdrop has 0x3a
            // (58) and the artwork 0x3c (60), while white or light grey text passes.
            n += std::min({qRed(p), qGreen(p), qBlue(p)}) >= 110 ? 1 : 0;
        }
    }
    return n;
}

struct Cell {
    QString name;
    QImage image;
};

// Lays the cells out row by row in two columns, each under its label. Sizes are in points, so dpr
// must be above zero and must be the ratio the images were grabbed at.
QImage composeSheet(const std::vector<Cell>& cells, qreal dpr) {
    constexpr int kGap = 16;
    constexpr int kLabel = 22;
    constexpr int kColumns = 2;
    int cellW = 0;
    int cellH = 0;
    for (const Cell& c : cells) {
        cellW = std::max(cellW, int(c.image.width() / dpr));
        cellH = std::max(cellH, int(c.image.height() / dpr));
    }
    // Rounds up, so an odd last cell gets its own row: 7 cells give (7 + 1) / 2 = 4 rows.
    const int rows = int(cells.size() + kColumns - 1) / kColumns;
    // With cells of 420 by 150 points and 4 rows this is 888 by 768 points, or 1776 by 1536 pixels
    // at a ratio of 2.
    const QSize size(kGap + kColumns * (cellW + kGap), kGap + rows * (kLabel + cellH + kGap));
    QImage sheet((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that all drawing below is in points.
    sheet.setDevicePixelRatio(dpr);
    sheet.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter painter(&sheet);
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cell 3 lands in column 1, row 1: x = 16 + 436 = 452 and y = 16 + 188 = 204.
        const int x = kGap + int(i % kColumns) * (cellW + kGap);
        const int y = kGap + int(i / kColumns) * (kLabel + cellH + kGap);
        painter.drawText(QRect(x, y, cellW, kLabel - 4), Qt::AlignLeft | Qt::AlignVCenter,
                         cells[i].name);
        QImage image = cells[i].image;
        // Without the ratio a 2× grab would be drawn at twice its size and cover its neighbours.
        image.setDevicePixelRatio(dpr);
        painter.drawImage(QPointF(x, y + kLabel), image);
    }
    return sheet;
}

class PlayerSheet : public MusicFixture {};

// A failed ASSERT ends the test before the sheet is written; a failed EXPECT still leaves a sheet
// to look at.
TEST_F(PlayerSheet, EveryStateOnTheSheet) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A small warm artwork, so the seek bar and coloured text have a colour to follow.
    QImage art(64, 64, QImage::Format_RGB32);
    art.fill(QColor(0xd0, 0x5a, 0x3c));
    const QString artPath = dir.filePath(QStringLiteral("art.png"));
    ASSERT_TRUE(art.save(artPath));

    std::vector<Cell> cells;
    qreal dpr = 0;
    for (const SheetState& state : states()) {
        SCOPED_TRACE(state.name);
        // Declared before the QML objects and the window, so the controller and settings outlive
        // the view that uses them.
        auto world = std::make_unique<PlayerWorld>(pristine(), clock, scheduler, http, endpoints());
        world->settings->setLanguage(AppLang::en);
        PlayerState p = player(kMpv, "Playing", "Midnight Avenue");
        p.identity = QStringLiteral("mpv");
        p.artist = QStringLiteral("The Night Shift");
        p.album = QStringLiteral("City Lights");
        p.artUrl = QUrl::fromLocalFile(artPath).toString();
        QString lyrics;
        // Must run before the route and the start below, since both use what it fills in.
        state.enter(p, *world->settings, lyrics);
        server.route("GET", "/api/get",
                     lyrics.isEmpty() ? HttpFixtureRoute::withStatus(404)
                                      : HttpFixtureRoute::ok(lyrics.toUtf8(), "application/json"));
        world->start({p});
        // Waits only when lyrics were served, as hasLyrics() would not turn true after a 404.
        if (!lyrics.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return world->controller.hasLyrics(); }, 60000));
        }
        if (!p.artUrl.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return world->controller.hasArtwork(); }, 60000));
        }

        QmlLoadTest qml;
        QQuickWindow window;
        window.setColor(QColor(0x3a, 0x6e, 0xa5));
        auto* panel = qobject_cast<QQuickItem*>(
            qml.createFromSource("import QtQuick\nRectangle { color: 'black'; radius: 24 }"));
        ASSERT_TRUE(panel);
        auto* player = qobject_cast<QQuickItem*>(
            qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Music/Player/MusicPlayerView.qml")),
                       {{"music", QVariant::fromValue<QObject*>(&world->controller)},
                        {"settings", QVariant::fromValue<QObject*>(world->settings.get())},
                        {"compact", state.compact}}));
        ASSERT_TRUE(player) << qml.warnings().join('\n').toStdString();
        constexpr int kPad = 18;
        window.setGeometry(0, 0, state.size.width(), state.size.height());
        panel->setParentItem(window.contentItem());
        panel->setSize(state.size);
        player->setParentItem(panel);
        player->setPosition({kPad, kPad});
        // Leaves the padding on all four sides: a 420 by 150 panel gives a view of 384 by 114.
        player->setSize(QSizeF(state.size) - QSizeF(2 * kPad, 2 * kPad));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
        dpr = window.devicePixelRatio();
        EXPECT_EQ(dpr, 2) << "the sheet is drawn at twice the scale (QT_SCALE_FACTOR=2)";

        const QImage frame = test::grabSettled(window, 900, 2500);
        ASSERT_FALSE(frame.isNull());
        cells.push_back({QString::fromUtf8(state.name), frame});

        EXPECT_GT(brightPixels(frame, frame.rect()), 200) << "text and controls are drawn";
        auto* bar = player->findChild<QQuickItem*>(QStringLiteral("bar"));
        ASSERT_TRUE(bar);
        // isVisible() is also false when a parent is hidden, so this is read while the view is
        // still in the shown window.
        EXPECT_EQ(bar->isVisible(), state.seekBar);
        // Checked after the grab, so warnings raised while drawing count too.
        EXPECT_TRUE(qml.noWarnings());
        // The window is destroyed before qml, being declared later, so both items are taken out of
        // it first.
        player->setParentItem(nullptr);
        panel->setParentItem(nullptr);
    }

    // Uses the ratio of the last window for all cells.
    const QImage sheet = composeSheet(cells, dpr);
    const QString path =
        artifactPath(QDir::currentPath(), QStringLiteral("music-player-sheet.png"));
    QString error;
    ASSERT_TRUE(writePng(sheet, path, &error)) << error.toStdString();
    std::cout << "music player sheet: " << path.toStdString() << '\n';
}

} // namespace
} // namespace nimbrel::test
