// The player's QML offscreen: every file loads without a warning, the player shows the
// parts its state calls for, and a drag on the seek bar reaches the player once.
#include "app/Weather/Views/RainCollide.h"
#include "tests/Music/PlayerWorld.h"

#include "app/Localization/CurrentLanguage.h"
#include "tests/support/OwnTip.h"
#include "tests/support/QmlLoadTest.h"

#include <QJSValue>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// Drives the player's QML offscreen, with real controllers behind it and a scripted player bus and
// lyric server in front. A test builds a world, starts it with player states, loads one QML file
// with that world's controller as a property, then reads items by object name or sends pointer and
// drag events to a window. Waits give bindings, layouts and animations time to run, and the
// collected QML warnings are checked at the end. The world is created before the loader and
// outlives it, because the QML holds plain pointers into it. The plugins are linked statically, so
// they have to be imported here by name for the engine to find their modules.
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

// The name goes in without its extension and is read as Latin-1: "CloseButton" gives the resource
// path ending in Player/CloseButton.qml.
QUrl playerUrl(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Music/Player/%1.qml").arg(QLatin1String(file)));
}

// In a raw string each \n stays a backslash and an n, which is the JSON escape; it becomes a line
// break when the body is parsed. The lines begin at 1, 2 and 3 s, so a position of 2.1 s falls on
// "two".
const char* kSong = R"({"syncedLyrics":"[00:01.00]one\n[00:02.00]two\n[00:03.00]three"})";

// Builds on the music fixture, whose clock, scheduler and lyric server are shared by the worlds of
// a test. Settings, bus and controller belong to each world, so one case's switches do not reach
// the next.
class PlayerViewTest : public MusicFixture {
protected:
    // Each call takes new settings from pristine(). Changes to them should come before start()
    // when the controller is to see them from the first reading.
    std::unique_ptr<PlayerWorld> world() {
        return std::make_unique<PlayerWorld>(pristine(), clock, scheduler, http, endpoints());
    }
    // Hands QML the bare pointer, without giving up ownership. The object must live as long as the
    // QML that uses it, hence `w` is declared before `qml` in the tests.
    QVariant object(QObject* o) { return QVariant::fromValue(o); }
    // The whole player of `w`, `size` large, shown in `window` of `windowSize`; null when it
    // did not load or show.
    QQuickItem* showPlayer(QmlLoadTest& qml, PlayerWorld& w, QQuickWindow& window, QSize windowSize,
                           QSizeF size) {
        // A file that fails to load and one whose root is not an item both end up as null here,
        // since qobject_cast passes null through.
        auto* root = qobject_cast<QQuickItem*>(
            qml.create(playerUrl("MusicPlayerView"),
                       {{"music", object(&w.controller)}, {"settings", object(w.settings.get())}}));
        if (!root)
            return nullptr;
        window.resize(windowSize);
        // A root made by the loader has no place in a scene yet. Without a visual parent in the
        // window it would neither be drawn nor receive the pointer.
        root->setParentItem(window.contentItem());
        root->setSize(size);
        window.show();
        // The minute is an upper bound for slow machines; the wait ends as soon as the window is
        // exposed.
        return QTest::qWaitForWindowExposed(&window, 60000) ? root : nullptr;
    }
    // Where `item` is drawn in `root`.
    static QRectF drawn(QQuickItem* root, QQuickItem* item) {
        // Mapping the whole rectangle, not just the corner, takes in any scale between the item
        // and the root. The result is the size as seen, which can differ from width() and
        // height().
        return item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height()));
    }
};

