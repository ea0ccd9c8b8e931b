// The wild Pokémon's window as the application makes it, read back from a real X display:
// what it shows is always one of the Pokémon's own frames, drawn once and swapped as its clip
// moves on; with a compositing manager the whole panel (glow and all), without one clipped to
// the frame's own opaque pixels, which show exactly that frame. The frame player beside the
// application swaps them (the test's program sits beside it as Nimbrel does); hiding the
// window stops it, and when it is killed the window swaps its frames itself. To assistive
// technology the window is a button named for what a click does.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pokemon/Encounters/PokemonEncounterPanel.h"
#include "app/Pokemon/Encounters/PokemonEncounterWindow.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Shell/AppDelegate.h"
#include "platform/IslandWindow/FramePlayer.h"
#include "platform/IslandWindow/IslandWindowX11.h"
#include "platform/Time/QtScheduler.h"
#include "tests/platform/IslandWindow/FakeCompositor.h"
#include "tests/platform/IslandWindow/ServerPixels.h"
#include "tests/support/GameStartupFixture.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/shape.h>

#include <QElapsedTimer>

#include <csignal>
#include <set>

namespace nimbrel {
namespace {

class EncounterFramesStartup : public test::GameStartupFixture {
protected:
    // Every case reads the window back from a real X display.
    void SetUp() override {
        if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            GTEST_SKIP() << "needs an X display";
    }

    // A wild Pokémon on the desktop, once its window shows and its frames turn; else null.
    static PokemonEncounterPanelWindow* movingWildPokemon(AppDelegate& delegate) {
        PokemonEncounterPanelWindow* panel = test::summonWildPokemon(delegate);
        if (panel && !QTest::qWaitFor([&] { return panel->animating(); }, 60000)) {
            ADD_FAILURE() << "the Pokémon does not move";
            return nullptr;
        }
        return panel;
    }
};

// Whether `shown` is `frame` inside `shape` (everywhere when there is none).
bool showsFrame(const QImage& shown, const QImage& frame, const std::optional<QRegion>& shape) {
    if (shown.size() != frame.size())
        return false;
    if (!shape)
        return shown == frame;
    for (const QRect& r : shape->intersected(shown.rect())) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (shown.pixel(x, y) != frame.pixel(x, y))
                    return false;
            }
        }
    }
    return true;
}

// What the server shows of `window` at one instant (the server grabbed meanwhile, so that
// no other client changes it between the readings): its pixels, and its bounding shape
// when it has one.
struct ServerShot {
    QImage pixels;
    std::optional<QRegion> shape;
};

ServerShot serverShot(xcb_window_t window) {
    test::XcbConnection c;
    xcb_grab_server(c.get());
    ServerShot shot;
    test::XcbOwned<xcb_shape_query_extents_reply_t> extents(
        xcb_shape_query_extents_reply(c.get(), xcb_shape_query_extents(c.get(), window), nullptr));
    if (extents && extents->bounding_shaped) {
        test::XcbOwned<xcb_shape_get_rectangles_reply_t> rects(xcb_shape_get_rectangles_reply(
            c.get(), xcb_shape_get_rectangles(c.get(), window, XCB_SHAPE_SK_BOUNDING), nullptr));
        QRegion region;
        if (rects) {
            const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(rects.get());
            for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(rects.get()); ++i)
                region += QRect(r[i].x, r[i].y, r[i].width, r[i].height);
        }
        shot.shape = region;
    }
    test::XcbOwned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), window), nullptr));
    if (geometry) {
        test::XcbOwned<xcb_get_image_reply_t> image(
            xcb_get_image_reply(c.get(),
                                xcb_get_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              geometry->width, geometry->height, ~0u),
                                nullptr));
        if (image &&
            xcb_get_image_data_length(image.get()) == int(geometry->width) * geometry->height * 4) {
            shot.pixels = QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height,
                                 QImage::Format_ARGB32_Premultiplied)
                              .copy();
            if (geometry->depth == 24)
                shot.pixels = shot.pixels.convertToFormat(QImage::Format_RGB32);
        }
    }
    xcb_ungrab_server(c.get());
    test::roundTrip(c.get());
    return shot;
}

