// The shared music visuals drawn on a 2× display with Qt Quick's OpenGL renderer into one
// labelled contact sheet for eyeballing: every visualiser at a fixed time (playing and
// paused, with two colours, one and none), the GIF, every artwork style with and without
// artwork, the drawn placeholders, the empty music widget and the looping video
// background. The checks are coarse: no warnings, and every cell draws something.
#include "app/Music/Visuals/AnimationClock.h"
#include "app/Music/Visuals/VideoBackground.h"
#include "app/Settings/SettingsValues.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMetaEnum>
#include <QPainter>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <iostream>

// Draws the music visuals into one PNG and checks it cell by cell, then follows a single video
// view from its first frame through pause and play. The QML text lays out the cells, and the first
// test feeds it artwork, files and enum values, waits for the videos, grabs the picture and walks
// the cells by object name. The shared clock is pinned before the sheet is created and again
// afterwards, because the bars count from their creation. The video clip comes from ffmpeg:
// without it the sheet gets an empty URL and the second test is skipped. The imports link in the
// static QML modules the engine loads by name.
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)

namespace nimbrel {
namespace {

// A fixed moment, so every run draws the same visualiser phases.
constexpr double kSheetTime = 800000000.0;
// Must stay equal to the colour of the Cell frame in the QML below: a pixel counts as drawn when
// it differs from this one, so another frame colour would make empty cells pass.
const QColor kCellBackground(Qt::black);

// A muted 16:9 test clip with a frame counter, or empty when ffmpeg is missing.
QString makeClip(const QTemporaryDir& dir) {
    // Looked up at a fixed path, not through PATH. The check is false for a missing file too, so a
    // machine without ffmpeg gets the empty result at once.
    const QString ffmpeg = QStringLiteral("/usr/bin/ffmpeg");
    if (!QFileInfo(ffmpeg).isExecutable())
        return {};
    // The clip lives in the caller's temporary folder, which is removed with `dir`; whoever plays
    // it must be done by then.
    const QString path = dir.filePath(QStringLiteral("scene.mp4"));
    QProcess process;
    // Two seconds at 30 frames a second make 60 frames of 320 × 180. No sound track is written,
    // and an existing file is overwritten instead of ffmpeg stopping to ask.
    process.start(ffmpeg, {"-loglevel", "error", "-f", "lavfi", "-i",
                           "testsrc=duration=2:size=320x180:rate=30", "-an", "-c:v", "libx264",
                           "-pix_fmt", "yuv420p", "-y", path});
    // The wait is false when the program failed to start or ran past 60 s. A non-zero exit code
    // covers an ffmpeg that runs but cannot encode, for example one built without libx264.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return path;
}

// Artwork: a warm diagonal gradient with a light square, so cropping and rounding show.
QImage sampleArtwork() {
    // 3:2 on purpose: a square view has to crop it or squash it, and either can be seen. The light
    // square spans 110 to 190 by 60 to 140, so its centre is the picture's own, (150, 100), and a
    // crop that is off centre shows at a glance.
    QImage image(300, 200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 300, 200);
    g.setColorAt(0, QColor(0xf2, 0x9b, 0x38));
    g.setColorAt(1, QColor(0x8e, 0x2d, 0x6b));
    p.fillRect(image.rect(), g);
    p.fillRect(QRect(110, 60, 80, 80), QColor(0xff, 0xf1, 0xd0));
    return image;
}

// A 12 × 12 pixel-art face, to show the GIF view's hard pixel edges.
QString writePixelArt(const QTemporaryDir& dir) {
    QImage image(12, 12, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the fill comes first. The face then covers 2 to 9
    // each way and leaves a clear border of two pixels.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRect(2, 2, 8, 8), QColor(0xff, 0xc8, 0x3d));
    p.fillRect(QRect(4, 4, 1, 2), Qt::black);
    p.fillRect(QRect(7, 4, 1, 2), Qt::black);
    p.fillRect(QRect(4, 7, 4, 1), QColor(0xc0, 0x30, 0x30));
    // Ends the painting before the image is saved; the painter would otherwise stay active on it
    // until the function returns.
    p.end();
    // A PNG, so the GIF view shows one still picture. At the sheet's 36 × 36 each picture pixel
    // becomes 3 × 3 units, large enough to tell hard edges from smoothed ones.
    const QString path = dir.filePath(QStringLiteral("face.png"));
    image.save(path);
    return path;
}

// The sheet, with names the C++ side relies on. The first test sets `art`, `gif`, `clip`, `style`
// and `source`; each Cell's frame is named "cell" so that cellsOf finds it, and `blank` is read
// from the Cell, the frame's parent. The nested Repeaters give 2 × 3 × 4 = 24 visualiser cells;
// with 3 more visualiser and GIF cells, 4 × 3 = 12 styles, 6 single artworks and 4 in the last
// row, that makes 49.
const char* kSheetQml = R"QML(
import QtQuick
import Nimbrel.Music.Visuals

Rectangle {
    id: sheet

    property var art: null
    property string gif
    property url clip
    // ArtworkStyle and ArtworkSource values by case name.
    property var style: ({})
    property var source: ({})
    readonly property var palettes: [
        { "name": "two colours", "colors": ["#f2ff5e9a", "#f27a5cff"] },
        { "name": "one colour", "colors": ["#f238d39f"] },
        { "name": "no colours", "colors": [] }
    ]
    readonly property string longTitle: "Midnight City Lights on a Long Drive Home Tonight"

    width: 1250
    height: column.implicitHeight + 40
    color: "#2b2f36"

    component Cell: Column {
        property string label
        // Nothing to draw is right for this cell (dots with no colours).
        property bool blank: false
        default property alias content: frame.data
        property real frameWidth: 92
        property real frameHeight: 48
        spacing: 4
        Rectangle {
            id: frame
            objectName: "cell"
            width: parent.frameWidth
            height: parent.frameHeight
            radius: 10
            color: "black"
        }
        Text {
            width: parent.frameWidth
            text: parent.label
            color: "#d0d4da"
            font.pixelSize: 10
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
    component Heading: Text {
        color: "white"
        font.pixelSize: 14
        font.bold: true
    }

    Column {
        id: column
        x: 20
        y: 20
        spacing: 14

        Heading { text: "Visualisers at a fixed time, playing (top) and paused (bottom)" }
        Repeater {
            model: [true, false]
            Row {
                id: runRow
                required property bool modelData
                spacing: 10
                Repeater {
                    model: sheet.palettes
                    Row {
                        id: paletteRow
                        required property var modelData
                        spacing: 6
                        Cell {
                            label: "bars · " + paletteRow.modelData.name
                            EqualizerView { anchors.centerIn: parent; count: 4; maxH: 13
                                playing: runRow.modelData; colors: paletteRow.modelData.colors }
                        }
                        Cell {
                            label: "wave · " + paletteRow.modelData.name
                            WaveView { anchors.centerIn: parent
                                playing: runRow.modelData; colors: paletteRow.modelData.colors }
                        }
                        Cell {
                            label: "circle · " + paletteRow.modelData.name
                            VibratingCircleView { anchors.centerIn: parent
                                playing: runRow.modelData; colors: paletteRow.modelData.colors }
                        }
                        Cell {
                            label: "dots · " + paletteRow.modelData.name
                            blank: paletteRow.modelData.colors.length === 0
                            DotsView { anchors.centerIn: parent; count: 3
                                playing: runRow.modelData; colors: paletteRow.modelData.colors }
                        }
                    }
                }
            }
        }
        Row {
            spacing: 6
            Cell {
                label: "bars, count 6, maxH 20"
                EqualizerView { anchors.centerIn: parent; count: 6; maxH: 20; playing: true
                    colors: ["#f2ffd166", "#f2ef476f"] }
            }
            Cell {
                label: "GIF, pixel-perfect"
                GIFView { anchors.centerIn: parent; width: 36; height: 36; path: sheet.gif
                    pixelPerfect: true; playing: true }
            }
            Cell {
                label: "GIF, smoothed"
                GIFView { anchors.centerIn: parent; width: 36; height: 36; path: sheet.gif
                    pixelPerfect: false; playing: true }
            }
        }

        Heading { text: "Artwork styles: with artwork, without (title), without (no title)" }
        Row {
            spacing: 10
            Repeater {
                model: ["vinyl", "thumbnail", "circle", "square"]
                Row {
                    id: styleRow
                    required property string modelData
                    spacing: 6
                    Cell {
                        label: styleRow.modelData + " · artwork"
                        frameWidth: 92; frameHeight: 92
                        AlbumArtView { anchors.centerIn: parent; artSize: 80; corner: 14
                            style: sheet.style[styleRow.modelData]; artwork: sheet.art; playing: true
                            trackTitle: "Midnight City" }
                    }
                    Cell {
                        label: styleRow.modelData + " · title"
                        frameWidth: 92; frameHeight: 92
                        AlbumArtView { anchors.centerIn: parent; artSize: 80; corner: 14
                            style: sheet.style[styleRow.modelData]; playing: true
                            trackTitle: sheet.longTitle }
                    }
                    Cell {
                        label: styleRow.modelData + " · no title"
                        frameWidth: 92; frameHeight: 92
                        AlbumArtView { anchors.centerIn: parent; artSize: 80; corner: 14
                            style: sheet.style[styleRow.modelData]; playing: false }
                    }
                }
            }
        }
        Row {
            spacing: 10
            Cell {
                label: "vinyl 180 · long title on the arc"
                frameWidth: 200; frameHeight: 200
                AlbumArtView { anchors.centerIn: parent; artSize: 180; style: sheet.style.vinyl
                    trackTitle: sheet.longTitle }
            }
            Cell {
                label: "square 180 · long title, two lines"
                frameWidth: 200; frameHeight: 200
                AlbumArtView { anchors.centerIn: parent; artSize: 180; style: sheet.style.square
                    trackTitle: sheet.longTitle }
            }
            Cell {
                label: "gallery disc for a track (full art, small hole)"
                frameWidth: 200; frameHeight: 200
                AlbumArtView { anchors.centerIn: parent; artSize: 180; style: sheet.style.vinyl
                    source: sheet.source.gallery; trackKey: "Midnight City|Artist"; artwork: sheet.art }
            }
            Cell {
                label: "gallery, thumbnail style"
                frameWidth: 92; frameHeight: 92
                AlbumArtView { anchors.centerIn: parent; artSize: 80; style: sheet.style.thumbnail
                    corner: 14; source: sheet.source.gallery; trackKey: "Another Track" }
            }
            Cell {
                label: "thumbnail 24 (compact island)"
                frameWidth: 92; frameHeight: 48
                AlbumArtView { anchors.centerIn: parent; artSize: 24; corner: 5.6
                    style: sheet.style.thumbnail; artwork: sheet.art }
            }
            Cell {
                label: "vinyl 24 (compact island)"
                frameWidth: 92; frameHeight: 48
                AlbumArtView { anchors.centerIn: parent; artSize: 24; style: sheet.style.vinyl
                    trackTitle: "Midnight City" }
            }
        }

        Heading { text: "Empty music widget and looping video background (anchor 0, 0.5, 1)" }
        Row {
            spacing: 10
            Cell {
                label: "MusicEmptyView"
                frameWidth: 300; frameHeight: 130
                MusicEmptyView { anchors.fill: parent }
            }
            Repeater {
                model: [0, 0.5, 1]
                Cell {
                    required property real modelData
                    label: "VideoBGView 240 × 90, anchorY " + modelData
                    frameWidth: 240; frameHeight: 90
                    VideoBGView { objectName: "video"; anchors.fill: parent; fileUrl: sheet.clip
                        anchorY: parent.parent.modelData; playing: false }
                }
            }
        }
    }
}
)QML";

// An enumeration's values by case name, for the sheet's QML.
template <typename E> QVariantMap caseValues() {
    // Needs an enumeration known to Qt's meta-object system. The case names become the map's keys,
    // so the sheet can write sheet.style["vinyl"] and does not repeat any number; a name that is
    // not a case reads as undefined in QML.
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    QVariantMap values;
    for (int i = 0; i < meta.keyCount(); ++i)
        values.insert(QString::fromLatin1(meta.key(i)), meta.value(i));
    return values;
}

// The items named `name`, in the visual tree (Repeater's items have no QObject parent).
QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name) {
    // Depth first, parents before their children. `root` itself is not compared, and the search
    // goes on inside a match, so an item and a descendant of the same name are both returned.
    QList<QQuickItem*> found;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        found += itemsNamed(child, name);
    }
    return found;
}

// The sheet's cell frames.
QList<QQuickItem*> cellsOf(QQuickItem* root) {
    return itemsNamed(root, QStringLiteral("cell"));
}

// Descends through the visual tree for the same reason as itemsNamed, but asks each item for its
// direct QObject children. Without the direct-only flag a video would be found again from each
// QObject ancestor on the way down, and the count would be too high.
QList<VideoBackground*> videosOf(QQuickItem* root) {
    QList<VideoBackground*> found =
        root->findChildren<VideoBackground*>(Qt::FindDirectChildrenOnly);
    for (QQuickItem* child : root->childItems())
        found += videosOf(child);
    return found;
}

TEST(MusicVisualsSheet, RendersEveryVisualEveryStyleAndTheEmptyState) {
    // The clock is shared by the whole process, so the test pins it before anything is created and
    // lets it go at the end.
    AnimationClock& clock = AnimationClock::shared();
    clock.pin(kSheetTime);
    QTemporaryDir dir;
    // `dir` is declared before `qml`, so the engine goes first at the end of the test and the clip
    // and the picture are still on disk until then.
    const QString clip = makeClip(dir);
    test::QmlLoadTest qml;
    // The values are handed over at creation, keyed by the sheet's property names. A missing clip
    // is passed as an empty URL, not as a local file with an empty path.
    auto* sheet = qobject_cast<QQuickItem*>(qml.createFromSource(
        kSheetQml, {{"art", QVariant::fromValue(sampleArtwork())},
                    {"gif", writePixelArt(dir)},
                    {"clip", clip.isEmpty() ? QUrl() : QUrl::fromLocalFile(clip)},
                    {"style", caseValues<ArtworkStyle>()},
                    {"source", caseValues<ArtworkSource>()}}));
    ASSERT_TRUE(sheet) << qml.warnings().join(u'\n').toStdString();
    // The bars have run 0.37 s since they were created.
    clock.pin(kSheetTime + 0.37);
    const QList<VideoBackground*> videos = videosOf(sheet);
    // One for each anchor in the sheet's last row. The count also gives the wait below its
    // meaning, since all_of is true for an empty list.
    EXPECT_EQ(videos.size(), 3);
    if (!clip.isEmpty()) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(videos.begin(), videos.end(), [](VideoBackground* v) {
                    return v->state() == VideoBackground::State::Shown;
                });
            },
            60000))
            << "the scene videos never showed a frame";
        // The sheet names each VideoBGView "video", and the picture item inside the view carries
        // the same name (the next test finds it that way). itemsNamed returns both, so the wait
        // covers the inner item, the one whose opacity changes.
        const QList<QQuickItem*> outputs = itemsNamed(sheet, QStringLiteral("video"));
        EXPECT_FALSE(outputs.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(outputs.begin(), outputs.end(),
                                   [](QQuickItem* output) { return output->opacity() == 1; });
            },
            60000))
            << "the scene videos never faded in";
    }

    // Grabbed only after the fades, or the videos would be caught half transparent. The colour is
    // the sheet's own #2b2f36.
    const test::ItemGrab grab = test::grabItem(*sheet, QColor(0x2b, 0x2f, 0x36));
    ASSERT_FALSE(grab.image.isNull());
    // Fails if Qt Quick chose another backend, such as its software renderer, because the picture
    // would then not show what OpenGL draws.
    EXPECT_EQ(grab.graphicsApi, QSGRendererInterface::OpenGL);
    const QString path = test::artifactPath(QDir::currentPath(), "music-visuals-sheet.png");
    QString error;
    // The picture is written before the cells are checked, so it can be looked at when one of them
    // fails.
    ASSERT_TRUE(test::writePng(grab.image, path, &error)) << error.toStdString();
    std::cout << "contact sheet: " << path.toStdString() << std::endl;

    // Items are measured in logical units, the image in device pixels. At a ratio of 2 the inner
    // part of a 92 × 48 cell, 84 × 40, is 168 × 80 pixels.
    const qreal dpr = grab.image.devicePixelRatio();
    int cells = 0;
    for (QQuickItem* cell : cellsOf(sheet)) {
        // Inset by 4 to stay clear of the frame's rounded corners, outside which the sheet's
        // colour shows and would count as drawing. With a radius of 10, the point (4, 4) lies
        // about 8.5 from the arc's centre at (10, 10), so it is inside the black.
        const QRectF r =
            cell->mapRectToItem(sheet, QRectF(4, 4, cell->width() - 8, cell->height() - 8));
        // Rounds outwards to whole pixels, so a fractional position does not cut a row or column
        // off.
        const QRect px = QRectF(r.topLeft() * dpr, r.size() * dpr).toAlignedRect();
        const bool blank = cell->parentItem()->property("blank").toBool();
        // Checked both ways: a cell must draw something, unless it is marked blank, and then it
        // must draw nothing. The marked ones are the dots without colours, playing and paused.
        EXPECT_EQ(test::countDifferingPixels(grab.image, px, kCellBackground, 24) > 0, !blank)
            << "cell " << cells << (blank ? " draws something" : " draws nothing");
        ++cells;
    }
    // Guards the loop above, which would pass without checking anything if no cell were found. The
    // sheet has 49, so a few may go before this fails.
    EXPECT_GT(cells, 40);
    EXPECT_TRUE(qml.noWarnings());
    // Sets the shared clock running again, so that a later test in the process does not start on
    // this one's moment.
    clock.unpin();
}

