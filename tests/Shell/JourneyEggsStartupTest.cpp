// The application's own start-up shows the journey's eggs and buddy pages in the island's
// Pokédex, over the game store it keeps: an egg ready in the bag can be hatched from there.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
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

class JourneyEggsStartup : public test::GameStartupFixture {};

TEST_F(JourneyEggsStartup, AReadyEggHatchesFromTheIslandsJourney) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    PokemonStore& store = PokemonStore::shared();
    ASSERT_TRUE(store.commit([&](PokemonProgress& p) {
        PokemonEgg egg;
        egg.id = QUuid::createUuid();
        egg.pokemon = {25, false};
        egg.requiredCatches = 5;
        egg.caughtCount = 5;
        p.adventure.eggs = {egg};
        p.adventure.incubating = egg.id;
        return true;
    }));
    const test::StartedIsland island = test::startedIsland(delegate);
    ASSERT_TRUE(island.view) << "no island view on the first screen";
    QQuickItem* content = island.content;
    QObject* view = island.view;

    QMetaObject::invokeMethod(view, "openPokemon", Q_ARG(bool, true));
    delegate.pokemonNavigation()->setJourneyPage(PokemonJourneyPage::eggs);
    QQuickItem* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (button = test::findItem(content, QStringLiteral("eggButton"))) != nullptr; },
        60000));
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Hatch"));
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(store.celebration(), (PokemonIdentity{25, false}));
    EXPECT_TRUE(store.progress().adventure.eggs.isEmpty());
    EXPECT_GE(store.progress().ownedCount({25, false}), 1);
    store.setCelebration(std::nullopt, true);

    // The buddy page offers the choice of a buddy while there is none.
    delegate.pokemonNavigation()->setJourneyPage(PokemonJourneyPage::buddy);
    QQuickItem* title = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            title = test::findItem(content, QStringLiteral("buddyChooseTitle"));
            return title && title->isVisible();
        },
        60000));
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
