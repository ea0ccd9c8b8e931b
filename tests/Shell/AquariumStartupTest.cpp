// The application's own start-up creates the aquarium: a first start writes a fresh game at
// once, the game ticks from then on and is saved again at quit; its settings pane, as
// registered, builds with the game the application made.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Aquarium/AquariumGame.h"
#include "app/Aquarium/Views/AquariumItems.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Shell/AppDelegate.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "app/WidgetSettings/WidgetsPageModel.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/QmlLoadTest.h"
#include "tests/support/WaitUntilStarted.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class AquariumStartup : public test::SettingsFixture {
protected:
    AquariumStartup() {
        qputenv("NIMBREL_WEATHER_LOOPBACK_PORT", "9");
        settings->setLanguage(AppLang::en);
        // Seen: the first-run welcome, due 1.2 s into the start, would take the island over
        // on a machine busy enough to be slower than that.
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
        settings->setEqEnabled(false);
    }
    ~AquariumStartup() override { qunsetenv("NIMBREL_WEATHER_LOOPBACK_PORT"); }

    std::optional<AquariumSaveData> stored() const {
        const auto bytes = defaults.dataValue(QString::fromLatin1(AquariumSave::kKey));
        return bytes ? AquariumSave::decode(*bytes) : std::nullopt;
    }

    std::unique_ptr<Settings> settings = live();
};

TEST_F(AquariumStartup, StartsTheGameSavesItAtQuitAndRegistersItsPane) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    // The aquarium starts behind the island's first frame.
    ASSERT_TRUE(test::waitUntilStarted(delegate));
    AquariumGame* game = delegate.aquarium();
    ASSERT_TRUE(game);
    // A first start sets up a fresh tank and writes it at once.
    const auto fresh = stored();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->coins, 50);
    ASSERT_EQ(fresh->fish.size(), 1);
    EXPECT_EQ(game->fish().first().id, fresh->fish.first().id);

    // The one-second tick runs: the new-born guppy grows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return game->fish().first().growth > 0; }, 60000));

    // The pane as the Widgets page would build it, with the application's game.
    const auto pane = delegate.widgetPanes()->pane(WidgetKind::aquarium);
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->properties);
    QVariantMap properties = pane->properties();
    EXPECT_EQ(properties.value(QStringLiteral("game")).value<QObject*>(), game);
    properties.insert(QStringLiteral("settings"), QVariant::fromValue<QObject*>(settings.get()));
    properties.insert(QStringLiteral("kind"), int(WidgetKind::aquarium));
    {
        test::QmlLoadTest qml;
        auto* item = qobject_cast<QQuickItem*>(qml.create(pane->component, properties));
        ASSERT_TRUE(item) << qml.warnings().join('\n').toStdString();
        auto* canvas = item->findChild<SwimmingTankCanvas*>();
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->gameObject(), game);
        EXPECT_EQ(canvas->shownFish(), game->fish());
    }
    // The Widgets page still does not offer the aquarium.
    WidgetsPageModel page;
    page.setSettings(settings.get());
    page.setRegistry(delegate.widgetPanes());
    EXPECT_FALSE(page.available(WidgetKind::aquarium));

    // Quitting writes what grew since.
    delegate.applicationWillTerminate();
    const auto atQuit = stored();
    ASSERT_TRUE(atQuit);
    EXPECT_EQ(atQuit->fish.first().growth, game->fish().first().growth);
    EXPECT_GT(atQuit->fish.first().growth, 0);
}

} // namespace
} // namespace nimbrel
