// The compact island: loads offscreen without a warning for every content, visualiser and
// slot; shows the views its model names; fades between contents; and the progress line
// is as long as the part played.
#include "tests/Island/Looks/FakeMusic.h"
#include "tests/Island/Looks/LooksFixture.h"
#include "tests/support/ManualAnimationDriver.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QQuickItem>
#include <QTest>

#include <ostream>

namespace nimbrel {
namespace {

// Each test builds a real QML item through compact() or progress(), handing it the fixture's
// settings and fake music controller, then finds parts inside by object name or type name and
// checks their properties and geometry. Settings made before the item exists test how it loads;
// changes made to settings, music or item properties afterwards test that its bindings follow.
// Where no wait stands between a change and its check, the item has to react at once. Waits and a
// hand-stepped animation driver appear just where a transition or a timer has to run.
const QUrl kCompactUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/Looks/CompactIsland.qml"));
const QUrl kProgressUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/Looks/CompactProgress.qml"));
// The positions and sizes expected below are worked out from these two: a right edge at trailing
// padding 20 is 300 - 20 = 280, and a square scaled by 1.5 is 38 * 1.5 = 57.
constexpr double kWidth = 300;
constexpr double kHeight = 38;

class CompactIslandView : public test::LooksFixture {
protected:
    // The starting state the tests count on: a playing track, 30 s into 120 s. Tests that need
    // another track or height set it themselves, before or after creating the item.
    CompactIslandView() {
        music.setTrack(QStringLiteral("Song"), true, 120, 30);
        settings->setCollapsedHeight(kHeight);
    }