// Watches the panel until it has shown two different frames of the Pokémon's, or ten
// seconds have passed. Each reading is one instant of the server's, after a round trip on
// the application's own connection, so the server has done all the panel asked for. Swapped
// here, what it shows is then exactly the frame the panel says it shows; swapped by the frame
// player, it is one of the frames (whole, or inside that frame's own shape when clipped), and
// a reading that caught the player between the requests of one change is read again: the
// panel fails when nothing it showed for two seconds was one of its frames.
::testing::AssertionResult showsItsFrames(PokemonEncounterPanelWindow& panel, bool clipped) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const auto id = static_cast<xcb_window_t>(panel.winId());
    const int depth = test::windowDepth(id);
    const qreal dpr = panel.devicePixelRatio();
    QList<QImage> drawn, expected;
    QList<QRegion> shapes;
    for (int i = 0; i < panel.pictureCount(); ++i) {
        drawn.append(PokemonEncounterPanelWindow::draw(panel.scene(i), dpr));
        expected.append(test::asShown(drawn.last(), depth));
        shapes.append(PictureWindow::opaqueRegion(drawn.last()));
    }
    if (expected.size() < 2)
        return ::testing::AssertionFailure() << "the panel holds " << expected.size() << " frames";
    std::set<int> seen;
    QString fault;
    QElapsedTimer sinceAFrame;
    sinceAFrame.start();
    (void)QTest::qWaitFor(
        [&] {
            test::roundTrip(x11->connection());
            const bool played = panel.playing();
            const int said = panel.shownPicture();
            const ServerShot shot = serverShot(id);
            QString wrong;
            int frame = -1;
            if (!played && (said < 0 || said >= expected.size())) {
                wrong = QStringLiteral("no frame on show");
            } else if (shot.shape.has_value() != clipped) {
                wrong = clipped ? QStringLiteral("not clipped") : QStringLiteral("clipped");
            } else {
                for (int i = 0; i < expected.size() && frame < 0; ++i) {
                    if ((played || i == said) && (!clipped || *shot.shape == shapes.at(i)) &&
                        showsFrame(shot.pixels, expected.at(i), shot.shape))
                        frame = i;
                }
                if (frame < 0)
                    wrong = played ? QStringLiteral("the window shows none of its frames")
                                   : QStringLiteral("frame %1 is not what the window shows "
                                                    "(or not in its shape)")
                                         .arg(said);
            }
            if (frame >= 0) {
                seen.insert(frame);
                sinceAFrame.restart();
            } else if (!played || sinceAFrame.elapsed() > 2000) {
                fault = wrong;
            }
            return !fault.isEmpty() || seen.size() >= 2;
        },
        10000);
    if (!fault.isEmpty())
        return ::testing::AssertionFailure() << fault.toStdString();
    if (seen.size() < 2)
        return ::testing::AssertionFailure() << "the frame did not change in ten seconds";
    return ::testing::AssertionSuccess();
}

// The frame player swaps the panel's frames, and this process holds no timer for them.
::testing::AssertionResult playedByThePlayer(PokemonEncounterPanelWindow& panel) {
    if (!panel.playing() || panel.framePlayerProcessId() == 0)
        return ::testing::AssertionFailure() << "the frame player does not play the frames";
    if (panel.frameTask() != 0)
        return ::testing::AssertionFailure() << "the island still wakes for the frames";
    return ::testing::AssertionSuccess();
}

TEST_F(EncounterFramesStartup, ThePanelShowsThePokemonsFramesClippedOrComposited) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_FALSE(FramePlayer::besideApplication().isEmpty()) << "the frame player is built";
    PokemonEncounterPanelWindow* panel = movingWildPokemon(delegate);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->serverSide());
    ASSERT_TRUE(panel->clipped()) << "a compositing manager runs on the test display";
    EXPECT_TRUE(playedByThePlayer(*panel));
    EXPECT_TRUE(showsItsFrames(*panel, true)) << "without a compositing manager";

    test::FakeCompositor compositor;
    compositor.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->clipped(); }, 60000));
    EXPECT_TRUE(playedByThePlayer(*panel)) << "with a compositing manager";
    EXPECT_TRUE(showsItsFrames(*panel, false)) << "with a compositing manager";
    compositor.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->clipped(); }, 60000));
    EXPECT_TRUE(playedByThePlayer(*panel)) << "after the compositing manager stopped";
    EXPECT_TRUE(showsItsFrames(*panel, true)) << "after the compositing manager stopped";

    // The encounter ends: the panel hides, stops the player (which says it let go, so it is
    // not killed) and lets its frames go.
    const qint64 player = panel->framePlayerProcessId();
    PokemonStore::shared().publishEncounter(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 60000));
    EXPECT_EQ(panel->pictureCount(), 0);
    EXPECT_FALSE(panel->animating());
    EXPECT_FALSE(panel->playing());
    EXPECT_EQ(panel->framePlayerProcessId(), player) << "the stopped player is kept for later";
    delegate.applicationWillTerminate();
}

