// The albums page inside the real journey screen: it loads without a QML warning, opens the
// card the player can act on, and its claim button saves through the store.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

struct AlbumsPage : StoreFixture {
    AlbumsPage() { setCurrentAppLang(AppLang::en); }
    ~AlbumsPage() override { setCurrentAppLang(AppLang::vi); }
};

// Repeater and Loader items hang in the item tree, not always among QObject children.
QQuickItem* named(QQuickItem* root, const QString& name) {
    return findItem(root, name);
}

TEST_F(AlbumsPage, ClaimFromTheJourneyScreenSavesTheAlbum) {
    auto store = makeStore();
    ASSERT_TRUE(store->commit([&](PokemonProgress& p) {
        for (const qint64 id : species(PokemonAlbum::starters))
            p.record({id, false}, true, store->now(), store->calendar());
        return true;
    }));
    PokemonDexNavigation navigation;
    navigation.setSection(PokemonDexSection::journey);
    navigation.setJourneyPage(PokemonJourneyPage::albums);

    QmlLoadTest qml;
    auto* view = qobject_cast<QQuickItem*>(qml.create(
        QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Journey/PokemonJourneyView.qml")),
        {{"store", QVariant::fromValue<QObject*>(store.get())},
         {"navigation", QVariant::fromValue<QObject*>(&navigation)},
         {"width", 420},
         {"height", 600}}));
    ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();

    // The complete album leads and is open; its claim is the one enabled button.
    QQuickItem* card = named(view, QStringLiteral("albumCard%1").arg(int(PokemonAlbum::starters)));
    ASSERT_TRUE(card) << qml.warnings().join('\n').toStdString();
    QQuickItem* claim = named(card, QStringLiteral("claimButton"));
    ASSERT_TRUE(claim);
    EXPECT_TRUE(claim->isVisible());
    EXPECT_TRUE(claim->isEnabled());
    EXPECT_FALSE(named(card, QStringLiteral("trackButton"))->isVisible());
    EXPECT_TRUE(named(card, QStringLiteral("albumCell1")));

    QMetaObject::invokeMethod(claim, "clicked");
    EXPECT_TRUE(store->progress().expansion.albums.contains(PokemonAlbum::starters));
    EXPECT_TRUE(makeStore()->progress().expansion.albums.contains(PokemonAlbum::starters));
    // Claimed, it sorts last but stays open, now offering its reward (the cards are redrawn).
    card = named(view, QStringLiteral("albumCard%1").arg(int(PokemonAlbum::starters)));
    ASSERT_TRUE(card);
    QQuickItem* use = named(card, QStringLiteral("useButton"));
    ASSERT_TRUE(use);
    EXPECT_TRUE(use->isVisible());
    EXPECT_TRUE(use->isEnabled());

    // A tapped species shows its hint: where it appears, a button per terrain (the cards are
    // redrawn on every tap).
    QObject* albumModel = nullptr;
    for (QObject* model : view->findChildren<QObject*>())
        if (model->metaObject()->indexOfMethod("toggleHint(int)") >= 0)
            albumModel = model;
    ASSERT_TRUE(albumModel);
    const QString starters = QStringLiteral("albumCard%1").arg(int(PokemonAlbum::starters));
    QMetaObject::invokeMethod(albumModel, "toggleHint", Q_ARG(int, 1));
    QQuickItem* hint = named(named(view, starters), QStringLiteral("speciesHint"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(named(hint, QStringLiteral("hintText"))->property("text").toString(),
              QStringLiteral("Can appear in"));
    EXPECT_TRUE(named(hint, QStringLiteral("hintTerrain%1").arg(int(PokemonTerrain::forest))));
    QMetaObject::invokeMethod(albumModel, "toggleHint", Q_ARG(int, 1));
    EXPECT_FALSE(named(named(view, starters), QStringLiteral("speciesHint"))->isVisible());

    // The folded journal opens with its save button and today's claim.
    QQuickItem* page = named(view, QStringLiteral("todaySection"));
    ASSERT_TRUE(page);
    EXPECT_FALSE(named(view, QStringLiteral("saveImageButton")));
    QQuickItem* toggle = named(page, QStringLiteral("todayToggle"));
    ASSERT_TRUE(toggle);
    for (QObject* model : view->findChildren<QObject*>())
        if (model->metaObject()->indexOfProperty("todayOpen") >= 0)
            model->setProperty("todayOpen", true);
    QQuickItem* save = named(view, QStringLiteral("saveImageButton"));
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->isVisible());
    QQuickItem* albums = named(view, QStringLiteral("todayAlbums"));
    ASSERT_TRUE(albums);
    EXPECT_TRUE(
        albums->property("text").toString().startsWith(QStringLiteral("Album rewards claimed: ")));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

} // namespace
