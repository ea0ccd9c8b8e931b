// The application's own start-up gives the island's Pokémon tab the Pokédex, over the game
// store and the one navigation that the application keeps; the Pokémon tile's requests for
// the Pokédex or the album move that navigation, and it outlives the island's windows. A wild
// encounter shows in the panel the application makes, from frames drawn once.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pokemon/Dex/PokemonDexLogic.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Encounters/PokemonEncounterWindow.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Shell/AppDelegate.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/GameStartupFixture.h"
#include "tests/support/StartedIsland.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class PokedexStartup : public test::GameStartupFixture {};

TEST_F(PokedexStartup, ThePokemonTabShowsThePokedexWithTheApplicationsNavigation) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    PokemonDexNavigation* navigation = delegate.pokemonNavigation();
    ASSERT_TRUE(navigation);
    const test::StartedIsland island = test::startedIsland(delegate);
    ASSERT_TRUE(island.view) << "no island view on the first screen";
    QQuickItem* content = island.content;
    QObject* view = island.view;

    // The tile asks for the album: the island opens on its Pokémon tab, the Pokédex shows
    // the journey on its albums page.
    navigation->select(25, false);
    navigation->setJourneyPage(PokemonJourneyPage::buddy);
    QMetaObject::invokeMethod(view, "openPokemon", Q_ARG(bool, true));
    QQuickItem* dex = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (dex = test::findItem(content, QStringLiteral("pokedex"))) != nullptr; },
        60000));
    EXPECT_EQ(dex->property("navigation").value<QObject*>(), navigation);
    EXPECT_EQ(dex->property("store").value<QObject*>(), &PokemonStore::shared());
    EXPECT_FALSE(navigation->selected());
    EXPECT_EQ(navigation->section(), PokemonDexSection::journey);
    EXPECT_EQ(navigation->journeyPage(), PokemonJourneyPage::albums);

    // Asking for the Pokédex shows the collection, whose grid lists generation 1.
    QMetaObject::invokeMethod(view, "openPokemon", Q_ARG(bool, false));
    EXPECT_EQ(navigation->section(), PokemonDexSection::collection);
    QQuickItem* grid = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (grid = test::findItem(dex, QStringLiteral("dexGrid"))) != nullptr; }, 60000));
    EXPECT_EQ(grid->property("count").toInt(),
              PokemonDex::generationTotal(PokemonStore::shared().catalog(), 1));
    delegate.applicationWillTerminate();
}

TEST_F(PokedexStartup, AWildEncounterShowsFromFramesDrawnOnce) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    PokemonEncounterPanelWindow* panel = test::summonWildPokemon(delegate);
    ASSERT_TRUE(panel);
    PokemonStore& store = PokemonStore::shared();
    // The panel is no Qt Quick window: no scene is drawn for its frames.
    EXPECT_FALSE(qobject_cast<QQuickWindow*>(panel));
    if (!panel->reduceMotion()) {
        const PokemonAnimationClip* clip = store.animation(store.encounter()->pokemon, false);
        ASSERT_TRUE(clip);
        EXPECT_EQ(panel->pictureCount(), clip->frames().size());
        EXPECT_TRUE(panel->animating());
    }
    store.publishEncounter(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 60000));
    EXPECT_FALSE(panel->animating());
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