TEST(MusicVisualsVideo, FadesInOnItsFirstFrameAndPausesWithoutReloading) {
    QTemporaryDir dir;
    const QString clip = makeClip(dir);
    if (clip.isEmpty())
        GTEST_SKIP() << "ffmpeg with libx264 is needed to make a test clip";
    test::QmlLoadTest qml;
    // The picture is 16:9 and the view 4:1, so most of its height is out of sight and the anchor
    // decides which band shows.
    auto* view = qobject_cast<QQuickItem*>(
        qml.createFromSource("import QtQuick\nimport Nimbrel.Music.Visuals\n"
                             "VideoBGView { width: 400; height: 100; anchorY: 1 }",
                             {{"fileUrl", QUrl::fromLocalFile(clip)}}));
    ASSERT_TRUE(view) << qml.warnings().join(u'\n').toStdString();
    // `host` is the C++ object that loads the clip and reports its state; `output` is the item
    // whose place and opacity put the picture on screen.
    auto* host = view->findChild<VideoBackground*>();
    auto* output = view->findChild<QQuickItem*>(QStringLiteral("video"));
    ASSERT_TRUE(host && output);
    EXPECT_EQ(output->opacity(), 0) << "hidden until a frame shows";
    // At a width of 400 a 16:9 picture is 225 high, 125 more than the view. Anchor 1 moves it up
    // by all of that, so y = −125; anchor 0 would leave it at the top.
    EXPECT_EQ(QRectF(output->x(), output->y(), output->width(), output->height()),
              QRectF(0, -125, 400, 225))
        << "the bottom band of the 16:9 picture in view";

    // The view must be in a shown window for frames to reach it.
    QQuickWindow window;
    window.resize(400, 100);
    // Sets the visual parent only; the view's QObject owner stays as it was.
    view->setParentItem(window.contentItem());
    window.show();
    // An assertion, because the fade and the pause below mean nothing without a first frame.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return host->state() == VideoBackground::State::Shown; }, 60000))
        << "no first frame";
    EXPECT_TRUE(QTest::qWaitFor([&] { return output->opacity() == 1; }, 60000)) << "faded in";

    // A first frame later than its deadline loads the clip again (a busy machine), so the
    // loads are counted from the frame shown.
    const int loadsShown = host->loads();
    // Each change is followed by 100 ms of running event loop, so that a reload it set off would
    // have time to show in the count.
    view->setProperty("playing", false);
    QTest::qWait(100);
    view->setProperty("playing", true);
    QTest::qWait(100);
    EXPECT_EQ(host->loads(), loadsShown) << "pause and play never reload";
    EXPECT_EQ(host->state(), VideoBackground::State::Shown) << "and never fade in again";
    // Takes the view out of the window while both exist; the window is declared after `qml` and is
    // destroyed before it.
    view->setParentItem(nullptr);
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
