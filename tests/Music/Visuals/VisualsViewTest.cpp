// Every view of Nimbrel.Music.Visuals loads offscreen without a warning at its size, the
// visualisers pause and resume as their kind does, the GIF keeps its last good picture,
// and the artwork's styles and disc bitmap behave.
#include "app/Music/Visuals/AnimationClock.h"
#include "app/Music/Visuals/ArtworkItem.h"
#include "app/Music/Visuals/MusicAppIcon.h"
#include "app/Music/Visuals/VisualizerItem.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Loads each view from the module's QML files and checks it through its properties, the C++ item
// inside it, or the pixels it draws. The fixture pins the shared clock at 1000 before a test
// creates anything, and tests move time by pinning it elsewhere, so visualiser times and disc
// angles are exact numbers. What the clock does not drive, such as GIF frames, hover animations
// and windows, is waited for with a time limit. Pointer tests put their view in a window through
// Shown. The imports link in the static QML modules that the views need.
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)

namespace nimbrel {
namespace {

// Points at the copy of the view in the program's resources, so the tests do not depend on the
// folder they are run from.
QUrl view(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Music/Visuals/") + QLatin1String(file));
}

// GoogleTest builds a new fixture for each test, so each starts at 1000 with its own engine. The
// clock is released in the destructor's body, which runs before the member `qml` is destroyed.
class MusicVisualsView : public ::testing::Test {
protected:
    MusicVisualsView() { AnimationClock::shared().pin(1000); }
    ~MusicVisualsView() override { AnimationClock::shared().unpin(); }