// Killed, the frame player leaves the panel to swap its frames itself, as it would without
// one, clipped or composited; the next Pokémon has a player again.
TEST_F(EncounterFramesStartup, WhenThePlayerIsKilledThePanelSwapsItsFramesItself) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    PokemonEncounterPanelWindow* panel = movingWildPokemon(delegate);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(playedByThePlayer(*panel));
    ASSERT_EQ(::kill(pid_t(panel->framePlayerProcessId()), SIGKILL), 0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !panel->playing() && panel->frameTask() != 0; }, 60000))
        << "the panel does not take the frames over";
    EXPECT_TRUE(showsItsFrames(*panel, true)) << "without a compositing manager";

    test::FakeCompositor compositor;
    compositor.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->clipped(); }, 60000));
    EXPECT_FALSE(panel->playing()) << "the lost player's pictures stay with the panel";
    EXPECT_TRUE(showsItsFrames(*panel, false)) << "with a compositing manager";
    compositor.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->clipped(); }, 60000));

    PokemonStore::shared().publishEncounter(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 60000));
    panel = movingWildPokemon(delegate);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(playedByThePlayer(*panel)) << "a new Pokémon, a new player";
    EXPECT_TRUE(showsItsFrames(*panel, true));
    delegate.applicationWillTerminate();
}

// With the game on and a wild Pokémon on the desktop, the collapsed island at rest holds
// nothing that wakes it again and again: no task repeats more often than every half minute,
// and nothing is due within two seconds but, where the frame player cannot swap them, the
// Pokémon's next frame (the clocks, the game, the aquarium and the music sleep until their
// next change).
TEST_F(EncounterFramesStartup, AtRestOnlyThePokemonsFramesWakeTheIsland) {
    auto* scheduler = dynamic_cast<QtScheduler*>(&Scheduler::main());
    ASSERT_TRUE(scheduler);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    PokemonEncounterPanelWindow* panel = movingWildPokemon(delegate);
    ASSERT_TRUE(panel);
    using std::chrono::milliseconds;
    QStringList seen;
    const auto atRest = [&] {
        seen.clear();
        for (const QtScheduler::PendingTask& t : scheduler->pendingTasks()) {
            const bool frame = t.id == panel->frameTask();
            if ((t.interval > milliseconds(0) && t.interval < std::chrono::seconds(30)) ||
                (!frame && t.interval == milliseconds(0) && t.dueIn < std::chrono::seconds(2)))
                seen.append(QStringLiteral("task %1: due in %2 ms, every %3 ms")
                                .arg(t.id)
                                .arg(t.dueIn.count())
                                .arg(t.interval.count()));
        }
        return seen.isEmpty();
    };
    // Start-up's own deferred work finishes first.
    EXPECT_TRUE(QTest::qWaitFor(atRest, 60000)) << seen.join(u'\n').toStdString();
    EXPECT_TRUE(panel->animating());
    // The frames themselves are swapped by the player: not even they wake the island.
    EXPECT_TRUE(playedByThePlayer(*panel));
    delegate.applicationWillTerminate();
}

TEST_F(EncounterFramesStartup, AssistiveTechnologyCanCatchTheWildPokemon) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    PokemonEncounterPanelWindow* panel = test::summonWildPokemon(delegate);
    ASSERT_TRUE(panel);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(panel);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Click to catch"));
    ASSERT_TRUE(button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(PokemonStore::shared().encounter());
    EXPECT_EQ(PokemonStore::shared().encounter()->phase, PokemonEncounter::Phase::throwing);
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
