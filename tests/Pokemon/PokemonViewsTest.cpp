// The game's views load without warnings and show what the store's record says; their rules
// (terrain menu, tile numbers, button dimming) are checked through the same C++ they call.
#include "tests/Pokemon/StoreFixture.h"

#include "PokemonKit/PokemonExpansion.h"
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Art/PokemonArt.h"
#include "app/Pokemon/Art/PokemonPainters.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Encounters/PokemonEncounterWindow.h"
#include "app/Pokemon/Island/PokemonPaneModel.h"
#include "app/Settings/Settings.h"
#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/QmlLoadTest.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

const QString kViews = QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/");

// The search covers the whole object tree below `root` and gives null when no QQuickItem carries
// that objectName, so the names passed in must stay equal to those set in the QML.
QQuickItem* child(QObject* root, const char* name) {
    return root->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// Expected texts in these tests are English, and the interface language is shared state outside
// the fixture. The constructor therefore sets English for every test, and the destructor sets
// Vietnamese afterwards. A test that switches to Vietnamese must switch back before it compares
// English text again.
struct PokemonViews : StoreFixture {
    PokemonViews() { setCurrentAppLang(AppLang::en); }
    ~PokemonViews() override { setCurrentAppLang(AppLang::vi); }
    // The variant carries a bare pointer and does not keep the store alive. Each test declares its
    // store before the QmlLoadTest, so the store is destroyed after the views that read it.
    QVariant storeValue(PokemonStore& store) { return QVariant::fromValue<QObject*>(&store); }
    // The terrain menu's button, shown at (90, 20) in `window` of `height`.
    QQuickItem* showTerrainMenu(PokemonStore& store, QmlLoadTest& qml, QQuickWindow& window,
                                int height) {
        // At 320 wide the button covers x 90 to 230 and y 20 to 40, so the point (150, 30) that
        // the tests hover and click falls inside it.
        window.resize(320, height);
        auto* menu = qobject_cast<QQuickItem*>(qml.create(
            QUrl(kViews + "Controls/PokemonTerrainMenu.qml"),
            {{"store", storeValue(store)}, {"width", 140}, {"height", 20}, {"x", 90}, {"y", 20}}));
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and null is returned below. Callers assert on the result themselves.
        EXPECT_TRUE(menu) << qml.warnings().join('\n').toStdString();
        if (!menu)
            return nullptr;
        // An item created from C++ is drawn and gets mouse events only once it has a visual parent
        // inside a window. This sets the visual parent, not the QObject owner.
        menu->setParentItem(window.contentItem());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
        return menu;
    }
};

TEST_F(PokemonViews, CapturePeekShowsTheVariantAndWhetherItWasAdded) {
    auto store = makeStore();
    QmlLoadTest qml;
    struct Row {
        int species;
        bool shiny, preview;
        const char* name;
        const char* status;
    };
    // The first two rows differ only in `shiny`, and the third shows that `preview` alone changes
    // the status line. Species 99999 lies outside the 1025 of the Pokédex, so the title falls back
    // to the plain word "Pokémon" while the shiny mark is still added.
    const Row table[] = {
        {25, false, false, "Pikachu", "Added to your Pokédex"},
        {25, true, false, "Pikachu ✦ Shiny", "Added to your Pokédex"},
        {4, false, true, "Charmander", "Preview · collection unchanged"},
        {99999, true, false, "Pokémon ✦ Shiny", "Added to your Pokédex"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        QObject* view = qml.create(QUrl(kViews + "Island/PokemonCapturePeekView.qml"),
                                   {{"store", storeValue(*store)},
                                    {"speciesID", row.species},
                                    {"shiny", row.shiny},
                                    {"preview", row.preview}});
        ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
        EXPECT_EQ(child(view, "peekTitle")->property("text").toString(),
                  QStringLiteral("New Pokémon!"));
        EXPECT_EQ(child(view, "peekName")->property("text").toString(),
                  QString::fromUtf8(row.name));
        EXPECT_EQ(child(view, "peekStatus")->property("text").toString(),
                  QString::fromUtf8(row.status));
        // The picture must show for the unknown species as well, not just for those with a name.
        EXPECT_TRUE(child(view, "peekPicture")->isVisible());
    }
}

TEST_F(PokemonViews, TileFormFollowsItsSizeAndShowsTheLatestCatch) {
    auto store = makeStore();
    // The order matters: 4 at time 100, then 7 and 1 both at 200. A tile that took the first
    // record would show 4, and one that took the last record would show 1, so only the intended
    // rule gives 7.
    ASSERT_TRUE(store->commit([&](PokemonProgress& p) {
        p.record({4, false}, true, PokemonDate(100), PokemonCalendar::utc());
        p.record({7, true}, true, PokemonDate(200), PokemonCalendar::utc());
        p.record({1, false}, true, PokemonDate(200), PokemonCalendar::utc());
        return true;
    }));
    QmlLoadTest qml;
    auto* tile = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kViews + "Island/PokemonNookWidget.qml"), {{"store", storeValue(*store)}}));
    ASSERT_TRUE(tile) << qml.warnings().join('\n').toStdString();
    // The limits are 180 wide and 110 high, and falling short of either one is enough: 179×200 and
    // 200×109 are compact, while exactly 180×110 is not. The last row is large but has `compact`
    // set, which forces the compact form at any size.
    const std::tuple<double, double, bool, bool> sizes[] = {{179, 200, false, true},
                                                            {200, 109, false, true},
                                                            {180, 110, false, false},
                                                            {300, 200, true, true}};
    for (const auto& [w, h, compact, expectCompact] : sizes) {
        tile->setProperty("compact", compact);
        tile->setSize({w, h});
        EXPECT_EQ(tile->property("compactForm").toBool(), expectCompact) << w << "×" << h;
    }
    // The loop ends with `compact` set, so it is cleared here; 300×160 is above both limits and
    // the checks below run against the full form.
    tile->setProperty("compact", false);
    tile->setSize({300, 160});
    QQuickItem* sprite = child(tile, "tileSprite");
    // The latest catch; of two at the same time, the one caught first.
    EXPECT_EQ(sprite->property("speciesID").toInt(), 7);
    EXPECT_TRUE(sprite->property("shiny").toBool());
    EXPECT_EQ(child(tile, "tileTitle")->property("text").toString(), QStringLiteral("Pokémon"));
    EXPECT_EQ(child(tile, "tileLine")->property("text").toString(),
              QStringLiteral("Pokédex 3/1025 · Gen 1"));
    EXPECT_TRUE(child(tile, "pokedexButton")->isEnabled());
    // The mode is 2 while the tile is interactive and becomes 1 at the end of the test, when
    // `interactive` is switched off.
    EXPECT_EQ(sprite->property("mode").toInt(), 2);
    // Nothing in the record feeds these three yet: there is no claimed album for a backdrop, no
    // tracked album and no buddy.
    for (const char* name : {"tileBackdrop", "tileAlbumCount", "tileHearts"})
        EXPECT_FALSE(child(tile, name)->isVisible()) << name;

    // A buddy, a tracked album (complete, its reward waiting) and a claimed album's backdrop:
    // the tile shows each of them as the record has it.
    ASSERT_TRUE(store->commit([](PokemonProgress& p) {
        // The volcano species recorded below at time 300 become the latest catches, so species 4
        // can appear on the tile only because the buddy takes precedence over them.
        p.adventure.buddy = PokemonIdentity{4, false};
        // The earlier records of 1, 4 and 7 fill this album, which gives 3/3. Species 7 was
        // recorded as shiny, so album progress goes by species and not by variant.
        p.goals.trackedAlbum = PokemonAlbum::starters;
        for (qint64 id : species(PokemonAlbum::volcano))
            p.record({id, false}, true, PokemonDate(300), PokemonCalendar::utc());
        // Membership in this set marks the album's reward as claimed. Volcano is now complete too,
        // and without this line it would also count as waiting and the badge would not read 1.
        p.expansion.albums.insert(PokemonAlbum::volcano);
        p.goals.rewardAlbum = PokemonAlbum::volcano;
        return true;
    }));
    // `sprite` is the item found before the commit, so these checks also show that a loaded tile
    // follows the record without being created again.
    EXPECT_EQ(sprite->property("speciesID").toInt(), 4);
    EXPECT_FALSE(sprite->property("shiny").toBool());
    EXPECT_EQ(child(tile, "tileTitle")->property("text").toString(),
              QStringLiteral("Kanto starters"));
    EXPECT_EQ(child(tile, "tileAlbumCount")->property("text").toString(), QStringLiteral("3/3"));
    EXPECT_EQ(child(tile, "tileHearts")->property("text").toString(), QStringLiteral("0/5"));
    EXPECT_EQ(child(tile, "waitingCount")->property("text").toString(), QStringLiteral("1"));
    QQuickItem* backdrop = child(tile, "tileBackdrop");
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_EQ(backdrop->property("habitat").toString(), QStringLiteral("mountain"));
    EXPECT_EQ(backdrop->property("primaryType").toString(), QStringLiteral("fire"));
    for (const char* name : {"tileAlbumCount", "tileHearts", "waitingRewards"})
        EXPECT_TRUE(child(tile, name)->isVisible()) << name;

    tile->setProperty("interactive", false);
    EXPECT_FALSE(child(tile, "pokedexButton")->isEnabled());
    EXPECT_FALSE(child(tile, "albumButton")->isEnabled());
    EXPECT_EQ(sprite->property("mode").toInt(), 1); // still when not interactive
}