// Loads each file alone with the properties it is given here. The player view appears twice, the
// second time with neither music nor settings, so its bindings must cope with both being absent.
TEST_F(PlayerViewTest, EveryFileLoadsWithoutWarnings) {
    auto w = world();
    w->start({player(kMpv, "Playing", "Song")});
    const struct {
        const char* file;
        QVariantMap properties;
    } cases[] = {
        {"MusicPlayerView",
         {{"music", object(&w->controller)}, {"settings", object(w->settings.get())}}},
        {"MusicPlayerView", {}}, // before the island hands anything over
        {"LyricTitleLine", {{"music", object(&w->controller)}, {"title", "Song"}}},
        {"LyricsPanelView", {{"music", object(&w->controller)}, {"compact", true}}},
        {"SeekableProgressBar", {{"music", object(&w->controller)}, {"duration", 200.0}}},
        {"CloseButton", {}},
        {"LiquidGlassCircle", {}},
        {"CircleControl", {{"icon", "forward.end.fill"}}},
        {"PlayCircle", {{"playing", true}, {"warning", true}}},
        {"DropZoneView", {{"title", "Drop"}, {"icon", "tray.and.arrow.down.fill"}}},
    };
    for (const auto& c : cases) {
        // A loader for each case keeps warnings apart, so a complaint is reported under the file
        // that caused it.
        QmlLoadTest qml;
        auto* item = qobject_cast<QQuickItem*>(qml.create(playerUrl(c.file), c.properties));
        // A file that does not load ends the test here, with its warnings in the message; a file
        // that merely warns lets the remaining cases run.
        ASSERT_TRUE(item) << c.file << ": " << qml.warnings().join('\n').toStdString();
        item->setSize({360, 140});
        // Runs the event loop for a moment, so bindings that react to the new size and work that
        // was put off can still warn before the check.
        QTest::qWait(50);
        EXPECT_TRUE(qml.noWarnings()) << c.file;
    }
}

// Rain and snow of the island's background settle on the player's artwork, as on the clock
// and the water cup.
TEST_F(PlayerViewTest, TheArtworkCarriesRainAndSnow) {
    auto w = world();
    w->start({player(kMpv, "Playing", "Song")});
    QmlLoadTest qml;
    auto* item = qobject_cast<QQuickItem*>(
        qml.create(playerUrl("MusicPlayerView"),
                   {{"music", object(&w->controller)}, {"settings", object(w->settings.get())}}));
    ASSERT_TRUE(item) << qml.warnings().join('\n').toStdString();
    item->setSize({360, 140});
    // The `true` asks for the attached object to be created if the item has none yet, so null
    // would mean more than that the QML never used it.
    auto* space =
        qobject_cast<RainSurfaceSpace*>(qmlAttachedPropertiesObject<RainSurfaceSpace>(item, true));
    ASSERT_TRUE(space);
    space->setCollide(true);
    auto* art = item->findChild<QQuickItem*>(QStringLiteral("artwork"));
    // An artwork that is hidden or has no width would make the comparison below meaningless, so
    // this is settled first.
    ASSERT_TRUE(art && art->isVisible() && art->width() > 0);
    // Surfaces are compared in the coordinates of the item that carries the space, so the
    // artwork's own rectangle is mapped up to the player.
    const QRectF frame = art->mapRectToItem(item, QRectF(0, 0, art->width(), art->height()));
    // Other surfaces may be listed as well; one of them must equal a surface made from the
    // artwork's frame alone.
    EXPECT_TRUE(space->surfaces(item).contains(RainSurface{frame}));
    EXPECT_TRUE(qml.noWarnings());
}

// Whether the player's part named `name` shows.
bool shows(QQuickItem& root, const char* name) {
    auto* item = root.findChild<QQuickItem*>(QLatin1String(name));
    return item && item->isVisible() && item->opacity() > 0;
}

