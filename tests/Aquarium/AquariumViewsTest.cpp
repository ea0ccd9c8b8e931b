// The aquarium's views offscreen: each loads without a warning; the shop enables what the
// game allows and acts through it; the playable view tells the game that someone watches
// while it is shown, shows the coins it drops and the time-away banner; the preview shows
// demonstration fish for an empty tank and never coins; the tank draws frames only while
// it is on screen; the pane writes its switch and resets only on the second press.
#include "app/Aquarium/AquariumGame.h"
#include "app/Aquarium/Views/AquariumItems.h"
#include "app/Aquarium/Views/AquariumModels.h"
#include "platform/Time/RandomSource.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML modules have to be imported by name, including those that the views import
// in turn.
Q_IMPORT_QML_PLUGIN(NimbrelAquariumPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsWindowControlsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWidgetSettingsPlugin)

namespace nimbrel {
namespace {

// Turns a bare type name into its place in the module's resources: "AquariumShop" becomes
// AquariumShop.qml there.
QUrl view(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Aquarium/%1.qml").arg(QLatin1String(file)));
}

// Runs one started game, on the clock, scheduler and storage of the settings fixture, behind views
// loaded from QML. Tests build a view with make(), put it in a window with show() when being on
// screen matters, and then act on it by object name.
class AquariumViews : public test::SettingsFixture {
protected:
    AquariumViews() {
        setCurrentAppLang(AppLang::en);
        // Set before any view exists, so that the canvases run on the manual clock from their
        // first frame.
        AquariumFrames::source().set(&clock, &scheduler);
        game =
            std::make_unique<AquariumGame>(AquariumGame::Deps{defaults, clock, scheduler, random});
        game->start();
    }
    // The windows go first, while the game and the items' owner are still alive, since hiding a
    // view reaches into the game. Only then is the frame source cleared, before the base class
    // takes the clock and the scheduler away.
    ~AquariumViews() override {
        for (QQuickWindow* w : windows)
            delete w;
        AquariumFrames::source().set(nullptr, nullptr);
        setCurrentAppLang(AppLang::vi);
    }

    // Hands the view the game held at this moment, so a test that replaces the game has to do so
    // before calling this. A view that fails to load is recorded as a failure and comes back as
    // null, which is why callers assert the result.
    QQuickItem* make(const char* file, QVariantMap properties = {}) {
        properties.insert(QStringLiteral("game"), QVariant::fromValue<QObject*>(game.get()));
        auto* item = qobject_cast<QQuickItem*>(qml.create(view(file), properties));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    // `item` in a window of its own, shown.
    QQuickWindow* show(QQuickItem* item, QSize size = {420, 360}) {
        auto* window = new QQuickWindow;
        windows.push_back(window);
        window->resize(size);
        // This sets only the visual parent: deleting the window does not delete the item. The
        // window does not size it either, hence the explicit size.
        item->setParentItem(window->contentItem());
        item->setSize(size);
        window->show();
        return window;
    }
    // Among the QObject children, then the visual descendants (a Repeater's delegates).
    template <typename T = QQuickItem> static T* child(QObject* root, const QString& name) {
        // A name that is not found fails the test and gives null. To check that something is
        // absent, call test::findItem directly instead.
        T* found = root->findChild<T*>(name);
        if (!found)
            if (auto* item = qobject_cast<QQuickItem*>(root))
                found = qobject_cast<T*>(test::findItem(item, name));
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    // Sends the signal straight to the button without a mouse event. That would work on a disabled
    // button too, so the enabled state is checked first. A failed assertion leaves only this
    // helper, and the test goes on.
    static void click(QObject* root, const QString& name) {
        QObject* button = child<QObject>(root, name);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->property("enabled").toBool()) << name.toStdString();
        QMetaObject::invokeMethod(button, "clicked");
    }
    // The coins on screen: delegates of the tank's coin model that are still in the scene.
    static int coinViews(QQuickItem* root) {
        // QML removes delegates with a deferred delete, so without this a coin just collected
        // could still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QQuickItem* item : root->childItems()) {
            // The engine adds a suffix of its own to the class name of a QML type, so only the
            // start is compared.
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(u"AquariumCoin"))
                ++n;
            n += coinViews(item);
        }
        return n;
    }
    void seconds(double s) { scheduler.advance(std::chrono::milliseconds(qint64(s * 1000))); }