// Calls the tile's rules directly on a bare record, with no store or QML, so that empty and zero
// cases are easy to reach.
TEST_F(PokemonViews, TileRulesFromTheRecord) {
    SequentialUuidSource uuids;
    PokemonProgress p(uuids);
    EXPECT_EQ(PokemonTile::shownPokemon(p), std::nullopt);
    // A total of zero must give 0.0 rather than a division by zero, and the count text simply
    // reads 0/0.
    EXPECT_EQ(PokemonTile::progressFraction(p, 0), 0.0);
    EXPECT_EQ(PokemonTile::countText(p, 0), QStringLiteral("0/0"));
    for (qint64 id : species(PokemonAlbum::starters))
        addCatches(p, {id, false}, 1, PokemonDate(double(id)));
    // All the starters are caught and the album is not yet in `expansion.albums`, so one reward
    // waits; inserting the album brings the number back to 0.
    EXPECT_EQ(PokemonTile::waitingRewards(p), 1);
    p.expansion.albums.insert(PokemonAlbum::starters);
    EXPECT_EQ(PokemonTile::waitingRewards(p), 0);
    // With an album tracked, progress is measured against that album and the 1025 passed in plays
    // no part. One of the ocean album's six species is among the starters caught, hence 1/6 and
    // not 3/1025.
    p.goals.trackedAlbum = PokemonAlbum::ocean;
    EXPECT_DOUBLE_EQ(PokemonTile::progressFraction(p, 1025), 1.0 / 6.0);
    p.adventure.buddy = PokemonIdentity{1, false};
    EXPECT_EQ(PokemonTile::shownPokemon(p), (PokemonIdentity{1, false}));
    EXPECT_EQ(PokemonTile::heartsText(p, {1, false}), QStringLiteral("0/5"));
    // Hearts are keyed by the species number as text. With no entry the line reads 0/5, and at 150
    // there is no further goal to show, so the number stands alone.
    p.adventure.hearts.insert(QStringLiteral("1"), 150);
    EXPECT_EQ(PokemonTile::heartsText(p, {1, false}), QStringLiteral("150"));
    EXPECT_EQ(PokemonTile::backdrop(PokemonAlbum::volcano),
              (std::pair{QStringLiteral("mountain"), QStringLiteral("fire")}));
    EXPECT_EQ(PokemonTile::backdrop(std::nullopt), std::nullopt);
    // The first argument wins over the second: with it false the result is 0.3 even though the
    // second is true, which would otherwise give 0.6.
    EXPECT_DOUBLE_EQ(smallButtonOpacity(false, true), 0.3);
    EXPECT_DOUBLE_EQ(smallButtonOpacity(true, true), 0.6);
    EXPECT_DOUBLE_EQ(smallButtonOpacity(true, false), 1.0);
}