// Each case changes one playing song or the settings, then lists the parts that matter to it.
// Parts left out of `expected` are not checked.
TEST_F(PlayerViewTest, PartsFollowTheState) {
    const struct {
        const char* name;
        // Runs before the controller starts, so the first reading already has the changed player
        // and settings.
        std::function<void(PlayerState&, Settings&)> setUp;
        bool lyricsArrive; // the lyric service knows the song
        std::vector<std::pair<const char*, bool>> expected;
    } cases[] = {
        {"playing, panel on, lyrics",
         [](PlayerState&, Settings& s) { s.setLyricsPanel(true); },
         true,
         {{"lyricsPanel", true},
          {"artwork", false},
          {"seekBar", true},
          {"lyricButton", true},
          {"previous", true}}},
        {"panel on, no lyrics",
         [](PlayerState& p, Settings& s) {
             // The panel is switched on here too, yet the artwork is expected in its place: the
             // setting alone does not open the panel, lyrics must have arrived.
             p.title = QStringLiteral("Instrumental");
             s.setLyricsPanel(true);
         },
         false,
         {{"lyricsPanel", false}, {"artwork", true}, {"names", true}}},
        {"one second long, bar switched on",
         [](PlayerState& p, Settings&) { p.lengthUs = 1'000'000; },
         false,
         {{"seekBar", false}}},
        {"bar switched off",
         [](PlayerState&, Settings& s) { s.setShowProgressBar(false); },
         false,
         {{"seekBar", false}, {"controls", true}}},
        {"lyrics off",
         [](PlayerState&, Settings& s) { s.setLyricsEnabled(false); },
         false,
         {{"lyricButton", false}, {"lyricsPanel", false}}},
        {"browser tab",
         [](PlayerState& p, Settings&) {
             // A browser's bus name, no artist and no seeking together make this case. The skip
             // buttons go, but the seek bar is still expected although the player cannot seek.
             p.busName = kChromium;
             p.artist.clear();
             p.canSeek = false;
         },
         false,
         {{"previous", false}, {"next", false}, {"seekBar", true}, {"close", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = world();
        // The server is not part of the world and carries over from case to case, so each sets its
        // own answer, and does so before start() can lead to a request.
        server.route("GET", "/api/get",
                     c.lyricsArrive ? HttpFixtureRoute::ok(kSong, "application/json")
                                    : HttpFixtureRoute::withStatus(404));
        PlayerState p = player(kMpv, "Playing", "Song");
        // Applied on top of the standard song, so a case spells out just what differs from it.
        c.setUp(p, *w->settings);
        w->start({p});
        if (c.lyricsArrive) {
            // The lyrics come over HTTP and need the event loop. Waiting before the QML is loaded
            // means the view is built with them already there.
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->controller.hasLyrics(); }, 60000));
        }
        QmlLoadTest qml;
        auto* root = qobject_cast<QQuickItem*>(
            qml.create(playerUrl("MusicPlayerView"), {{"music", object(&w->controller)},
                                                      {"settings", object(w->settings.get())}}));
        ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
        root->setSize({380, 150});
        // Once the cross-fades have finished.
        const auto settled = [&] {
            for (const auto& [part, shown] : c.expected) {
                if (shows(*root, part) != shown)
                    return false;
            }
            return true;
        };
        // The result is dropped on purpose: after a timeout the loop below checks the parts one by
        // one and names those that are wrong.
        QTest::qWaitFor(settled, 10000);
        for (const auto& [part, shown] : c.expected)
            EXPECT_EQ(shows(*root, part), shown) << part;
        EXPECT_TRUE(qml.noWarnings());
    }
}