    SeededRandom random{3};
    std::unique_ptr<AquariumGame> game;
    std::vector<QQuickWindow*> windows;
    // Declared last and so destroyed first: what it created is gone before the game that the views
    // point to.
    test::QmlLoadTest qml;
};

TEST_F(AquariumViews, EveryViewLoadsWithoutWarnings) {
    for (const char* file : {"AquariumView", "AquariumShop", "AquariumPreview", "SwimmingTank"})
        EXPECT_TRUE(make(file)) << file;
    // The shop must also load with no game at all, and the pane below with no settings. Warnings
    // gather over all these loads and are checked once at the end.
    EXPECT_TRUE(qml.create(view("AquariumShop")));
    EXPECT_TRUE(qml.create(view("AquariumWidgetSettings"), {{"settings", QVariant()}}));
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(AquariumViews, ShopOffersWhatTheGameAllows) {
    // A new game: 50 coins, 4 slots, one guppy.
    QQuickItem* shop = make("AquariumShop");
    ASSERT_TRUE(shop);
    EXPECT_FALSE(
        shop->findChild<QObject*>(QStringLiteral("shopClose"))->property("visible").toBool());
    const int guppy = int(FishSpecies::guppy);
    for (FishSpecies species : allSpecies()) {
        // Buttons are named by the number of the species, such as buy0 for the value 0. With 50
        // coins only the guppy at 15 is within reach, as the next one, the goldfish, costs 70.
        QObject* button = child<QObject>(shop, QStringLiteral("buy%1").arg(int(species)));
        EXPECT_EQ(button->property("enabled").toBool(), species == FishSpecies::guppy);
        EXPECT_EQ(button->property("label").toString(),
                  QString::number(speciesInfo(species).price) + QStringLiteral(" 🪙"));
    }
    EXPECT_EQ(child<QObject>(shop, QStringLiteral("expand"))->property("label").toString(),
              QStringLiteral("480 🪙"));
    // Rows are named by position. A new-born guppy sells for 6 of the 15 coins it cost.
    EXPECT_EQ(child<QObject>(shop, QStringLiteral("sell0"))->property("label").toString(),
              QStringLiteral("Sell 6 🪙"));

    click(shop, QStringLiteral("buy%1").arg(guppy));
    EXPECT_EQ(game->fish().size(), 2);
    // 50 − 15 = 35. The same shop item is read again below, so its texts must follow the game
    // without a reload.
    EXPECT_EQ(game->coins(), 35);
    EXPECT_EQ(child<QObject>(shop, QStringLiteral("shopCoins"))->property("text").toString(),
              QStringLiteral("35"));
    EXPECT_EQ(child<QObject>(shop, QStringLiteral("fleetHeader"))->property("text").toString(),
              QStringLiteral("YOUR FISH (2/4) — SELL TO FREE SPACE"));
    // Two more guppies leave 35 − 30 = 5 coins and fill the last two slots.
    click(shop, QStringLiteral("buy%1").arg(guppy));
    click(shop, QStringLiteral("buy%1").arg(guppy));
    // Four fish in four slots: every buy button says so and is off.
    for (FishSpecies species : allSpecies()) {
        QObject* button = child<QObject>(shop, QStringLiteral("buy%1").arg(int(species)));
        EXPECT_FALSE(button->property("enabled").toBool());
        // With 5 coins left nothing could be paid for either, but a full tank takes precedence
        // over the price in the label.
        EXPECT_EQ(button->property("label").toString(), QStringLiteral("Full"));
    }
    // Selling the first row sells that fish; an emptied tank says so.
    for (int i = 0; i < 4; ++i)
        click(shop, QStringLiteral("sell0"));
    // Pressing sell0 four times empties the tank because the remaining fish move up a row after
    // each sale, and click() looks the button up anew each time.
    EXPECT_TRUE(game->fish().isEmpty());
    EXPECT_TRUE(child<QObject>(shop, QStringLiteral("emptyTank"))->property("visible").toBool());
}

TEST_F(AquariumViews, ShopSellsOnlyTheFishItShowed) {
    AquariumShopModel shop;
    shop.setGameObject(game.get());
    // A copy, equal to what the shop's first row holds at this point.
    const Fish shown = game->fish().first();
    // The tank changes behind the shop's back without telling it: nothing is sold.
    QSignalBlocker quiet(game.get());
    // Feeding changes the fish itself, and with signals blocked the model still holds the earlier
    // value. The sale looks for that exact value, finds no such fish and does nothing.
    game->feed();
    shop.sell(0);
    EXPECT_EQ(game->fish().size(), 1);
    // Confirms that feeding did change the fish; otherwise the refusal above would prove nothing.
    EXPECT_NE(game->fish().first(), shown);
}

TEST_F(AquariumViews, AutoCollectorOnceBoughtShowsTheSeal) {
    AquariumSaveData rich;
    rich.coins = 2000;
    rich.lastSeen = clock.now();
    // The record has to be in place before the new game is constructed, and the shop is made after
    // that so that it gets the new game.
    defaults.setValue(QString::fromLatin1(AquariumSave::kKey), AquariumSave::encode(rich));
    game = std::make_unique<AquariumGame>(AquariumGame::Deps{defaults, clock, scheduler, random});
    QQuickItem* shop = make("AquariumShop");
    ASSERT_TRUE(shop);
    click(shop, QStringLiteral("autoCollect"));
    EXPECT_TRUE(game->autoCollect());
    // The collector costs 1500, so 2000 coins leave 500.
    EXPECT_EQ(game->coins(), 500);
    EXPECT_TRUE(child<QObject>(shop, QStringLiteral("autoOwned")));
    EXPECT_FALSE(test::findItem(shop, QStringLiteral("autoCollect")));
}

TEST_F(AquariumViews, ShownViewMakesTheGameDropCoinsToTap) {
    QQuickItem* aquarium = make("AquariumView");
    ASSERT_TRUE(aquarium);
    // Loading the view is not enough to count as watching; it has to be in a window that is shown.
    EXPECT_FALSE(game->viewing());
    QQuickWindow* window = show(aquarium);
    EXPECT_TRUE(game->viewing());
    EXPECT_EQ(child<QObject>(aquarium, QStringLiteral("fishCount"))->property("text").toString(),
              QStringLiteral("1/4"));

    // A guppy drops a coin every 12 fed seconds while watched.
    seconds(12);
    ASSERT_EQ(game->floating().size(), 1);
    // The game's list and the scene are checked apart, as a coin could exist in one and not in the
    // other.
    EXPECT_EQ(coinViews(aquarium), 1);
    const qint64 before = game->coins();
    auto* coins = aquarium->findChild<AquariumCoinModel*>();
    ASSERT_TRUE(coins);
    // Takes the first coin by its row, which for a guppy this small is worth 1.
    coins->collect(0);
    EXPECT_EQ(game->coins(), before + 1);
    EXPECT_EQ(coinViews(aquarium), 0);

    // Hidden, the game earns in the background again and banks the coins left floating.
    seconds(12);
    ASSERT_EQ(game->floating().size(), 1);
    window->hide();
    EXPECT_FALSE(game->viewing());
    // Hiding the window banks the coin at once, with no further tick needed.
    EXPECT_TRUE(game->floating().isEmpty());
    window->show();
    EXPECT_TRUE(game->viewing());
}

// The model reports the end of watching when it is destroyed. Otherwise the game would go on
// dropping coins for a view that no longer exists.
TEST_F(AquariumViews, AViewThatGoesAwayStopsWatching) {
    {
        AquariumViewModel model;
        model.setGameObject(game.get());
        model.setShown(true);
        EXPECT_TRUE(game->viewing());
        // Shown twice in a row: the game hears it once.
        model.setShown(true);
        EXPECT_TRUE(game->viewing());
    }
    EXPECT_FALSE(game->viewing());
}

TEST_F(AquariumViews, TimeAwayBannerHidesUnderTheShopUntilTapped) {
    AquariumSaveData away;
    Fish guppy = game->fish().first();
    away.fish = {guppy};
    // An hour away is over the minute that earns a report. A new-born guppy makes 1 coin in 12 s
    // and half of that unwatched, so 3600 / 12 / 2 = 150 coins, the figure in the banner.
    away.lastSeen = clock.now().addSecs(-3600);
    defaults.setValue(QString::fromLatin1(AquariumSave::kKey), AquariumSave::encode(away));
    game = std::make_unique<AquariumGame>(AquariumGame::Deps{defaults, clock, scheduler, random});
    ASSERT_TRUE(game->offlineReport());

    QQuickItem* aquarium = make("AquariumView");
    ASSERT_TRUE(aquarium);
    auto* model = child<AquariumViewModel>(aquarium, QStringLiteral("aquariumViewModel"));
    QObject* banner = child<QObject>(aquarium, QStringLiteral("offlineBanner"));
    EXPECT_TRUE(banner->property("visible").toBool());
    EXPECT_EQ(model->bannerText(), QStringLiteral("Away 1h · your fish earned 150 coins 🪙"));

    click(aquarium, QStringLiteral("shopButton"));
    EXPECT_TRUE(model->showShop());
    EXPECT_EQ(model->shopTitle(), QStringLiteral("Close"));
    // The shop only covers the banner: the report stays with the game, and closing the shop brings
    // the banner back.
    EXPECT_FALSE(banner->property("visible").toBool());
    click(aquarium, QStringLiteral("shopButton"));
    EXPECT_TRUE(banner->property("visible").toBool());
    model->dismissBanner();
    EXPECT_FALSE(banner->property("visible").toBool());
    // Dismissing clears the report in the game itself, so another view of this game would not show
    // it again.
    EXPECT_FALSE(game->offlineReport());

    // Feeding works through the view, also for an empty tank.
    clock.advance(std::chrono::seconds(200));
    // The fish has gone 200 s without food by the clock, so its fed time can equal the present
    // only if this press reached the game.
    click(aquarium, QStringLiteral("feedButton"));
    EXPECT_EQ(game->fish().first().fed, clock.now());
    game->sell(game->fish().first());
    // With the last fish sold, the button must still be enabled, which click() checks, and the
    // press must do no harm.
    click(aquarium, QStringLiteral("feedButton"));
}

TEST_F(AquariumViews, PreviewShowsDemoFishAndNeverCoins) {
    // The preview turns to its demonstration fish only when the tank is empty, so the starting
    // guppy is sold first.
    game->sell(game->fish().first());
    QQuickItem* preview = make("AquariumPreview");
    ASSERT_TRUE(preview);
    show(preview);
    // A preview on screen does not count as watching, so the game keeps earning at the unwatched
    // rate.
    EXPECT_FALSE(game->viewing());
    auto* canvas = preview->findChild<SwimmingTankCanvas*>();
    ASSERT_TRUE(canvas);
    QList<Fish> shown = canvas->shownFish();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1].species, FishSpecies::koi);
    // Buying replaces them by the player's own tank.
    game->buy(FishSpecies::guppy);
    shown = canvas->shownFish();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].species, FishSpecies::guppy);
    // Coins floating for another view do not show here.
    game->setViewing(true);
    seconds(12);
    // Makes sure a coin is floating, without which finding none in the preview would mean nothing.
    ASSERT_FALSE(game->floating().isEmpty());
    EXPECT_EQ(coinViews(preview), 0);
}