TEST_F(PokemonViews, TerrainMenuMarksTheChoiceAndChoosesOnlyWhatItMay) {
    auto store = makeStore();
    const QList<TerrainMenuItem> items = terrainMenu(store->progress(), store->catalog());
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](auto& i) { return i.current; }), 1);
    EXPECT_TRUE(items[0].text.startsWith(QStringLiteral("✓ All terrains · ")));
    // The texts are put together when `terrainMenu` is called, so a new call is enough to get the
    // new language; a list fetched earlier keeps its old texts.
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(terrainMenu(store->progress(), store->catalog())[2].text.section(" · ", 0, 0),
              QStringLiteral("Rừng"));
    setCurrentAppLang(AppLang::en);
    // Each text is a name, the separator " · " and a bare number. `toInt` gives 0 for anything
    // else, so adding a word after the number would break this check for every enabled entry.
    for (const TerrainMenuItem& item : items)
        EXPECT_EQ(item.enabled, item.text.section(" · ", 1).toInt() > 0);

    store->selectTerrain(PokemonTerrain::forest);
    SequentialUuidSource uuids;
    // Reading the file back shows that the choice was saved and not just held in memory.
    EXPECT_EQ(PokemonProgress::decode(fileBytes(file), uuids).terrain, PokemonTerrain::forest);
    // A store that is switched off ignores the choice, so forest stays in the record.
    store->setEnabled(false);
    store->selectTerrain(PokemonTerrain::water);
    EXPECT_EQ(store->progress().terrain, PokemonTerrain::forest);
}

