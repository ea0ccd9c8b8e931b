// A gift file handed to the running application (a second start passes it on) reaches the
// game the application made: the first island opens on the Pokémon tab with the gift sheet
// and the previewed gift. The first start also registers the gift file type for the user.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/State/ScreenNotch.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/NotchController.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/WaitUntilStarted.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class PokemonGiftStartup : public test::SettingsFixture {
protected:
    PokemonGiftStartup() {
        qputenv("NIMBREL_WEATHER_LOOPBACK_PORT", "9");
        settings->setLanguage(AppLang::en);
        // Seen: the first-run welcome, due 1.2 s into the start, would take the island over
        // on a machine busy enough to be slower than that.
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
        settings->setEqEnabled(false);
    }
    ~PokemonGiftStartup() override { qunsetenv("NIMBREL_WEATHER_LOOPBACK_PORT"); }

    std::unique_ptr<Settings> settings = live();
};

TEST_F(PokemonGiftStartup, AHandedOverGiftFileOpensTheGiftSheet) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(test::waitUntilStarted(delegate));
    ASSERT_TRUE(delegate.notch());
    ASSERT_FALSE(delegate.notch()->notches().empty());

    // First start: the type and a menu entry that takes the file, for this user.
    const QString dataHome = home.dataHome();
    EXPECT_TRUE(QFileInfo::exists(dataHome + "/mime/packages/nimbrel-pokemon-gift.xml"));
    QFile entry(dataHome + "/applications/nimbrel.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray entryText = entry.readAll();
    EXPECT_TRUE(entryText.contains("MimeType=application/vnd.nimbrel.pokemon-gift+json;"));
    EXPECT_TRUE(entryText.contains(" %f\n"));

    PokemonStore& game = PokemonStore::shared();
    PokemonGift gift;
    gift.id = QUuid::createUuid();
    gift.sender = QStringLiteral("PK-0123-4567-89AB-CDEF");
    gift.recipient = game.progress().gifts.playerCode;
    gift.pokemon = {25, false};
    gift.createdAt = PokemonDate(750'000'000);
    const QString path = home.writeFile(QStringLiteral("Downloads/friend.pokegift"), gift.encode());

    EXPECT_FALSE(delegate.openFiles({home.path() + QStringLiteral("/notes.txt")}));
    EXPECT_FALSE(game.showingGifts());
    ASSERT_TRUE(delegate.openFiles({path}));
    EXPECT_TRUE(game.showingGifts());
    ASSERT_TRUE(game.pendingGift());
    EXPECT_EQ(*game.pendingGift(), gift);
    EXPECT_EQ(delegate.notch()->notch(0)->tab(), SettingsValues::PanelTab::pokemon);

    // Accepting adds the Pokémon to this player's save.
    EXPECT_TRUE(game.acceptPokemonGift(gift));
    EXPECT_EQ(game.progress().ownedCount({25, false}), 1);
    game.closeGifts();
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