// Offline (every lyric service fails), the dimmed lyric button still answers the pointer: its
// help says that no lyrics were found, and a click opens no empty panel.
TEST_F(PlayerViewTest, TheLyricButtonSaysWhenNoLyricsWereFound) {
    // The help text is compared in English below, so the language is fixed before anything is
    // built.
    setCurrentAppLang(AppLang::en);
    auto w = world();
    w->start({player(kMpv, "Playing", "Song")});
    // Before the search has ended the controller cannot say that nothing was found, and the
    // button's help would be read too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->controller.lyricsNotFound(); }, 60000));
    QmlLoadTest qml;
    QQuickWindow window;
    auto* root = showPlayer(qml, *w, window, {480, 160}, {400, 160});
    ASSERT_TRUE(root);
    auto* button = root->findChild<QQuickItem*>(QStringLiteral("lyricButton"));
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_LT(button->opacity(), 1) << "dimmed";

    const QPointF centre = button->mapToScene({button->width() / 2, button->height() / 2});
    // The pointer starts in the corner, outside the button, so the next move crosses into it and
    // counts as entering.
    QTest::mouseMove(&window, QPoint(1, 1));
    QTest::mouseMove(&window, centre.toPoint());
    // The help is looked up from the button itself, and its text is read only after the assertion,
    // as null means that none opened.
    QObject* tip = openedTip(button);
    ASSERT_TRUE(tip) << "the dimmed button still shows its help";
    EXPECT_EQ(tip->property("text").toString(), QStringLiteral("No lyrics found for this track"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    // The click goes to the same spot that showed the help, so the button did have the pointer;
    // the setting must still be off.
    EXPECT_FALSE(w->settings->lyricsPanel()) << "no panel without lyrics";
    EXPECT_TRUE(qml.noWarnings());
    // `window` is declared after `qml` and is destroyed first, so the root leaves its scene while
    // both still exist.
    root->setParentItem(nullptr);
}

TEST_F(PlayerViewTest, DraggingTheSeekBarSeeksOnce) {
    auto w = world();
    // Paused, so playback does not move the elapsed time and the text read during the drag comes
    // from the drag.
    PlayerState p = player(kMpv, "Paused", "Song"); // 200 s
    w->start({p});
    QmlLoadTest qml;
    QQuickWindow window;
    // Wider than the player, so a release past the bar's end stays in the window.
    auto* root = showPlayer(qml, *w, window, {480, 160}, {400, 160});
    ASSERT_TRUE(root);

    auto* bar = root->findChild<QQuickItem*>(QStringLiteral("bar"));
    // Pointer positions are rounded to whole pixels. On a bar wider than 100, the half pixel this
    // can cost is less than 1 s of the 200 s, which is the tolerance used for the click below.
    ASSERT_TRUE(bar && bar->width() > 100);
    auto* elapsed = root->findChild<QQuickItem*>(QStringLiteral("elapsed"));
    ASSERT_TRUE(elapsed);
    // The points are given in the bar's own coordinates and mapped to the scene, which is what the
    // window's mouse events use.
    const QPointF start = bar->mapToScene({bar->width() * 0.1, 1});
    const QPointF mid = bar->mapToScene({bar->width() * 0.5, 1});
    // Released 4 points below the bar: still inside its grown hit area; then far past its end.
    const QPointF past = bar->mapToScene({bar->width() + 40, 5});

    QTest::mousePress(&window, Qt::LeftButton, {}, start.toPoint());
    QTest::mouseMove(&window, mid.toPoint());
    // Half of 200 s is 100 s, so the label follows the pointer and reads 1:40 while the button is
    // still down.
    EXPECT_EQ(elapsed->property("text").toString(), QStringLiteral("1:40"));
    EXPECT_TRUE(w->bus.positionsSet.isEmpty()) << "nothing is sent during the drag";
    QTest::mouseMove(&window, past.toPoint());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, past.toPoint());
    // Press, two moves and release add up to a single seek. The assertion also guards the access
    // to the first entry.
    ASSERT_EQ(w->bus.positionsSet.size(), 1);
    // The third value of an entry is the position in microseconds. The release 40 points past the
    // end arrives as 199 s, one second short of the song's 200 s.
    EXPECT_EQ(std::get<2>(w->bus.positionsSet[0]), 199'000'000) << "clamped to the end";

    // A click without movement seeks to the clicked point.
    const QPointF quarter = bar->mapToScene({bar->width() * 0.25, 1});
    // The click appends a second entry: a quarter of 200 s is 50 s, allowed to be off by one
    // second for the rounding to pixels.
    QTest::mouseClick(&window, Qt::LeftButton, {}, quarter.toPoint());
    ASSERT_EQ(w->bus.positionsSet.size(), 2);
    EXPECT_NEAR(double(std::get<2>(w->bus.positionsSet[1])), 50e6, 1e6);
    EXPECT_TRUE(qml.noWarnings());
    root->setParentItem(nullptr);
}

// The music peek's player (322 wide: a text column of 178) keeps its control row inside
// the column, and a player that is given less height than before (the welcome's 150 giving
// way to the nook's 126) lays its rows out again within it.
TEST_F(PlayerViewTest, RowsStayInsideThePlayerAsItIsResized) {
    auto w = world();
    w->start({player(kMpv, "Playing", "Song")});
    QmlLoadTest qml;
    QQuickWindow window;
    // The window is larger than the player, so a row that sticks out is not hidden by the window's
    // edge and is judged by the root's width alone.
    auto* root = showPlayer(qml, *w, window, {400, 200}, {322, 160});
    ASSERT_TRUE(root);

    auto* controls = root->findChild<QQuickItem*>(QStringLiteral("controls"));
    auto* artist = root->findChild<QQuickItem*>(QStringLiteral("artist"));
    ASSERT_TRUE(controls && artist);
    // Inside its own initialiser this name already means the lambda, so the fixture's function has
    // to be called with its class name.
    const auto drawn = [&](QQuickItem* item) {
        return PlayerViewTest::drawn(root, item);
    };
    // Waits for the row to be laid out. The upper limit checked next would also hold for a row
    // that has no width yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn(controls).right() > 200; }, 60000));
    // Half a point is allowed for fractional positions.
    EXPECT_LE(drawn(controls).right(), root->width() + 0.5) << "the close button stays inside";
    EXPECT_GT(drawn(controls).width(), 170) << "narrowed, not shrunk away";

    // The height of the live player is changed, rather than loading a second one, because the rows
    // must react to a size that shrinks under them.
    root->setHeight(140);
    // Both ends are checked together: rows moved up to fit at the bottom could otherwise leave
    // through the top. The positions in the message are read after the wait and show where the
    // rows came to rest.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return drawn(controls).bottom() <= 140.5 && drawn(artist).top() >= -0.5; }, 60000))
        << "controls end at " << drawn(controls).bottom() << ", the artist starts at "
        << drawn(artist).top();
    EXPECT_TRUE(qml.noWarnings());
    root->setParentItem(nullptr);
}

// A player that sends a title, an artist and an album of a megabyte each: what is read of
// them stays on one line each inside the player, elided (the title scrolls in its own clip).
TEST_F(PlayerViewTest, HugeTextsStayOnOneLineInsideThePlayer) {
    // 1,048,576 letters without a space, so there is no word boundary at which the text could
    // wrap.
    const QString huge(1024 * 1024, u'W');
    const QVariantMap meta{{"xesam:title", huge},
                           {"xesam:artist", QStringList{huge}},
                           {"xesam:album", huge},
                           {"mpris:length", qlonglong(200'000'000)}};
    // Goes through the bus's own reading of the properties instead of the player() helper, so
    // whatever that does to long texts is part of the test.
    const PlayerState read = MprisBus::stateFrom(
        kMpv, {}, {{"PlaybackStatus", QStringLiteral("Playing")}, {"Metadata", meta}});
    auto w = world();
    w->start({read});
    QmlLoadTest qml;
    QQuickWindow window;
    auto* root = showPlayer(qml, *w, window, {400, 200}, {322, 160});
    ASSERT_TRUE(root);

    const auto drawn = [&](QQuickItem* item) {
        return PlayerViewTest::drawn(root, item);
    };
    for (const char* name : {"artist", "album", "titleLine"}) {
        SCOPED_TRACE(name);
        auto* item = root->findChild<QQuickItem*>(QLatin1String(name));
        ASSERT_TRUE(item);
        EXPECT_LE(drawn(item).right(), root->width() + 0.5);
        // The bound is loose enough for one line of the title and far below what wrapped text of
        // this length would need.
        EXPECT_LT(item->height(), 40) << "one line";
        // Reading a property that an item lacks gives an invalid value, which turns into false.
        // Items without `truncated` are therefore passed over instead of failing.
        if (item->metaObject()->indexOfProperty("truncated") >= 0)
            EXPECT_TRUE(item->property("truncated").toBool());
    }
    EXPECT_TRUE(qml.noWarnings());
    root->setParentItem(nullptr);
}

// Moving on one line: the rows slide, the top row rises out and is gone afterwards.
TEST_F(PlayerViewTest, LyricPanelLetsTheTopRowGo) {
    server.route("GET", "/api/get", HttpFixtureRoute::ok(kSong, "application/json"));
    auto w = world();
    PlayerState p = player(kMpv, "Paused", "Song");
    // The compact panel shows three rows; at 2.1 s these include the line before the current one,
    // which is the row that has to leave.
    p.positionUs = 2'100'000; // "two"
    w->start({p});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->controller.hasLyrics(); }, 60000));
    QmlLoadTest qml;
    auto* panel = qobject_cast<QQuickItem*>(
        qml.create(playerUrl("LyricsPanelView"),
                   {{"music", object(&w->controller)}, {"compact", true}})); // three rows
    ASSERT_TRUE(panel);
    panel->setSize({300, 200});
    QTest::qWait(50);
    auto* column = panel->findChild<QQuickItem*>(QStringLiteral("rows"));
    ASSERT_TRUE(column);
    // Reads the rows afresh at each call, through the visual children of the column, so rows that
    // were added or taken away are noticed.
    auto texts = [&] {
        QStringList out;
        for (auto* row : column->childItems())
            out << row->property("text").toString();
        return out;
    };
    EXPECT_TRUE(texts().contains(QStringLiteral("one")));

    p.positionUs = 3'100'000; // "three": line 0 ("one") leaves at the top
    w->bus.players = {p};
    // The controller learns of the new position by polling. The bus gets the new state first, then
    // the clock moves on one interval so a read falls due, and answerReads() delivers it.
    scheduler.advance(MusicController::kPollInterval);
    w->bus.answerReads();
    // No event loop has run since the answer, so the row must leave the column in the same step
    // and not at the end of the animation.
    EXPECT_FALSE(texts().contains(QStringLiteral("one")));
    // Counts the panel's direct children with the text "one". The row that leaves is looked for
    // here, beside the column, so it can move without taking up a place among the rows.
    auto ghosts = [&] {
        int n = 0;
        for (auto* child : panel->childItems())
            n += child->property("text").toString() == QLatin1String("one") ? 1 : 0;
        return n;
    };
    EXPECT_EQ(ghosts(), 1) << "the leaving row plays its way out";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ghosts() == 0; }, 60000)) << "and is gone after";
    EXPECT_TRUE(qml.noWarnings());
}