TEST_F(PokemonViews, IslandTabAndPaneLoad) {
    auto store = makeStore();
    // The error is set before the view exists, so the banner has to show it from its first
    // evaluation and not only on a change signal.
    store->setErrorMessage(QStringLiteral("broken"));
    QmlLoadTest qml;
    PokemonDexNavigation navigation;
    QObject* tab = qml.create(QUrl(kViews + "Island/PokemonIslandView.qml"),
                              {{"store", storeValue(*store)},
                               {"navigation", QVariant::fromValue<QObject*>(&navigation)}});
    ASSERT_TRUE(tab) << qml.warnings().join('\n').toStdString();
    // The tab is the Pokédex, with the store's error on its banner.
    ASSERT_TRUE(child(tab, "pokedex"));
    ASSERT_TRUE(child(tab, "errorBanner"));
    EXPECT_TRUE(child(tab, "errorBanner")->isVisible());
}

// The terrain menu's help is the island's own dark tip (the toolkit's attached tip is a light
// one), with the help in the interface language, and it follows a change of language.
TEST_F(PokemonViews, TerrainMenuHelpIsTheIslandsDarkTip) {
    auto store = makeStore();
    QQuickWindow window;
    QmlLoadTest qml;
    // White has a grey value of 255, so the later test for less than 80 cannot pass on bare window
    // ground.
    window.setColor(Qt::white);
    QQuickItem* menu = showTerrainMenu(*store, qml, window, 220);
    ASSERT_TRUE(menu);
    // Looked up as a plain QObject because `child` finds only visual items.
    QObject* help = menu->findChild<QObject*>(QStringLiteral("terrainHelp"));
    ASSERT_TRUE(help);

    QTest::mouseMove(&window, QPoint(150, 30));
    QObject* tip = nullptr;
    // The property is read afresh on each try, since the tip may not exist before the hover.
    // `opened` turns true only when the popup is fully open, and the 60 seconds are an upper
    // limit, not a fixed wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tip = help->property("tip").value<QObject*>();
            return tip && tip->property("opened").toBool();
        },
        60000))
        << "hovering the menu opens its tip";
    // Types defined in QML get a generated suffix on their class name, so only the beginning can
    // be compared.
    EXPECT_TRUE(QString::fromLatin1(tip->metaObject()->className()).startsWith(u"IslandTip"));
    auto* text = tip->property("contentItem").value<QQuickItem*>();
    auto* background = tip->property("background").value<QQuickItem*>();
    ASSERT_TRUE(text && background);
    EXPECT_EQ(text->property("text").toString(),
              QStringLiteral("Applies to the next wild encounter. Only matching types in unlocked "
                             "generations appear; unavailable rarity tiers are redistributed. "
                             "Mega Stones and quest rewards are unchanged."));
    // Drawn dark on the window's white ground: a point of the tip's padding, left of its text.
    const QPointF inside =
        background->mapToScene(QPointF(4, background->height() / 2)) * window.devicePixelRatio();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The grabbed image is in device pixels, which is why the point was multiplied by the
            // pixel ratio. The null check must come first because `pixel` needs a real image.
            const QImage frame = window.grabWindow();
            return !frame.isNull() && qGray(frame.pixel(inside.toPoint())) < 80;
        },
        60000))
        << "the tip is drawn dark";

    // The same text item is read again with no event loop in between, so its binding has to update
    // within the language call itself.
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(text->property("text").toString(),
              QStringLiteral("Chọn địa hình cho lần gặp tiếp theo. Chỉ gặp loài hợp hệ trong Gen "
                             "đã mở; nhóm độ hiếm không có loài được phân bổ lại. Đá Mega và quà "
                             "nhiệm vụ giữ nguyên."));
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
}

