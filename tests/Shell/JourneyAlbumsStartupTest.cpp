// The application's own start-up: the Pokémon tile's album request opens the journey's albums
// page in the real island, over the game store the application keeps, and a card's track
// button there follows the album in that store.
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

class JourneyAlbumsStartup : public test::GameStartupFixture {};

TEST_F(JourneyAlbumsStartup, TheAlbumRequestShowsTheAlbumsPageThatActsOnTheGameStore) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    const test::StartedIsland island = test::startedIsland(delegate);
    ASSERT_TRUE(island.view) << "no island view on the first screen";
    QQuickItem* content = island.content;
    QObject* view = island.view;

    QMetaObject::invokeMethod(view, "openPokemon", Q_ARG(bool, true));
    QQuickItem* today = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (today = test::findItem(content, QStringLiteral("todaySection"))) != nullptr;
        },
        60000));

    // Every album has its card; exactly one is open (only an open card makes its buttons),
    // and its track button follows it.
    QQuickItem* track = nullptr;
    int album = -1;
    for (int a = 0; a < 8; ++a) {
        QQuickItem* card = test::findItem(content, QStringLiteral("albumCard%1").arg(a));
        ASSERT_TRUE(card) << a;
        if (QQuickItem* button = test::findItem(card, QStringLiteral("trackButton"))) {
            EXPECT_EQ(track, nullptr) << "a second open card: " << a;
            track = button;
            album = a;
        }
    }
    ASSERT_TRUE(track);
    PokemonStore& game = PokemonStore::shared();
    ASSERT_FALSE(game.progress().goals.trackedAlbum);
    QMetaObject::invokeMethod(track, "clicked");
    ASSERT_TRUE(game.progress().goals.trackedAlbum);
    EXPECT_EQ(int(*game.progress().goals.trackedAlbum), album);
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