// The line being sung may shrink to 85 % to stay within two lines, and is cut beyond that;
// the lines around it keep their size.
TEST_F(PlayerViewTest, CurrentLyricRowShrinksBeforeItIsCut) {
    // The three lengths cover the three outcomes at a width of 260: fits as it is, fits once
    // smaller, and is cut even at the smallest size.
    const struct {
        const char* line;
        bool shrinks;
        bool cut;
    } cases[] = {
        {"short", false, false},
        {"the words of this line run on a little past two lines of the panel", true, false},
        {"and this line runs on and on, far past anything two lines of this narrow panel could "
         "ever hold, even at the smallest size it may take",
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The line is put into the JSON as it stands, so a case must not contain quotes or
        // backslashes. It starts at 2 s and is current at the 2.1 s set below.
        const QByteArray song = R"({"syncedLyrics":"[00:01.00]before\n[00:02.00])" +
                                QByteArray(c.line) + R"(\n[00:03.00]after"})";
        server.route("GET", "/api/get", HttpFixtureRoute::ok(song, "application/json"));
        auto w = world();
        PlayerState p = player(kMpv, "Paused", "Song");
        p.positionUs = 2'100'000;
        w->start({p});
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->controller.hasLyrics(); }, 60000));
        QmlLoadTest qml;
        auto* panel = qobject_cast<QQuickItem*>(
            qml.create(playerUrl("LyricsPanelView"), {{"music", object(&w->controller)}}));
        ASSERT_TRUE(panel);
        // Where the lines wrap depends on this width, so changing it can move a case from one
        // outcome to another.
        panel->setSize({260, 200});
        QTest::qWait(50);
        auto* column = panel->findChild<QQuickItem*>(QStringLiteral("rows"));
        ASSERT_TRUE(column);
        QQuickItem* current = nullptr;
        for (auto* row : column->childItems()) {
            // The row is found by its full text: eliding changes what is drawn, not the `text`
            // property.
            if (row->property("text").toString() == QLatin1String(c.line))
                current = row;
        }
        ASSERT_TRUE(current);
        // Pixel sizes are whole: 16.5 is drawn at 16.
        const int full = int(current->property("pointSize").toDouble());
        // fontInfo describes the font really in use, after any shrinking to fit, while `pointSize`
        // is the size the row asks for.
        const int drawn =
            current->property("fontInfo").value<QJSValue>().property("pixelSize").toInt();
        if (c.shrinks) {
            EXPECT_LT(drawn, full);
            // Rounded down because drawn sizes are whole: for 16 the limit of 13.6 allows 13.
            EXPECT_GE(drawn, std::floor(full * 0.85));
        } else {
            EXPECT_EQ(drawn, full);
        }
        EXPECT_LE(current->property("lineCount").toInt(), 2);
        // Being smaller and being cut are separate answers: the middle case shrinks and is still
        // complete, the longest does both.
        EXPECT_EQ(current->property("truncated").toBool(), c.cut);
        EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
    }
}

