// The wild Pokémon's window as the application makes it, read back from a real X display:
// what it shows is always one of the Pokémon's own frames, drawn once and swapped as its clip
// moves on; with a compositing manager the whole panel (glow and all), without one clipped to
// the frame's own opaque pixels, which show exactly that frame.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pokemon/PokemonEncounterPanel.h"
#include "app/Pokemon/PokemonEncounterWindow.h"
#include "app/Pokemon/PokemonStore.h"
#include "app/Shell/AppDelegate.h"
#include "platform/IslandWindow/IslandWindowX11.h"
#include "platform/Time/QtScheduler.h"
#include "tests/platform/IslandWindow/FakeCompositor.h"
#include "tests/platform/IslandWindow/ServerPixels.h"
#include "tests/support/GameStartupFixture.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace nimbrel {
namespace {

class EncounterFramesStartup : public test::GameStartupFixture {
protected:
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

// Watches the panel until it has shown two different frames of the Pokémon's, or ten
// seconds have passed. Each reading comes after a round trip on the application's own
// connection, so the server has done all the panel asked for: what it shows is then exactly
// the frame the panel says it shows (whole, or inside that frame's own shape when clipped).
::testing::AssertionResult showsItsFrames(PokemonEncounterPanelWindow& panel, bool clipped) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const auto id = static_cast<xcb_window_t>(panel.winId());
    const int depth = test::windowDepth(id);
    const qreal dpr = panel.devicePixelRatio();
    QList<QImage> drawn, expected;
    for (int i = 0; i < panel.pictureCount(); ++i) {
        drawn.append(PokemonEncounterPanelWindow::draw(panel.scene(i), dpr));
        expected.append(test::asShown(drawn.last(), depth));
    }
    if (expected.size() < 2)
        return ::testing::AssertionFailure() << "the panel holds " << expected.size() << " frames";
    std::set<int> seen;
    QString fault;
    (void)QTest::qWaitFor(
        [&] {
            test::roundTrip(x11->connection());
            const int frame = panel.shownPicture();
            const std::optional<QRegion> shape = islandwindow::boundingRegion(&panel);
            const QImage shown = test::serverPixels(id);
            if (frame < 0 || frame >= expected.size())
                fault = QStringLiteral("no frame on show");
            else if (shape.has_value() != clipped)
                fault = clipped ? QStringLiteral("not clipped") : QStringLiteral("clipped");
            else if (clipped && *shape != PictureWindow::opaqueRegion(drawn.at(frame)))
                fault = QStringLiteral("frame %1 in another shape").arg(frame);
            else if (!showsFrame(shown, expected.at(frame), shape))
                fault = QStringLiteral("frame %1 is not what the window shows").arg(frame);
            else
                seen.insert(frame);
            return !fault.isEmpty() || seen.size() >= 2;
        },
        10000);
    if (!fault.isEmpty())
        return ::testing::AssertionFailure() << fault.toStdString();
    if (seen.size() < 2)
        return ::testing::AssertionFailure() << "the frame did not change in ten seconds";
    return ::testing::AssertionSuccess();
}

TEST_F(EncounterFramesStartup, ThePanelShowsThePokemonsFramesClippedOrComposited) {
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        GTEST_SKIP() << "needs an X display";
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    PokemonEncounterPanelWindow* panel = movingWildPokemon(delegate);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->serverSide());
    ASSERT_TRUE(panel->clipped()) << "a compositing manager runs on the test display";
    EXPECT_TRUE(showsItsFrames(*panel, true)) << "without a compositing manager";

    test::FakeCompositor compositor;
    compositor.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->clipped(); }, 60000));
    EXPECT_TRUE(showsItsFrames(*panel, false)) << "with a compositing manager";
    compositor.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->clipped(); }, 60000));
    EXPECT_TRUE(showsItsFrames(*panel, true)) << "after the compositing manager stopped";

    // The encounter ends: the panel hides and lets its frames go.
    PokemonStore::shared().publishEncounter(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 60000));
    EXPECT_EQ(panel->pictureCount(), 0);
    EXPECT_FALSE(panel->animating());
    delegate.applicationWillTerminate();
}

// With the game on and a wild Pokémon on the desktop, the collapsed island at rest holds
// nothing that wakes it again and again: no task repeats more often than every half minute,
// and whatever is due within two seconds is the Pokémon's next frame (the clocks, the game,
// the aquarium and the music sleep until their next change).
TEST_F(EncounterFramesStartup, AtRestOnlyThePokemonsFramesWakeTheIsland) {
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        GTEST_SKIP() << "needs an X display";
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
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