// The terrain menu's list is made the first time it opens: a click opens it with a row for
// each terrain, and a row chooses its terrain through the store.
TEST_F(PokemonViews, TerrainMenuOpensOnAClickAndChoosesTheTerrain) {
    auto store = makeStore();
    QQuickWindow window;
    QmlLoadTest qml;
    QQuickItem* menu = showTerrainMenu(*store, qml, window, 420);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->property("menu").value<QObject*>()) << "made before it opens";

    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(150, 30));
    QObject* popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            popup = menu->property("menu").value<QObject*>();
            return popup && popup->property("opened").toBool();
        },
        60000))
        << "a click opens the menu";
    const QList<TerrainMenuItem> items = terrainMenu(store->progress(), store->catalog());
    ASSERT_EQ(popup->property("count").toInt(), items.size());
    // Takes the first row that is enabled and not already chosen; picking the current terrain
    // would let the final check pass without any change. It stays -1 when there is no such row.
    int pick = -1;
    for (int i = 0; i < items.size() && pick < 0; ++i)
        if (items[i].enabled && !items[i].current)
            pick = i;
    ASSERT_GE(pick, 0) << "a terrain to choose";
    QQuickItem* row = nullptr;
    // `itemAt` belongs to the QML menu and has no C++ declaration here, so it is called by name;
    // the return type given must match what the menu returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(popup, "itemAt", Q_RETURN_ARG(QQuickItem*, row),
                                          Q_ARG(int, pick)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("text").toString(), items[pick].text);
    // Emits the row's own signal in place of a second mouse click, so what is tested is the link
    // from the row to the store.
    QMetaObject::invokeMethod(row, "triggered");
    EXPECT_EQ(store->progress().terrain, items[pick].terrain);
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
}

// Unlike PokemonViews this fixture sets no language of its own, so the test below has to set it
// before each comparison of text.
struct PokemonPane : SettingsFixture {};