TEST_F(AquariumViews, TankDrawsFramesOnlyWhileOnScreen) {
    QQuickItem* tank = make("SwimmingTank");
    ASSERT_TRUE(tank);
    auto* canvas = tank->findChild<SwimmingTankCanvas*>();
    ASSERT_TRUE(canvas);
    // Without a window there is nothing to draw for.
    EXPECT_FALSE(canvas->ticking());
    QQuickWindow* window = show(tank);
    EXPECT_TRUE(canvas->ticking());
    // Hiding the item and hiding its window are separate ways off the screen, and each has to stop
    // the frames.
    tank->setVisible(false);
    EXPECT_FALSE(canvas->ticking());
    tank->setVisible(true);
    EXPECT_TRUE(canvas->ticking());
    window->hide();
    EXPECT_FALSE(canvas->ticking());
    // A frame pinned to a moment does not tick either.
    window->show();
    // The window is shown again first, so that only the pinned time can explain why the ticking
    // stops.
    canvas->setTime(1000);
    EXPECT_FALSE(canvas->ticking());
}

TEST_F(AquariumViews, PaneWritesItsSwitchAndResetsOnTheSecondPress) {
    auto settings = pristine();
    // A second fish, and 35 coins instead of 50, make the effect of a reset visible.
    game->buy(FishSpecies::guppy);
    ASSERT_EQ(game->fish().size(), 2);
    QQuickItem* pane =
        make("AquariumWidgetSettings",
             {{"settings", QVariant::fromValue<QObject*>(settings.get())}, {"kind", 21}});
    ASSERT_TRUE(pane);
    QObject* toggle = child<QObject>(pane, QStringLiteral("enableAquarium"));
    // The property is set before the signal is sent, so that a handler of toggled reads the new
    // state.
    toggle->setProperty("checked", true);
    QMetaObject::invokeMethod(toggle, "toggled");
    EXPECT_TRUE(settings->aquariumEnabled());

    EXPECT_EQ(child<QObject>(pane, QStringLiteral("wallet"))->property("text").toString(),
              QStringLiteral("35 🪙"));
    QObject* reset = child<QObject>(pane, QStringLiteral("resetButton"));
    EXPECT_EQ(reset->property("text").toString(), QStringLiteral("Start over (delete progress)"));
    // The first press only changes the text to ask for confirmation, and both fish are still
    // there.
    QMetaObject::invokeMethod(reset, "clicked");
    EXPECT_EQ(game->fish().size(), 2);
    EXPECT_EQ(reset->property("text").toString(),
              QStringLiteral("Tap again to CONFIRM deleting all progress"));
    QMetaObject::invokeMethod(reset, "clicked");
    EXPECT_EQ(game->fish().size(), 1);
    EXPECT_EQ(game->coins(), 50);
    // After the reset the button is back at its first step, so another reset takes two presses
    // again.
    EXPECT_EQ(reset->property("text").toString(), QStringLiteral("Start over (delete progress)"));

    // A pane made anew starts again from the first step.
    QQuickItem* again = make("AquariumWidgetSettings",
                             {{"settings", QVariant::fromValue<QObject*>(settings.get())}});
    QMetaObject::invokeMethod(child<QObject>(again, QStringLiteral("resetButton")), "clicked");
    EXPECT_EQ(game->fish().size(), 1);
    EXPECT_EQ(game->coins(), 50);
}

} // namespace
} // namespace nimbrel
