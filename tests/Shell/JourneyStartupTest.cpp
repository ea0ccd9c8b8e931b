// The journey screen as the application starts it: the island's Pokémon tab shows the
// Pokédex, whose journey section holds the goal bar and the switcher of five pages; a tap on
// the switcher moves the application's one Pokédex navigation.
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

class JourneyStartup : public test::GameStartupFixture {};

TEST_F(JourneyStartup, TheSwitcherMovesTheApplicationsNavigation) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    PokemonDexNavigation* navigation = delegate.pokemonNavigation();
    ASSERT_TRUE(navigation);
    const test::StartedIsland island = test::startedIsland(delegate);
    ASSERT_TRUE(island.view) << "no island view on the first screen";
    QQuickItem* content = island.content;
    QObject* view = island.view;

    // The tile's album request opens the Pokémon tab on the journey's albums page.
    QMetaObject::invokeMethod(view, "openPokemon", Q_ARG(bool, true));
    QQuickItem* switcher = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (switcher = test::findItem(content, QStringLiteral("journeySwitcher"))) !=
                   nullptr;
        },
        60000));
    EXPECT_TRUE(test::findItem(content, QStringLiteral("journeyGoalBar")));
    QStringList pages;
    for (const PokemonJourneyPage page : PokemonJourneyPages::allCases()) {
        const QString raw = PokemonJourneyPages::rawValue(page);
        if (test::findItem(switcher, QStringLiteral("journeyPage_") + raw))
            pages.append(raw);
    }
    EXPECT_EQ(pages, (QStringList{"albums", "research", "buddy", "eggs", "trips"}));
    QQuickItem* journey = test::findItem(content, QStringLiteral("journeyView"));
    ASSERT_TRUE(journey);
    QObject* model = journey->property("journey").value<QObject*>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->property("store").value<QObject*>(), &PokemonStore::shared());

    // A tap on the eggs page: the process's navigation follows and outlives the screen.
    QMetaObject::invokeMethod(test::findItem(switcher, QStringLiteral("journeyPage_eggs")),
                              "tapped");
    EXPECT_EQ(navigation->journeyPage(), PokemonJourneyPage::eggs);
    EXPECT_EQ(model->property("page").toString(), QStringLiteral("eggs"));
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