// A file drag over the zone: it lights up and its dashes march; leaving stops the march at
// once; a drop hands over the local files only, and a drop of none calls nothing.
TEST_F(PlayerViewTest, DropZoneTakesFilesAndMarchesWhileTargeted) {
    QmlLoadTest qml;
    auto* zone = qobject_cast<QQuickItem*>(qml.create(
        playerUrl("DropZoneView"), {{"title", "Tray"}, {"icon", "tray.and.arrow.down.fill"}}));
    ASSERT_TRUE(zone);
    // The signal is declared in QML and has no C++ member to point to, so it is connected by its
    // text signature.
    QSignalSpy dropped(zone, SIGNAL(dropped(QVariant)));
    // A misspelt signature would leave a spy that counts nothing, and the check that a drop calls
    // nothing would then pass for the wrong reason.
    ASSERT_TRUE(dropped.isValid());
    QQuickWindow window;
    window.resize(240, 160);
    zone->setParentItem(window.contentItem());
    zone->setSize({240, 160});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));

    // The middle of the 240 by 160 zone.
    const QPoint inside(120, 80);
    // Sends the events straight to the window, without a system drag. sendEvent() returns after
    // delivery, so the event and its data can live on the stack. A leave carries no data and
    // ignores `urls`.
    auto drag = [&](QEvent::Type type, const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        if (type == QEvent::DragEnter) {
            QDragEnterEvent e(inside, Qt::CopyAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&window, &e);
        } else if (type == QEvent::DragMove) {
            QDragMoveEvent e(inside, Qt::CopyAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&window, &e);
        } else if (type == QEvent::Drop) {
            QDropEvent e(inside, Qt::CopyAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&window, &e);
        } else {
            QDragLeaveEvent e;
            QCoreApplication::sendEvent(&window, &e);
        }
    };
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/photo.png"));
    const QUrl web(QStringLiteral("https://example.org/page"));
    // One local file among the addresses is enough for the zone to accept the drag.
    drag(QEvent::DragEnter, {file, web});
    drag(QEvent::DragMove, {file, web});
    ASSERT_TRUE(zone->property("targeted").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return zone->property("dashPhase").toDouble() < 0; }, 60000))
        << "the dashes march while targeted";
    // The phase runs downwards from 0 and is expected to stay above -11.
    EXPECT_GT(zone->property("dashPhase").toDouble(), -11);

    drag(QEvent::DragLeave, {});
    EXPECT_FALSE(zone->property("targeted").toBool());
    // Read directly after the leave event, with no event loop in between, so a phase that eased
    // back to 0 would fail here.
    EXPECT_EQ(zone->property("dashPhase").toDouble(), 0) << "leaving stops the march at once";
    // Gives an animation that was still running time to move the phase away from 0 again.
    QTest::qWait(80);
    EXPECT_EQ(zone->property("dashPhase").toDouble(), 0);

    drag(QEvent::DragEnter, {file, web, file});
    drag(QEvent::Drop, {file, web, file});
    ASSERT_EQ(dropped.size(), 1);
    // Three addresses were dropped and one comes out: the web page is left out and the file, named
    // twice, is handed over once.
    EXPECT_EQ(dropped[0][0].value<QVariant>().value<QList<QUrl>>(), QList<QUrl>{file});

    drag(QEvent::DragEnter, {web});
    drag(QEvent::Drop, {web});
    // The count is still that of the first drop.
    EXPECT_EQ(dropped.size(), 1) << "a drop without files calls nothing";
    EXPECT_TRUE(qml.noWarnings());
    zone->setParentItem(nullptr);
}

} // namespace
} // namespace nimbrel::test
