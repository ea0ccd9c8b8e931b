// The Pokédex screen loads without warnings and shows what the record, the store's flags
// and the navigation say; the rarity background draws a fixed picture for a seed and a time,
// and moves only while shown.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Application/IslandQmlPlugins.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Art/PokemonRarityBackground.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// The view comes from the Qt resource system, so nothing is read from the source tree when the
// test runs.
const QUrl kDex(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Dex/PokemonDexView.qml"));

// The language is set by a free function and outlives a test. The fixture therefore pins English
// before the screen is built, since the tests compare visible text, and the destructor puts
// Vietnamese back even when an ASSERT has left the test early.
struct DexView : StoreFixture {
    DexView() { setCurrentAppLang(AppLang::en); }
    ~DexView() override { setCurrentAppLang(AppLang::vi); }

    // Loads the view with its store, navigation and a fixed size of 620 by 420. The view gets
    // plain pointers, so both objects must outlive it: the tests declare store and nav before qml,
    // which makes qml go first on the way out. The result is null when loading fails or the root
    // is no QQuickItem, hence the ASSERT after each call.
    QQuickItem* create(QmlLoadTest& qml, PokemonStore& store, PokemonDexNavigation& nav) {
        auto* item = qobject_cast<QQuickItem*>(
            qml.create(kDex, {{"store", QVariant::fromValue<QObject*>(&store)},
                              {"navigation", QVariant::fromValue<QObject*>(&nav)},
                              {"width", 620},
                              {"height", 420}}));
        return item;
    }
    // Names the type now shown in the main area by reading the item property of dexMain. QML may
    // add a generated suffix to a type's class name, so callers compare with startsWith and not
    // for equality. A missing area or item gives an empty string, which matches no expected name.
    static QString shownType(QQuickItem* root) {
        auto* main = findItem(root, QStringLiteral("dexMain"));
        if (!main)
            return {};
        auto* item = main->property("item").value<QObject*>();
        return item ? QString::fromLatin1(item->metaObject()->className()) : QString();
    }
    static QString text(QQuickItem* root, const char* name) {
        auto* item = findItem(root, QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
};

// One screen is kept through the whole table, so each row also tests the change from the row
// before it. Reordering the rows changes which transitions are covered.
TEST_F(DexView, MainAreaFollowsTheStoreAndTheNavigation) {
    auto store = makeStore();
    PokemonDexNavigation nav;
    QmlLoadTest qml;
    QQuickItem* root = create(qml, *store, nav);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();

    // The rows fix the precedence: gifts cover a celebration, a celebration covers the detail, and
    // the detail covers the section. The row with all three flags and section 3 must show the gift
    // view, and the row with celebrating and detail must show the celebration.
    const struct {
        bool gifts, celebrating, detail;
        int section;
        const char* type;
    } table[] = {
        {false, false, false, 0, "PokemonDexCollection"},
        {false, false, false, 1, "PokemonDexHistory"},
        {false, false, false, 2, "PokemonDexStones"},
        {false, false, false, 3, "PokemonDexStatistics"},
        {false, false, false, 4, "PokemonBallBagView"},
        {false, false, false, 5, "PokemonJourneyView"},
        {false, false, true, 0, "PokemonDetailView"},
        {false, true, true, 0, "PokemonCelebrationView"},
        {true, true, true, 3, "PokemonGiftView"},
        // Back from the gifts to the detail, then the detail closes: the sheet going away
        // reads no field of the variant that is no longer chosen.
        {false, false, true, 3, "PokemonDetailView"},
        {false, false, false, 0, "PokemonDexCollection"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.type);
        // All four inputs are set again in each row, so nothing is left over from the last one.
        // They change one after another, which takes the view through mixed states on the way.
        nav.setSectionValue(row.section);
        nav.setSelected(row.detail ? std::optional(PokemonIdentity{25, false}) : std::nullopt);
        store->setCelebration(
            row.celebrating ? std::optional(PokemonIdentity{4, false}) : std::nullopt, true);
        // The type is read straight after this setter without running the event loop, so the main
        // area has to switch synchronously.
        store->setShowingGifts(row.gifts);
        EXPECT_TRUE(shownType(root).startsWith(QLatin1String(row.type)))
            << shownType(root).toStdString();
    }
    // Checked after the last row, because a binding that reads a field of a null object during a
    // switch leaves a warning even when the right view ends up shown.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

TEST_F(DexView, HeaderFooterAndBannerShowTheRecord) {
    auto store = makeStore();
    PokemonDexNavigation nav;
    QmlLoadTest qml;
    QQuickItem* root = create(qml, *store, nav);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    // The total comes from the catalogue, so the counter's expected text follows the bundled data.
    const int total = int(store->catalog().size());
    EXPECT_EQ(text(root, "speciesCounter"), QStringLiteral("0 / %1").arg(total));
    EXPECT_EQ(text(root, "footerBall"), QStringLiteral("Poké Ball ∞"));
    EXPECT_EQ(text(root, "footerShiny"), QStringLiteral("✦ 0 Shiny"));
    EXPECT_FALSE(findItem(root, QStringLiteral("errorBanner"))->isVisible());

    PokemonProgress p = store->progress();
    // The second field of the identity marks a shiny. This single catch must raise both numbers,
    // species from 0 to 1 and shinies from 0 to 1.
    p.record({25, true}, true, PokemonDate(10), PokemonCalendar::utc());
    // Changes to the local p reach the screen through this publish; the texts below are read from
    // the same root, with no reload.
    store->publishProgress(p);
    EXPECT_EQ(text(root, "speciesCounter"), QStringLiteral("1 / %1").arg(total));
    EXPECT_EQ(text(root, "footerShiny"), QStringLiteral("✦ 1 Shiny"));

    // The encounter is the normal form while the record holds the shiny one, so the footer's name
    // and status describe the encounter.
    placeEncounter(*store, {25, false});
    EXPECT_EQ(text(root, "footerName"), QStringLiteral("Pikachu"));
    EXPECT_EQ(text(root, "footerStatus"), QStringLiteral("· Currently on your desktop"));

    store->setErrorMessage(QStringLiteral("Could not save"));
    // The pointer is kept across the dismissal: the banner is one item that is shown and hidden,
    // not created for each error.
    auto* banner = findItem(root, QStringLiteral("errorBanner"));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(text(root, "errorText"), QStringLiteral("Could not save"));
    // Calls the model's method by name, as QML does. Model and test share a thread, so the call is
    // direct and the banner is already hidden on the next line.
    QMetaObject::invokeMethod(root->property("model").value<QObject*>(), "dismissError");
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

TEST_F(DexView, CollectionShowsTheGenerationAndItsLock) {
    auto store = makeStore();
    PokemonDexNavigation nav;
    QmlLoadTest qml;
    QQuickItem* root = create(qml, *store, nav);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    auto* grid = findItem(root, QStringLiteral("dexGrid"));
    ASSERT_TRUE(grid);
    // A new navigation starts on the first generation, which has 151 species.
    EXPECT_EQ(grid->property("count").toInt(), 151);
    nav.setSearch(QStringLiteral("pika"));
    EXPECT_EQ(grid->property("count").toInt(), 1);
    // The search text is still set, so the filter narrows the one match further, to none, and the
    // empty text appears.
    nav.setFilter(2);
    EXPECT_EQ(grid->property("count").toInt(), 0);
    EXPECT_TRUE(findItem(root, QStringLiteral("emptyText"))->isVisible());

    // Search and filter stay in force here, yet the lock wins: the notice takes the place of the
    // grid, whatever the grid would have matched.
    nav.setGeneration(2);
    EXPECT_EQ(text(root, "generationStatus"), QStringLiteral("Gen 2 is locked"));
    EXPECT_TRUE(findItem(root, QStringLiteral("lockNotice"))->isVisible());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(text(root, "lockRule"),
              QStringLiteral("Catch over 50% of Gen 1 species to unlock this generation."));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

TEST_F(DexView, SectionsLoadWithTheirContent) {
    auto store = makeStore();
    PokemonProgress p = store->progress();
    p.record({25, true}, true, PokemonDate(10), PokemonCalendar::utc());
    p.record({4, false}, true, PokemonDate(20), PokemonCalendar::utc());
    // The record is published before the view exists, so the sections must read it when they are
    // created and cannot rely on a change signal.
    store->publishProgress(p);
    PokemonDexNavigation nav;
    QmlLoadTest qml;
    QQuickItem* root = create(qml, *store, nav);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();

    nav.setSection(PokemonDexSection::history);
    // The main area holds one section at a time, so the list can be looked up only after the
    // section has been chosen.
    auto* list = findItem(root, QStringLiteral("historyList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), 2);
    nav.setSection(PokemonDexSection::stones);
    // Only the count of stones held is fixed; the total after the slash depends on the mega
    // catalogue.
    EXPECT_TRUE(text(root, "stonesLine").startsWith(QLatin1String("0/")));
    nav.setSection(PokemonDexSection::stats);
    EXPECT_TRUE(findItem(root, QStringLiteral("statisticTile")));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

// The open Pokédex follows a change of the interface language: the texts its models made in
// the old language (the section's, the footer's, the detail sheet's) are made again.
TEST_F(DexView, OpenScreenTakesTheNewLanguage) {
    auto store = makeStore();
    PokemonDexNavigation nav;
    QmlLoadTest qml;
    QQuickItem* root = create(qml, *store, nav);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    // A locked generation gives a sentence with a number filled in by code, a good sample of text
    // that is not a plain QML literal.
    nav.setGeneration(2);
    EXPECT_EQ(text(root, "lockRule"),
              QStringLiteral("Catch over 50% of Gen 1 species to unlock this generation."));
    // Only the start of the text is compared, as the words after it are not fixed by this test.
    EXPECT_TRUE(text(root, "footerStatus").startsWith(u"Exploring "))
        << text(root, "footerStatus").toStdString();

    // The root is not created again. The same items are read before and after the switch, so a
    // text cached in the old language would show up here.
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(text(root, "lockRule"),
              QStringLiteral("Bắt trên 50% số loài của Gen 1 để mở thế hệ này."));
    EXPECT_TRUE(text(root, "footerStatus").startsWith(u"Khám phá "))
        << text(root, "footerStatus").toStdString();

    // The detail sheet, opened in one language, turns to the other.
    PokemonProgress p = store->progress();
    p.record({25, false}, true, PokemonDate(10), PokemonCalendar::utc());
    p.record({25, false}, true, PokemonDate(11), PokemonCalendar::utc());
    store->publishProgress(p);
    nav.setSelected(PokemonIdentity{25, false});
    // The give button belongs to the detail view, so the test stops here if another view is shown.
    ASSERT_TRUE(shownType(root).startsWith(u"PokemonDetailView")) << shownType(root).toStdString();
    EXPECT_EQ(text(root, "giveButton"), QStringLiteral("Tặng"));
    // This switch runs from Vietnamese to English, the reverse of the first one, so both
    // directions are covered.
    setCurrentAppLang(AppLang::en);
    EXPECT_EQ(text(root, "giveButton"), QStringLiteral("Give"));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

// --- Rarity background ------------------------------------------------------------------

QImage drawn(PokemonRarity rarity, int seed, double t, QSize size = {120, 100}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Without this fill, two equal drawings could differ
    // in pixels the art leaves untouched or blends over.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PokemonRarityArt::paint(painter, QSizeF(size), rarity, seed, t);
    return image;
}

TEST(RarityBackground, SeedAndTimeFixThePicture) {
    // QImage compares pixel contents, so this holds only if the painting takes no randomness or
    // clock from outside its arguments.
    EXPECT_EQ(drawn(PokemonRarity::shiny, 25, 3.0), drawn(PokemonRarity::shiny, 25, 3.0));
    EXPECT_NE(drawn(PokemonRarity::shiny, 25, 3.0), drawn(PokemonRarity::shiny, 26, 3.0));
    EXPECT_NE(drawn(PokemonRarity::shiny, 25, 0.0), drawn(PokemonRarity::shiny, 25, 1.0));
    // The plain gradient neither moves nor depends on the seed.
    EXPECT_EQ(drawn(PokemonRarity::rare, 1, 0.0), drawn(PokemonRarity::rare, 2, 9.0));
    // Gold for legendary, pink for shiny: the wash's corner leans to each colour.
    const QColor gold = drawn(PokemonRarity::legendary, 3, 0).pixelColor(1, 1);
    // Sampled one pixel in from the corner at time 0, with the same seed for both, so the rarity
    // is the only difference. The checks compare the two colours with each other and leave the
    // exact shades free.
    const QColor pink = drawn(PokemonRarity::shiny, 3, 0).pixelColor(1, 1);
    EXPECT_GT(gold.green(), pink.green());
    EXPECT_GT(pink.blue(), gold.blue());
    // A zero-sized frame draws nothing and does not fail.
    QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
    // The pixel starts at 0, so any paint from the zero-sized call would show. The image itself is
    // 1 by 1 because a painter cannot begin on a null image.
    empty.fill(Qt::transparent);
    QPainter painter(&empty);
    PokemonRarityArt::paint(painter, QSizeF(0, 0), PokemonRarity::shiny, 1, 1);
    painter.end();
    EXPECT_EQ(empty.pixel(0, 0), 0u);
}

// Ticking needs several conditions at once: an exposed window, a visible item, motion allowed and
// a rarity that moves. The steps break one condition at a time.
TEST(RarityBackground, MovesOnlyWhileShownAndNotWithReducedMotion) {
    // Declared before the item so that the item is destroyed first. setParentItem sets the visual
    // parent and takes no ownership, which is why the item may live on the stack.
    QQuickWindow window;
    window.resize(100, 100);
    PokemonRarityBackgroundItem item;
    // Set explicitly, so that the item's initial value cannot decide the result.
    item.setReduceMotion(false);
    item.setSize(QSizeF(80, 80));
    item.setRarity(int(PokemonRarity::legendary));
    item.setParentItem(window.contentItem());
    EXPECT_FALSE(item.ticking()); // never shown yet
    window.show();
    // Exposure arrives some time after show(). The wait returns as soon as it happens; the minute
    // is an upper limit for slow machines.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    EXPECT_TRUE(item.ticking());
    item.setReduceMotion(true);
    EXPECT_FALSE(item.ticking());
    // Motion is allowed again before the rarity changes, which leaves epic as the sole reason for
    // standing still.
    item.setReduceMotion(false);
    item.setRarity(int(PokemonRarity::epic));
    EXPECT_FALSE(item.ticking());
    item.setRarity(int(PokemonRarity::shiny));
    EXPECT_TRUE(item.ticking());
    item.setVisible(false);
    EXPECT_FALSE(item.ticking());
    // The item is made visible again first, so the hidden window alone must stop the ticking.
    item.setVisible(true);
    window.hide();
    EXPECT_FALSE(item.ticking());
    // Clicks pass through.
    EXPECT_EQ(item.acceptedMouseButtons(), Qt::NoButton);
}

} // namespace