TEST_F(PokemonPane, TestButtonNeedsTheGameThePopupAndTheIsland) {
    setCurrentAppLang(AppLang::en);
    auto settings = live();
    QmlLoadTest qml;
    QObject* pane =
        qml.create(QUrl(kViews + "Island/PokemonWidgetSettings.qml"),
                   {{"settings", QVariant::fromValue<QObject*>(settings.get())}, {"kind", 0}});
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    QQuickItem* button = child(pane, "testButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    // Switches off one setting at a time and restores it before the next pass, so each of the
    // three is shown to disable the button while the other two are on.
    for (auto off : {&Settings::setPokemonEnabled, &Settings::setPokemonCatchPopupEnabled,
                     &Settings::setEnabled}) {
        (settings.get()->*off)(false);
        EXPECT_FALSE(button->isEnabled());
        (settings.get()->*off)(true);
        EXPECT_TRUE(button->isEnabled());
    }
    PokemonPaneModel model;
    model.setSettings(settings.get());
    // Only the difference is compared, so the counter may start at any value.
    const qint64 before = settings->pokemonPopupTestPing();
    model.test();
    EXPECT_EQ(settings->pokemonPopupTestPing(), before + 1);
    // The label is in the interface language (the settings may have set another one).
    setCurrentAppLang(AppLang::en);
    EXPECT_EQ(model.widgetToggleLabel(), QStringLiteral("Pokémon widget on the expanded island"));
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(model.widgetToggleLabel(), QStringLiteral("Tiện ích Pokémon trên đảo lớn"));
}

TEST(PokemonArtwork, BallStaysRoundAndTypesHaveTheirColours) {
    QImage image(60, 40, QImage::Format_ARGB32);
    // Starting from full transparency makes an alpha of 0 mean that nothing was painted there.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintPokeball(painter, QRectF(0, 0, 60, 40), PokemonBall::master);
    painter.end();
    // A 40-point ball centred in the frame: nothing left of x = 10 or right of x = 50.
    for (int y = 0; y < 40; ++y) {
        // The columns 8 and 51 lie just outside the ball's span of 10 to 50, which leaves its edge
        // pixels out of the check. A ball stretched to the frame's 60 would colour them.
        EXPECT_EQ(qAlpha(image.pixel(8, y)), 0);
        EXPECT_EQ(qAlpha(image.pixel(51, y)), 0);
    }
    // Without this point inside the ball, an image with nothing drawn would pass the checks above.
    EXPECT_GT(qAlpha(image.pixel(30, 5)), 0);
    // The capitalised name gets the colour of "normal", so type names have to be passed in lower
    // case, as the tile's backdrop does with "fire".
    EXPECT_EQ(PokemonPalette::type(QStringLiteral("Fire")),
              PokemonPalette::type(QStringLiteral("normal")));
    EXPECT_EQ(PokemonPalette::type(QStringLiteral("dragon")),
              PokemonPalette::type(QStringLiteral("ghost")));
}

} // namespace

namespace {

// The desktop panel: a click on the wild Pokémon throws a Poké Ball.
TEST_F(PokemonViews, AClickOnTheEncounterPanelThrows) {
    auto store = makeStore();
    QmlLoadTest qml;
    PokemonEncounterWindow panel(qml.engine(), *store);
    // The panel takes its Pokémon from the store, so the encounter is placed before the panel is
    // shown.
    placeEncounter(*store, {25, false});
    panel.show({100, 100});
    ASSERT_TRUE(panel.window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.window(), 60000));
    QTest::mouseClick(panel.window(), Qt::LeftButton, {}, QPoint(60, 50));
    ASSERT_TRUE(store->encounter());
    EXPECT_EQ(store->encounter()->phase, PokemonEncounter::Phase::throwing);
    panel.close();
    // Closing hides the window but does not delete it, so the pointer can still be asked.
    EXPECT_FALSE(panel.window()->isVisible());
}

} // namespace