    // Records a failure with the engine's warnings, but still returns null when the view did not
    // load or is not an item, so the caller has to check before using it.
    QQuickItem* create(const char* file, const QVariantMap& properties = {}) {
        auto* item = qobject_cast<QQuickItem*>(qml.create(view(file), properties));
        EXPECT_TRUE(item) << file << ": " << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    // The first QObject descendant of type T, or null; used to reach the C++ item inside a QML
    // view.
    template <typename T> static T* child(QObject& root) { return root.findChild<T*>(); }

    test::QmlLoadTest qml;
};

TEST_F(MusicVisualsView, EveryViewLoadsAtItsSize) {
    struct Case {
        const char* file;
        QVariantMap properties;
        // {} is an invalid size and means "don't check". {0, 0} is valid, so the GIF without a
        // file and the video are required to have no size of their own.
        QSizeF size;
    };
    // Bars take 5 units of width each, 20 for four and 30 for six, and are as high as maxH. The
    // extremes are here too: no dots at all, and a GIF path that leads nowhere, which must load
    // without a warning.
    const Case cases[] = {
        {"EqualizerView.qml",
         {{"playing", true}, {"colors", QVariantList{"red", "blue"}}},
         {20, 13}},
        {"EqualizerView.qml", {{"count", 6}, {"maxH", 20}}, {30, 20}},
        {"WaveView.qml", {{"playing", true}}, {30, 14}},
        {"VibratingCircleView.qml", {}, {18, 18}},
        {"DotsView.qml", {}, {24, 16}},
        {"DotsView.qml", {{"count", 0}}, {0, 16}},
        {"GIFView.qml", {{"path", "/no/such.gif"}, {"playing", true}}, {0, 0}},
        {"AlbumArtView.qml",
         {{"style", int(ArtworkStyle::vinyl)}, {"artSize", 60}, {"playing", true}},
         {60, 60}},
        {"AlbumArtView.qml",
         {{"style", int(ArtworkStyle::thumbnail)}, {"tappable", true}},
         {24, 24}},
        {"MusicEmptyView.qml", {}, {}},
        {"VideoBGView.qml", {{"anchorY", 0.2}}, {0, 0}},
    };
    for (const Case& c : cases) {
        QQuickItem* item = create(c.file, c.properties);
        ASSERT_TRUE(item) << c.file;
        if (c.size.isValid()) {
            EXPECT_EQ(QSizeF(item->implicitWidth(), item->implicitHeight()), c.size) << c.file;
        }
        // Asked inside the loop, so that a warning is reported with the file that first caused it.
        EXPECT_TRUE(qml.noWarnings()) << c.file;
    }
}

// Two kinds of time. The bars count their own playing time: created at 1000 and stopped from
// 1000.3 to 1005, they lose 4.7 s and read 0.4 at 1005.1. The wave shows the clock itself, so a
// pause holds its last value and playing again takes it straight to 1005.1.
TEST_F(MusicVisualsView, BarsResumeWhereTheyStoppedAndTimelinesFollowTheClock) {
    QQuickItem* bars = create("EqualizerView.qml", {{"playing", true}});
    QQuickItem* wave = create("WaveView.qml", {{"playing", true}});
    ASSERT_TRUE(bars && wave);
    auto* barsPicture = child<VisualizerItem>(*bars);
    auto* wavePicture = child<VisualizerItem>(*wave);
    AnimationClock& clock = AnimationClock::shared();

    clock.pin(1000.3);
    EXPECT_NEAR(barsPicture->pictureTime(), 0.3, 1e-9) << "the bars started when created";
    EXPECT_DOUBLE_EQ(wavePicture->pictureTime(), 1000.3);

    // Paused before the clock moves on: a change of `playing` counts from the moment the clock
    // shows, here 1000.3.
    bars->setProperty("playing", false);
    wave->setProperty("playing", false);
    clock.pin(1005);
    EXPECT_NEAR(barsPicture->pictureTime(), 0.3, 1e-9) << "paused, the bars stand";
    EXPECT_DOUBLE_EQ(wavePicture->pictureTime(), 1000.3) << "paused, the wave stands";

    // Played again while the clock still stands at 1005, so the 0.1 s up to the next pin is
    // counted as playing.
    bars->setProperty("playing", true);
    wave->setProperty("playing", true);
    clock.pin(1005.1);
    EXPECT_NEAR(barsPicture->pictureTime(), 0.4, 1e-9) << "the bars continue, no jump";
    EXPECT_DOUBLE_EQ(wavePicture->pictureTime(), 1005.1) << "the wave jumps to the clock";

    // Created at 1005.1 and read at 1009: had it run for even a moment of that, the result would
    // not be 0.
    QQuickItem* paused = create("EqualizerView.qml", {{"playing", false}});
    clock.pin(1009);
    EXPECT_NEAR(child<VisualizerItem>(*paused)->pictureTime(), 0, 1e-9)
        << "created paused, the bars freeze at once";
}

TEST_F(MusicVisualsView, BarsAreWhiteWithoutColoursAndSolidWithOne) {
    struct Case {
        const char* name;
        QVariantList colors;
        QColor expected;
    };
    const Case cases[] = {
        {"no colours", {}, Qt::white},
        {"one colour", {QStringLiteral("#ff0000")}, Qt::red},
    };
    for (const Case& c : cases) {
        QQuickItem* bars = create("EqualizerView.qml", {{"colors", c.colors}});
        ASSERT_TRUE(bars);
        // Drawn on black, from which both white and red stand out.
        const test::ItemGrab grab = test::grabItem(*bars, Qt::black);
        ASSERT_FALSE(grab.image.isNull());
        // Scales the view's units to image pixels. At a ratio of 2 the sample lies at (2, 13), and
        // the column checked below is 39, the last of the 20 units.
        const qreal dpr = grab.image.devicePixelRatio();
        // The middle of bar 0, which is at least 3 pt high around the middle line.
        const QColor middle = grab.image.pixelColor(QPoint(int(1.25 * dpr), int(6.5 * dpr)));
        EXPECT_EQ(middle.rgb(), c.expected.rgb()) << c.name;
        EXPECT_EQ(test::countDifferingPixels(
                      grab.image, QRect(int(20 * dpr) - 1, 0, 1, grab.image.height()), Qt::black),
                  0)
            << c.name << ": nothing past the fourth bar";
    }
}

TEST_F(MusicVisualsView, GifKeepsItsLastGoodPictureAndHonoursTheQuality) {
    QTemporaryDir dir;
    // A PNG will do: only the path and the item's properties are checked, not an animation.
    const QString good = dir.filePath("pet.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(good));
    QQuickItem* gif = create("GIFView.qml", {{"path", good}, {"pixelPerfect", true}});
    ASSERT_TRUE(gif);
    auto* picture = gif->findChild<QQuickItem*>(QStringLiteral("gifImage"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->property("source").toUrl(), QUrl::fromLocalFile(good));
    EXPECT_FALSE(picture->property("smooth").toBool()) << "pixel-perfect: hard edges";
    EXPECT_TRUE(picture->property("paused").toBool()) << "not playing: one still frame";

    // No file of this name was made in the folder. The other two properties change while the path
    // is bad, which shows that they still reach the picture although its source stays with the
    // good file.
    gif->setProperty("path", dir.filePath("gone.gif"));
    gif->setProperty("playing", true);
    gif->setProperty("pixelPerfect", false);
    EXPECT_EQ(picture->property("source").toUrl(), QUrl::fromLocalFile(good));
    EXPECT_FALSE(picture->property("paused").toBool());
    EXPECT_TRUE(picture->property("smooth").toBool());
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(MusicVisualsView, GifPlaysItsFramesAndHoldsOneWhilePaused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("blink.gif");
    QProcess ffmpeg;
    // One second at 10 frames a second gives a GIF of ten frames.
    ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                 {"-loglevel", "error", "-f", "lavfi", "-i",
                  "testsrc=size=16x16:rate=10:duration=1", "-y", path});
    // Skips when ffmpeg is missing, takes more than 30 s or reports an error; none of these says
    // anything about the view.
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        GTEST_SKIP() << "ffmpeg is needed to make an animated GIF";
    QQuickItem* gif = create("GIFView.qml", {{"path", path}, {"playing", false}});
    ASSERT_TRUE(gif);
    // The view has no size of its own, as the table of sizes above shows, so it is given one.
    gif->setSize(QSizeF(32, 32));
    auto* picture = gif->findChild<QQuickItem*>(QStringLiteral("gifImage"));
    ASSERT_TRUE(picture);
    // Without this wait the "still" check could pass only because the file had not been read yet.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return picture->property("frameCount").toInt() > 1; }, 60000));
    const int still = picture->property("currentFrame").toInt();
    // More than three frames' worth of time at 100 ms each, so an animation that was running would
    // have moved on.
    QTest::qWait(350);
    EXPECT_EQ(picture->property("currentFrame").toInt(), still) << "paused: one still frame";

    gif->setProperty("playing", true);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return picture->property("currentFrame").toInt() != still; }, 60000))
        << "playing: the file's frames follow";
    gif->setProperty("playing", false);
    // Read straight after the pause with no event loop in between, so a frame that slipped in
    // later would be noticed.
    const int held = picture->property("currentFrame").toInt();
    QTest::qWait(350);
    EXPECT_EQ(picture->property("currentFrame").toInt(), held);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(MusicVisualsView, ArtworkStylesPickTheirLookAndCorner) {
    struct Case {
        ArtworkStyle style;
        const char* look;
        double corner;
        bool curved;
    };
    // Asked for a corner of 9 at size 60, only the thumbnail uses the 9. The circle takes half the
    // size, 30, and vinyl and square take 0. Circle and square share the thumbnail's look and
    // differ from it in the corner; `curved` holds for the two round styles.
    const Case cases[] = {
        {ArtworkStyle::vinyl, "vinyl", 0, true},
        {ArtworkStyle::thumbnail, "thumbnail", 9, false},
        {ArtworkStyle::circle, "thumbnail", 30, true},
        {ArtworkStyle::square, "thumbnail", 0, false},
    };
    for (const Case& c : cases) {
        QQuickItem* art =
            create("AlbumArtView.qml", {{"style", int(c.style)}, {"artSize", 60}, {"corner", 9}});
        ASSERT_TRUE(art);
        auto* picture = child<ArtworkItem>(*art);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->look(), QLatin1String(c.look)) << int(c.style);
        EXPECT_DOUBLE_EQ(picture->corner(), c.corner) << int(c.style);
        EXPECT_EQ(picture->curved(), c.curved) << int(c.style);
        EXPECT_EQ(picture->size(), QSizeF(60, 60)) << int(c.style);
    }
}

// The disc is drawn into a bitmap once and then only turned. Painting straight onto an image,
// without a window, lets the test decide when paint() runs and count the drawings exactly.
TEST_F(MusicVisualsView, VinylDrawsItsDiscOncePerDiscAndTurnsOnlyWhilePlaying) {
    QImage art(8, 8, QImage::Format_RGB32);
    art.fill(Qt::blue);
    QQuickItem* view = create("AlbumArtView.qml", {{"style", int(ArtworkStyle::vinyl)},
                                                   {"artSize", 40},
                                                   {"playing", true},
                                                   {"artwork", QVariant::fromValue(art)},
                                                   {"trackTitle", "Song"}});
    ASSERT_TRUE(view);
    auto* disc = child<ArtworkItem>(*view);
    ASSERT_TRUE(disc);
    QImage canvas(80, 80, QImage::Format_ARGB32_Premultiplied);
    // The painter lives for one call, because an image can have only one active painter at a time.
    const auto paint = [&] {
        QPainter painter(&canvas);
        disc->paint(&painter);
    };
    paint();
    EXPECT_EQ(disc->discRenders(), 1);

    AnimationClock& clock = AnimationClock::shared();
    clock.pin(1002);
    // Two seconds of an eight-second turn: 2 / 8 × 360 = 90.
    EXPECT_DOUBLE_EQ(disc->discAngle(), 90) << "spin 1: one turn in 8 s";
    view->setProperty("playing", false);
    // The spin changes while the disc stands still, so the angle must stay at 90 and not be worked
    // out afresh from the new speed.
    view->setProperty("spin", 2);
    clock.pin(1010);
    EXPECT_DOUBLE_EQ(disc->discAngle(), 90);
    // Started at 1010, so one second passes up to 1011. At spin 2 a turn takes 4 s, which adds 90
    // to the 90 already there.
    view->setProperty("playing", true);
    clock.pin(1011);
    EXPECT_DOUBLE_EQ(disc->discAngle(), 180) << "spin 2: a quarter turn a second";
    paint();
    EXPECT_EQ(disc->discRenders(), 1) << "playing and spin never draw the disc again";

    // The title is part of what the disc shows, so changing it makes the stored bitmap out of
    // date.
    view->setProperty("trackTitle", QStringLiteral("Another"));
    paint();
    EXPECT_EQ(disc->discRenders(), 2) << "a new disc key draws again";
}

TEST_F(MusicVisualsView, TheBundledGalleryStandsInForATrack) {
    QImage art(8, 8, QImage::Format_RGB32);
    art.fill(Qt::blue);
    struct Case {
        ArtworkSource source;
        const char* key;
        bool gallery;
    };
    // The gallery needs both its source setting and a track key. With either one missing, the blue
    // artwork handed in is shown.
    const Case cases[] = {{ArtworkSource::gallery, "Song|Artist", true},
                          {ArtworkSource::song, "Song|Artist", false},
                          {ArtworkSource::gallery, "", false}};
    for (const Case& c : cases) {
        QQuickItem* view = create("AlbumArtView.qml", {{"style", int(ArtworkStyle::vinyl)},
                                                       {"artwork", QVariant::fromValue(art)},
                                                       {"source", int(c.source)},
                                                       {"trackKey", c.key}});
        ASSERT_TRUE(view);
        auto* disc = child<ArtworkItem>(*view);
        EXPECT_EQ(disc->fullArt(), c.gallery) << int(c.source) << " " << c.key;
        const QImage shown = ArtworkItem::imageFrom(disc->imageValue());
        ASSERT_FALSE(shown.isNull());
        // The artwork is blue all over, so one corner pixel tells it from a gallery picture, which
        // must not be blue there.
        EXPECT_EQ(shown.pixelColor(0, 0) == QColor(Qt::blue), !c.gallery) << int(c.source);
    }
}

TEST_F(MusicVisualsView, EmptyStateOffersTheThreeServicesInOrder) {
    QQuickItem* empty = create("MusicEmptyView.qml");
    ASSERT_TRUE(empty);
    auto* row = empty->findChild<QQuickItem*>(QStringLiteral("services"));
    ASSERT_TRUE(row);
    QStringList ids;
    // Children without a `service` property are passed over, so helper items in the row do not
    // upset the list. The ids are gathered in child order, which is the order being checked.
    for (QQuickItem* button : row->childItems()) {
        const QVariant service = button->property("service");
        if (service.isValid()) {
            ids.append(service.toMap().value("id").toString());
            EXPECT_EQ(button->width(), 40);
        }
    }
    EXPECT_EQ(ids, (QStringList{"music", "spotify", "youtube"}));
}

// Shows `item` alone in a window, for pointer tests.
struct Shown {
    // Leaves a margin of 20 around an item of its implicit size, treated as at least 40 each way:
    // a 40 × 40 artwork gets an 80 × 80 window. The margin gives leave() somewhere to go. The wait
    // for exposure comes last, since pointer events are sent to the window next. The item is only
    // borrowed and must outlive this object.
    explicit Shown(QQuickItem& item) : item(item) {
        window.resize(int(std::max(item.implicitWidth(), 40.0)) + 40,
                      int(std::max(item.implicitHeight(), 40.0)) + 40);
        item.setParentItem(window.contentItem());
        item.setPosition(QPointF(20, 20));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    }
    // Runs before the member `window` is destroyed, so the item leaves the window while that still
    // exists.
    ~Shown() { item.setParentItem(nullptr); }
    // Aims at the target's centre. Scene coordinates are the window's own, so they only need
    // rounding to whole pixels.
    void hover(QQuickItem& target) {
        QTest::mouseMove(
            &window, target.mapToScene(QPointF(target.width() / 2, target.height() / 2)).toPoint());
    }
    // (2, 2) is in the margin, clear of the item, which starts at (20, 20).
    void leave() { QTest::mouseMove(&window, QPoint(2, 2)); }
    QQuickItem& item;
    QQuickWindow window;
};

// A player installed for this user: its desktop entry and its icon in the hicolor theme of
// the XDG data folder. The empty state's button shows that icon, not our drawing.
TEST_F(MusicVisualsView, AnInstalledPlayerShowsItsOwnThemeIcon) {
    QTemporaryDir data;
    // Makes the missing parent folders as well. The layout is the one icon themes use: theme,
    // size, then "apps".
    ASSERT_TRUE(QDir().mkpath(data.filePath("applications")) &&
                QDir().mkpath(data.filePath("icons/hicolor/64x64/apps")));
    QFile entry(data.filePath("applications/spotify.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // Icon gives a name without folder or ending; it has to match the test-player.png saved below.
    entry.write("[Desktop Entry]\nType=Application\nName=Player\nExec=/bin/true %U\n"
                "Icon=test-player\n");
    // Closing writes out the buffered text, so the entry is complete before the view looks for it.
    entry.close();
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(QColor(20, 180, 220));
    ASSERT_TRUE(picture.save(data.filePath("icons/hicolor/64x64/apps/test-player.png")));
    // Remembers a variable when it is built and puts it back when the test ends, even after a
    // failed assertion. Whether it was set is kept apart from its value, because an empty variable
    // and an unset one both read as an empty array. `name` must stay the first member: the two
    // below it are initialised from it, in order of declaration.
    struct Restore {
        const char* name;
        bool set = qEnvironmentVariableIsSet(name);
        QByteArray value = qgetenv(name);
        ~Restore() { set ? qputenv(name, value) : qunsetenv(name); }
    } home{"XDG_DATA_HOME"}, dirs{"XDG_DATA_DIRS"};
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // A folder that is not created, so players installed on the machine cannot be found there and
    // change the result.
    qputenv("XDG_DATA_DIRS", data.filePath("none").toUtf8());

    // Created only now, with both variables in place, so that the lookup sees the test's folder.
    QQuickItem* empty = create("MusicEmptyView.qml");
    ASSERT_TRUE(empty);
    auto* row = empty->findChild<QQuickItem*>(QStringLiteral("services"));
    ASSERT_TRUE(row);
    QQuickItem* spotify = nullptr;
    for (QQuickItem* button : row->childItems()) {
        const QString id = button->property("service").toMap().value("id").toString();
        if (id.isEmpty())
            continue;
        auto* own = button->findChild<QQuickItem*>(QStringLiteral("appIcon"));
        auto* drawn = button->findChild<QQuickItem*>(QStringLiteral("drawnIcon"));
        ASSERT_TRUE(own && drawn) << id.toStdString();
        // A button holds both icons and shows one of them: its own for the player installed above,
        // the drawing for the others.
        EXPECT_EQ(own->isVisible(), id == QLatin1String("spotify")) << id.toStdString();
        EXPECT_EQ(drawn->isVisible(), id != QLatin1String("spotify")) << id.toStdString();
        if (id == QLatin1String("spotify"))
            spotify = own;
    }
    ASSERT_TRUE(spotify);
    // 64 × 64 is the size of the file saved above, so the picture comes from the theme folder.
    EXPECT_EQ(static_cast<MusicAppIconItem*>(spotify)->image().size(), QSize(64, 64));
    // On screen: the icon's own colour at the button's centre.
    Shown shown(*empty);
    // Taken after Shown has moved the view to (20, 20); earlier, the scene position would have
    // been a different one.
    const QPointF centre =
        spotify->mapToScene(QPointF(spotify->width() / 2, spotify->height() / 2));
    QColor seen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Grabbed anew at each try, as the icon may not be on screen in the first frame.
            const QImage grab = shown.window.grabWindow();
            // Scales from window units to image pixels, so the sample is right on a 2× display
            // too.
            seen = grab.pixelColor((centre * grab.width() / shown.window.width()).toPoint());
            // The three channel differences are added up and may reach 11 in all, which allows for
            // small rounding in scaling and blending. `seen` keeps the last colour for the failure
            // message.
            return std::abs(seen.red() - 20) + std::abs(seen.green() - 180) +
                       std::abs(seen.blue() - 220) <
                   12;
        },
        60000))
        << seen.name().toStdString();
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(MusicVisualsView, HoveringAServiceEnlargesItAndDeepensItsShadow) {
    QQuickItem* empty = create("MusicEmptyView.qml");
    ASSERT_TRUE(empty);
    Shown shown(*empty);
    auto* row = empty->findChild<QQuickItem*>(QStringLiteral("services"));
    ASSERT_TRUE(row);
    QQuickItem* button = nullptr;
    for (QQuickItem* b : row->childItems())
        if (b->property("service").toMap().value("id") == QLatin1String("spotify"))
            button = b;
    ASSERT_TRUE(button);
    // The button's first child is what grows, not the button. value(0) gives null for a button
    // without children, and the assertion below catches that.
    QQuickItem* icon = button->childItems().value(0);
    auto* shadow = button->findChild<QQuickItem*>(QStringLiteral("shadow"));
    ASSERT_TRUE(icon && shadow);
    EXPECT_EQ(icon->scale(), 1);
    EXPECT_DOUBLE_EQ(shadow->opacity(), 0.22);

    shown.hover(*button);
    // The change is animated, so the test polls for the end value and does not expect it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(icon->scale(), 1.12); }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(shadow->opacity(), 0.4); }, 60000));
    shown.leave();
    EXPECT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(icon->scale(), 1.0); }, 60000))
        << "springs back";
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(MusicVisualsView, OnlyATappableArtworkShowsTheOpenOverlayOnHover) {
    for (const bool tappable : {false, true}) {
        QQuickItem* art = create(
            "AlbumArtView.qml",
            {{"tappable", tappable}, {"artSize", 40}, {"style", int(ArtworkStyle::thumbnail)}});
        ASSERT_TRUE(art);
        // Declared inside the loop: each artwork gets a window of its own and is taken out of it
        // before the next round.
        Shown shown(*art);
        auto* overlay = art->findChild<QQuickItem*>(QStringLiteral("overlay"));
        ASSERT_TRUE(overlay);
        shown.hover(*art); // delivered before it returns
        // A tappable overlay may take a moment to appear, so it is waited for. For the other case
        // there is no event to wait for, so it is checked right after the pointer has arrived.
        if (tappable)
            EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->isVisible(); }, 60000));
        else
            EXPECT_FALSE(overlay->isVisible());
        shown.leave();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isVisible(); }, 60000));
    }
}

} // namespace
} // namespace nimbrel