    // Reads the settings as they stand at the call, so a test sets up its case first. On a load
    // failure it records the QML warnings and returns null; the EXPECT does not end the test, so
    // callers assert the result before using it.
    QQuickItem* compact(const QString& content) {
        auto* item = qobject_cast<QQuickItem*>(
            qml.create(kCompactUrl, {{"width", kWidth},
                                     {"height", kHeight},
                                     {"settings", QVariant::fromValue<QObject*>(settings.get())},
                                     {"music", QVariant::fromValue<QObject*>(&music)},
                                     {"content", content}}));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    // Searches the whole tree below root by objectName and gives null when nothing matches both
    // name and type. Ask for QObject when the target is not an item, such as a Timer.
    template <typename T = QQuickItem> static T* child(QObject& root, const char* name) {
        return root.findChild<T*>(QLatin1String(name));
    }
    // The view a Loader named `name` shows, or null.
    static QQuickItem* loaded(QObject& root, const char* name) {
        // Two kinds of null are kept apart: a missing Loader fails the test here, while a Loader
        // that shows nothing just returns null. That lets a test expect null for an empty slot
        // without passing because the name was wrong.
        QObject* loader = child<QObject>(root, name);
        EXPECT_TRUE(loader) << "no " << name;
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    // The name of a view: a stand-in's label, else the QML type's name.
    static QString label(QQuickItem* view) {
        if (!view)
            return QString();
        const QVariant placeholder = view->property("label");
        if (placeholder.isValid())
            return placeholder.toString();
        // QML gives types defined in files class names such as WaveView_QMLTYPE_7, with a number
        // that can change between runs; cutting at "_QML" leaves WaveView. A plain built-in item
        // has no such suffix and yields an empty string.
        const QString type = QString::fromLatin1(view->metaObject()->className());
        const qsizetype cut = type.indexOf(QLatin1String("_QML"));
        return cut > 0 ? type.left(cut) : QString();
    }

    // Members are destroyed in reverse order, so qml goes before music, whose pointer the created
    // items were given. The settings belong to the base class and outlive both.
    test::FakeMusic music;
    test::QmlLoadTest qml;
};

TEST_F(CompactIslandView, LoadsEveryContentWithoutWarnings) {
    for (const char* content : {"charge", "music", "slots", "agent", ""}) {
        settings->setCompactProgressBar(true);
        QQuickItem* item = compact(QString::fromLatin1(content));
        ASSERT_TRUE(item) << content;
        QTest::qWait(50); // the layer's transition starts and its view loads
        EXPECT_TRUE(qml.noWarnings()) << content;
    }
    // Created with no properties at all: the progress line has to load quietly even before it has
    // settings or music.
    ASSERT_TRUE(qml.create(kProgressUrl));
    EXPECT_TRUE(qml.noWarnings());
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct VisualizerCase {
    const char* name;
    VisualizerType type;
    const char* gifPath;
    const char* view; // label of the placeholder shown; empty for none
};

// Found by gtest through the argument's namespace, so it must stay beside the struct. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const VisualizerCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter interface is mixed in here rather than in CompactIslandView, so that the plain
// TEST_F cases can go on using that fixture without a parameter.
class CompactVisualizerView : public CompactIslandView,
                              public ::testing::WithParamInterface<VisualizerCase> {};

TEST_P(CompactVisualizerView, MusicRowShowsTheChosenVisualiser) {
    const VisualizerCase& c = GetParam();
    settings->setCompactVisualizer(c.type);
    settings->setGifPath(QString::fromLatin1(c.gifPath));
    QQuickItem* item = compact(QStringLiteral("music"));
    ASSERT_TRUE(item);
    // An empty expected name matches both no view and a view without a QML type name. The Gif row
    // therefore does not prove that its frame exists; the frame test below does.
    EXPECT_EQ(label(loaded(*item, "visualizer")), QString::fromLatin1(c.view));
    EXPECT_TRUE(qml.noWarnings());
}

// A gif type with an empty path expects the same view as the spectrograph. The lambda names the
// cases, giving for example Types/CompactVisualizerView.MusicRowShowsTheChosenVisualiser/Waves.
INSTANTIATE_TEST_SUITE_P(
    Types, CompactVisualizerView,
    ::testing::Values(
        VisualizerCase{"Spectrograph", VisualizerType::spectrograph, "", "EqualizerView"},
        VisualizerCase{"Waves", VisualizerType::waves, "", "WaveView"},
        VisualizerCase{"Circle", VisualizerType::circle, "", "VibratingCircleView"},
        VisualizerCase{"Dots", VisualizerType::dots, "", "DotsView"},
        VisualizerCase{"Clock", VisualizerType::clock, "", "MiniClockView"},
        VisualizerCase{"Battery", VisualizerType::battery, "", "MiniBatteryView"},
        VisualizerCase{"GifWithoutFile", VisualizerType::gif, "", "EqualizerView"},
        // The GIF sits in a clipping frame of its own, so the loaded view is that frame.
        VisualizerCase{"Gif", VisualizerType::gif, "/tmp/cat.gif", ""},
        VisualizerCase{"Pet", VisualizerType::pet, "", "PetVisualizerView"},
        VisualizerCase{"None", VisualizerType::none, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompactIslandView, GifFrameIsAScaledSquareMovedByTheOffsets) {
    settings->setCompactVisualizer(VisualizerType::gif);
    settings->setGifPath(QStringLiteral("/tmp/cat.gif"));
    settings->setGifScale(1.5);
    settings->setGifHorizontalOffset(-4);
    QQuickItem* item = compact(QStringLiteral("music"));
    ASSERT_TRUE(item);
    QQuickItem* frame = loaded(*item, "visualizer");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSizeF(57, 57));
    EXPECT_TRUE(frame->clip());
    const QList<QQuickItem*> inside = frame->childItems();
    ASSERT_EQ(inside.size(), 1);
    EXPECT_EQ(label(inside.front()), QStringLiteral("GIFView"));
    // Without an offset the frame starts at 300 - 18 - 57 = 225; the offset of -4 moves it left to
    // 221.
    EXPECT_EQ(frame->mapToItem(item, QPointF()).x() - (kWidth - 18 - 57), -4)
        << "at the trailing padding, moved by the offset";
}

TEST_F(CompactIslandView, SlotRowShowsBothSlotsAndNothingForNone) {
    settings->setCompactSlotLeft(CompactSlot::none);
    settings->setCompactSlotRight(CompactSlot::ticker);
    QQuickItem* item = compact(QStringLiteral("slots"));
    ASSERT_TRUE(item);
    EXPECT_EQ(loaded(*item, "leftSlot"), nullptr);
    QQuickItem* right = loaded(*item, "rightSlot");
    ASSERT_TRUE(right);
    EXPECT_EQ(right->objectName(), QStringLiteral("miniTicker"));
    EXPECT_EQ(right->property("currency").toInt(), int(TickerCurrency::usd));
    // Maps the slot's right edge, not its origin, so the check holds whatever the ticker's width:
    // the edge must lie at 280.
    EXPECT_EQ(right->mapToItem(item, QPointF(right->width(), 0)).x(), kWidth - 20)
        << "at the trailing padding";
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(CompactIslandView, ArtworkAtTheLeadingPaddingSizedByTheHeight) {
    // Only the setting changes: compact() still makes the item 38 high, so the two heights differ
    // in this test.
    settings->setCollapsedHeight(32);
    QQuickItem* item = compact(QStringLiteral("music"));
    ASSERT_TRUE(item);
    QQuickItem* artwork = nullptr;
    // The artwork view is looked up by its type name among all descendants; if several matched,
    // the last would be taken.
    for (QQuickItem* candidate : item->findChildren<QQuickItem*>())
        if (label(candidate) == QStringLiteral("AlbumArtView"))
            artwork = candidate;
    ASSERT_TRUE(artwork);
    EXPECT_EQ(artwork->size(), QSizeF(24, 24));
    EXPECT_DOUBLE_EQ(artwork->property("corner").toDouble(), 5.6);
    EXPECT_EQ(artwork->mapToItem(item, QPointF()).x(), 18);
    EXPECT_EQ(artwork->property("trackTitle").toString(), QStringLiteral("Song"));

    // The track's own picture reaches the artwork view once the controller has it.
    EXPECT_FALSE(artwork->property("artwork").isValid());
    // A new QImage has uninitialised pixels, so it is filled before it serves as the picture to
    // compare.
    QImage cover(8, 8, QImage::Format_RGB32);
    cover.fill(Qt::red);
    music.setArtwork(cover);
    EXPECT_EQ(artwork->property("artwork").value<QImage>(), cover);
}

TEST_F(CompactIslandView, ChargeViewShowsTheIslandsChargeInsideThePadding) {
    // A small QML object plays the island, with just the three charge properties. It is assigned
    // after the item is created, so the view has to pick the values up through its bindings.
    QObject* island =
        qml.createFromSource("import QtQml\nQtObject { property int chargePercent: 76;"
                             " property bool chargeFull: false;"
                             " property bool chargeUnplugged: true }");
    ASSERT_TRUE(island);
    QQuickItem* item = compact(QStringLiteral("charge"));
    ASSERT_TRUE(item);
    item->setProperty("island", QVariant::fromValue(island));
    QQuickItem* view = nullptr;
    for (QQuickItem* candidate : item->findChildren<QQuickItem*>())
        if (label(candidate) == QStringLiteral("ChargeCompactView"))
            view = candidate;
    ASSERT_TRUE(view);
    EXPECT_EQ(view->property("percent").toInt(), 76);
    EXPECT_TRUE(view->property("unplugged").toBool());
    auto* layer = child(*item, "chargeLayer");
    ASSERT_TRUE(layer);
    // mapToItem includes the layer's scale, so the position is only right once the pop has ended.
    // Scaled to half about the top centre of a 300 wide layer, x = 20 would map to 150 - 130 / 2 =
    // 85.
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->scale() == 1; }, 60000)) << "popped in";
    EXPECT_EQ(view->mapToItem(item, QPointF()).x(), 20);
    EXPECT_EQ(view->width(), kWidth - 40);
}

TEST_F(CompactIslandView, ChargePopsInAndFadesOutForTheMusic) {
    QQuickItem* item = compact(QString());
    ASSERT_TRUE(item);
    auto* charge = child(*item, "chargeLayer");
    auto* musicLayer = child(*item, "musicLayer");
    ASSERT_TRUE(charge && musicLayer);
    EXPECT_FALSE(charge->isVisible());
    EXPECT_FALSE(musicLayer->isVisible());

    {
        // The pop at fixed moments, however late a busy machine draws.
        test::ManualAnimationDriver time;
        item->setProperty("content", QStringLiteral("charge"));
        // A single short step catches the pop near its start; a layer that jumped straight to full
        // size would fail here. The three seconds below then take it past its end, where opacity
        // and scale must be exactly 1.
        time.step(std::chrono::milliseconds(16));
        EXPECT_LT(charge->scale(), 0.9) << "grows from half its size";
        EXPECT_EQ(charge->transformOrigin(), QQuickItem::Top);
        time.step(std::chrono::seconds(3));
        EXPECT_EQ(charge->opacity(), 1);
        EXPECT_EQ(charge->scale(), 1);
    }

    item->setProperty("content", QStringLiteral("music"));
    // No events have been processed since the content changed, so a layer hidden at once, without
    // a fade, would be caught here.
    EXPECT_TRUE(charge->isVisible()) << "still fading out";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !charge->isVisible(); }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return musicLayer->opacity() == 1; }, 60000));
    EXPECT_EQ(musicLayer->scale(), 1) << "only the charge view pops";
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(CompactIslandView, ProgressLineOnlyForTracksLongerThanASecond) {
    settings->setCompactProgressBar(true);
    QQuickItem* item = compact(QStringLiteral("music"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(loaded(*item, "progress")) << "120 s track";
    // Exactly one second is the boundary and still gets no line.
    music.setTrack(QStringLiteral("Song"), true, 1, 0);
    EXPECT_FALSE(loaded(*item, "progress")) << "1 s track";
    // The track is made long again first, so that the setting is the only reason left for the line
    // to be missing.
    music.setTrack(QStringLiteral("Song"), true, 200, 0);
    settings->setCompactProgressBar(false);
    EXPECT_FALSE(loaded(*item, "progress")) << "switched off";
}

class CompactProgressView : public CompactIslandView {
protected:
    // Loads the progress line by itself, 232 wide, which leaves a track of 232 - 2 * 16 = 200 and
    // makes the fill widths round numbers.
    QQuickItem* progress() {
        auto* item = qobject_cast<QQuickItem*>(
            qml.create(kProgressUrl, {{"width", 232},
                                      {"settings", QVariant::fromValue<QObject*>(settings.get())},
                                      {"music", QVariant::fromValue<QObject*>(&music)}}));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
};

TEST_F(CompactProgressView, FillIsThePartPlayedOfTheLine) {
    QQuickItem* item = progress();
    ASSERT_TRUE(item);
    auto* track = child(*item, "track");
    auto* fill = child(*item, "fill");
    ASSERT_TRUE(track && fill);
    EXPECT_EQ(item->implicitHeight(), 5.5) << "2.5 high, 3 below";
    EXPECT_EQ(track->width(), 200) << "16 in from each side";
    EXPECT_EQ(track->height(), 2.5);
    // 30 / 120 of the 200 wide track.
    EXPECT_EQ(fill->width(), 50) << "30 s of 120";

    // A live stream: no fill, the track still drawn.
    music.setTrack(QStringLiteral("Stream"), true, 0, 30);
    // With a duration of 0 the share played has no value, as it would divide 30 by 0; the fill
    // must come out as 0, not as an endless width.
    EXPECT_EQ(fill->width(), 0);
    EXPECT_EQ(track->width(), 200);
}

TEST_F(CompactProgressView, RedrawsTwiceASecondWhilePlayingAndHourlyWhenPaused) {
    QQuickItem* item = progress();
    ASSERT_TRUE(item);
    auto* tick = child<QObject>(*item, "progressTick");
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->property("interval").toInt(), 500);
    EXPECT_TRUE(tick->property("running").toBool());

    // The position moves on between changes of the track: the next tick shows it.
    auto* fill = child(*item, "fill");
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->width(), 50);
    music.setPosition(60);
    // 60 / 120 * 200 = 100. The timer runs in real time here, so the limit is far above its 500 ms
    // period to allow for a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fill->width() == 100; }, 60000));

    music.setTrack(QStringLiteral("Song"), false, 120, 90);
    // The interval is in milliseconds, so this is one hour. No tick can come within the test, and
    // the width of 90 / 120 * 200 = 150 below has to come from the track change itself.
    EXPECT_EQ(tick->property("interval").toInt(), 3'600'000);
    EXPECT_EQ(fill->width(), 150) << "a change of the track redraws at once";
}

TEST_F(CompactProgressView, FillUsesTheEffectColours) {
    settings->setEffectColor(Qt::red);
    settings->setEffectGradient(true);
    settings->setEffectColor2(Qt::blue);
    QQuickItem* item = progress();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->property("firstColor").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(item->property("lastColor").value<QColor>(), QColor(Qt::blue));
    // Switched off while the item exists and with the second colour still blue: lastColor must
    // fall back to the first colour through its binding.
    settings->setEffectGradient(false);
    EXPECT_EQ(item->property("lastColor").value<QColor>(), QColor(Qt::red))
        << "one colour: a gradient of that colour";
}

} // namespace
} // namespace nimbrel
