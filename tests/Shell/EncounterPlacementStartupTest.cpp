// The wild Pokémon's window as the application places it on a real X display: never over an
// island, closed or open (here on its largest pane), and clipped to the Pokémon exactly while
// no compositing manager runs, switching when one starts, stops or dies.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

// Starts the whole application on an X display and checks where the encounter windows go and how
// they are cut. The placement test measures the first island closed, then fully open, and tries
// many random origins against both shapes. The other two summon a wild Pokémon, start and stop a
// FakeCompositor, and wait for the shape of the Pokémon's panel or of the information window to
// follow. Those two need a display on which no compositing manager runs at first.
Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/State/ScreenNotch.h"
#include "app/Pokemon/Encounters/PokemonDesktopController.h"
#include "app/Pokemon/Encounters/PokemonEncounterWindow.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchWindow.h"
#include "platform/IslandWindow/IslandWindowX11.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/platform/IslandWindow/FakeCompositor.h"
#include "tests/support/GameStartupFixture.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class EncounterPlacementStartup : public test::GameStartupFixture {};

// The island's drawn shape on the screen (global coordinates).
QRectF islandOnScreen(QQuickItem& box) {
    // Only the origin is mapped and the size is the item's own, so this holds as long as the item
    // is neither scaled nor rotated.
    return QRectF(box.mapToGlobal(QPointF(0, 0)), box.size());
}

TEST_F(EncounterPlacementStartup, ThePokemonLandsClearOfTheIslandsOpenOrClosed) {
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        GTEST_SKIP() << "needs an X display";
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(test::waitUntilStarted(delegate));
    ASSERT_TRUE(delegate.pokemonDesktop());
    ASSERT_FALSE(delegate.notch()->notches().empty());
    ScreenNotch& island = *delegate.notch()->notches().front();
    auto* window = dynamic_cast<NotchWindow*>(island.window());
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window->quickWindow(), 60000));
    QQuickItem* box = test::findItem(window->quickWindow()->contentItem(), "island");
    ASSERT_TRUE(box);
    const QRectF closed = islandOnScreen(*box);

    // Held open on the Pokémon tab, the largest pane.
    island.setTab(PanelTab::pokemon);
    island.setLocked(true);
    island.setHovering(true, IslandSpring::Kind::liquid);
    // The height comes first because a closed island keeps a constant size too: the steadiness
    // check below could pass before the opening has begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->height() >= 500; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Two equal sizes 100 ms apart count as at rest; a shape measured during the animation
            // could be smaller than the final one.
            const QSizeF before = box->size();
            QTest::qWait(100);
            return box->size() == before;
        },
        60000));
    const QRectF open = islandOnScreen(*box);
    ASSERT_TRUE(open.contains(closed.center()));

    const QSizeF size = PokemonEncounterPanels::kPanelSize;
    // The origins are random, so one good draw would prove little. Touching edges pass, as
    // QRectF::intersects() needs a shared area: a panel ending at x = 600 beside an island that
    // begins at x = 600 is clear.
    for (int i = 0; i < 300; ++i) {
        const QRectF placed(delegate.pokemonDesktop()->randomOrigin(size), size);
        ASSERT_FALSE(placed.intersects(open))
            << "over the open island at " << placed.x() << "," << placed.y();
        // Not implied by the check above, since open is only known to contain the centre of
        // closed.
        ASSERT_FALSE(placed.intersects(closed));
    }
    delegate.applicationWillTerminate();
}

TEST_F(EncounterPlacementStartup, ThePokemonsWindowClipsExactlyWhileNoCompositorRuns) {
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        GTEST_SKIP() << "needs an X display";
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    PokemonEncounterPanelWindow* panel = test::summonWildPokemon(delegate);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->clipped()) << "a compositing manager runs on the test display";

    test::FakeCompositor compositor;
    compositor.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->clipped(); }, 60000)) << "started";
    compositor.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->clipped(); }, 60000)) << "stopped";
    compositor.start();
    // Has to hold before going on: if the panel were still clipped here, the wait after quit()
    // would succeed at once and prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->clipped(); }, 60000));
    compositor.quit();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->clipped(); }, 60000)) << "died";
    // The store is shared by the whole process, so the encounter is withdrawn rather than left in
    // it after the test.
    PokemonStore::shared().publishEncounter(std::nullopt);
    delegate.applicationWillTerminate();
}

// The information panel beside the wild Pokémon follows the compositing manager as its
// window does: cut to its rounded outline while none runs (its transparent corners would
// show black), drawn whole while one does.
TEST_F(EncounterPlacementStartup, TheInformationPanelIsCutToItsRoundOutlineWhileNoCompositorRuns) {
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        GTEST_SKIP() << "needs an X display";
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(test::summonWildPokemon(delegate));
    PokemonEncounterWindow* panels = delegate.pokemonEncounterWindow();
    panels->showInfo(QPointF(200, 200));
    QQuickWindow* info = panels->infoWindow();
    ASSERT_TRUE(info && QTest::qWaitForWindowExposed(info, 60000));
    // Asks anew at each call; an empty optional means the window is not cut at all.
    const auto cut = [&] {
        return islandwindow::boundingRegion(info);
    };
    ASSERT_TRUE(cut()) << "no compositing manager runs on the test display";
    // The region is in device pixels, while size() is in logical ones: a 300 by 200 window at a
    // ratio of 1.5 gives 450 by 300, with its centre at (225, 150).
    const QSize pixels = (QSizeF(info->size()) * info->devicePixelRatio()).toSize();
    EXPECT_FALSE(cut()->contains(QPoint(0, 0))) << "the corner is cut away";
    // Rules out an empty region, which would leave the corner out as well.
    EXPECT_TRUE(cut()->contains(QPoint(pixels.width() / 2, pixels.height() / 2)));

    test::FakeCompositor compositor;
    compositor.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cut(); }, 60000)) << "drawn whole once composited";
    compositor.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cut().has_value(); }, 60000)) << "cut again";
    panels->closeInfo();
    PokemonStore::shared().publishEncounter(std::nullopt);
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
