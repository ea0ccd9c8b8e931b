// What the information panel and the ball menu beside a wild Pokémon show, from the store's
// encounter and record; and their views load without warnings and follow the store.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Art/PokemonArt.h"
#include "app/Pokemon/Art/PokemonArtItems.h"
#include "app/Pokemon/Art/PokemonPainters.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Encounters/PokemonEncounterDetails.h"
#include "app/Pokemon/Encounters/PokemonEncounterWindow.h"
#include "tests/support/QmlLoadTest.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// Turns a store holding a wild encounter into the values shown beside it and compares them with
// expected texts, stock, chances and opacity. encounterDetails and ballMenu return values worked
// out at the call, so the tests call them again after each change to the store. The QML views are
// then loaded on the same kind of store and must follow it without being told. The last tests
// check when a sprite ticks and which pixels the stone and badge painters produce. The current
// language is global, so tests that need English set it and put Vietnamese back.
const QString kViews = QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/");

struct EncounterPanels : StoreFixture {
    EncounterPanels() { setCurrentAppLang(AppLang::en); }
    ~EncounterPanels() override { setCurrentAppLang(AppLang::vi); }
    // Member initialisers run before the constructor body, so the store is built before English is
    // set. The English texts expected below therefore depend on the language being read when the
    // details are asked for, not when the store is made.
    std::unique_ptr<PokemonStore> store = makeStore();

    // Three Great Balls and two Razz berries in the bag.
    void stock() {
        // A failed ASSERT returns from this helper only; the calling test would go on with an
        // unstocked bag.
        ASSERT_TRUE(store->commit([](PokemonProgress& p) {
            p.grantBalls(PokemonBall::great, 3);
            p.goals.berries.insert(QStringLiteral("razz"), 2);
            // An explicit zero count, so that the berry row has an out-of-stock entry to show as
            // ×0.
            p.goals.berries.insert(QStringLiteral("pinap"), 0);
            return true;
        }));
    }
    // Rounds to the nearest whole percent: a chance of 0.347 becomes 34.7 and then 35, where a
    // plain cast would give 34. The species lookup is dereferenced unchecked, so pass only species
    // the catalog knows.
    int percent(PokemonBall ball, qint64 species) {
        return int(std::lround(store->catchChance(ball, *store->species(species)) * 100));
    }
};

TEST_F(EncounterPanels, BallRowsShowStockChanceAndWhatCanBeThrown) {
    stock();
    placeEncounter(*store, {25, false});
    const PokemonEncounterDetails d = encounterDetails(*store);
    ASSERT_TRUE(d.shown);
    EXPECT_EQ(d.name, QStringLiteral("Pikachu"));
    EXPECT_EQ(d.types, QStringLiteral("Electric"));
    EXPECT_EQ(d.rarityTitle, rarityTitle(PokemonRarity::common));
    EXPECT_EQ(d.tint, rarityTint(PokemonRarity::common));
    EXPECT_EQ(d.chooseThrow, QStringLiteral("CHOOSE A BALL TO THROW"));
    // Stops here on a wrong count, because the loop and the checks below index up to balls[3].
    ASSERT_EQ(d.balls.size(), 4);
    struct Row {
        PokemonBall ball;
        const char* name;
        const char* stock;
        bool enabled;
        double opacity;
    };
    // Listed in the order the panel uses. The Poké Ball has no count and shows ∞; the two balls
    // that were not granted show ×0, are disabled and fade to 0.35.
    const Row rows[] = {{PokemonBall::poke, "Poké Ball", "∞", true, 1},
                        {PokemonBall::great, "Great Ball", "×3", true, 1},
                        {PokemonBall::ultra, "Ultra Ball", "×0", false, 0.35},
                        {PokemonBall::master, "Master Ball", "×0", false, 0.35}};
    for (int i = 0; i < 4; ++i) {
        const PokemonBallChoice& c = d.balls[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(c.ball, rows[i].ball);
        EXPECT_EQ(c.name, QString::fromUtf8(rows[i].name));
        EXPECT_EQ(c.panelStock, QString::fromUtf8(rows[i].stock));
        EXPECT_EQ(c.enabled, rows[i].enabled);
        EXPECT_DOUBLE_EQ(c.opacity, rows[i].opacity);
        // The chance is expected for out-of-stock balls too, so a disabled row still tells what
        // the ball would do.
        EXPECT_EQ(c.percent, percent(rows[i].ball, 25));
        EXPECT_EQ(c.accessibleName, QString::fromUtf8(rows[i].name) +
                                        QStringLiteral(", Catch chance %1%").arg(c.percent));
    }
    EXPECT_EQ(d.balls[3].percent, 100);
    // The berry row: no berry chosen yet, Pinap out of stock.
    ASSERT_TRUE(d.showBerries);
    // "No Berry" takes index 0, so Razz is 1 and Pinap is 2. With nothing selected it is the
    // prominent one.
    ASSERT_EQ(d.berries.size(), 3);
    EXPECT_EQ(d.berries[0].title, QStringLiteral("No Berry"));
    EXPECT_TRUE(d.berries[0].prominent);
    EXPECT_EQ(d.berries[1].title, QStringLiteral("Razz ×2"));
    EXPECT_TRUE(d.berries[1].enabled);
    EXPECT_EQ(d.berries[1].hint, QStringLiteral("Easier catch"));
    EXPECT_EQ(d.berries[2].title, QStringLiteral("Pinap ×0"));
    EXPECT_FALSE(d.berries[2].enabled);
    EXPECT_EQ(d.berryHint, QStringLiteral("Optional Berry · consumed when thrown"));
    EXPECT_FALSE(d.masterHint);
    EXPECT_FALSE(d.legendaryLine);

    // A chosen berry raises the chances and is shown as the choice.
    const int plain = d.balls[0].percent;
    store->selectBerry(PokemonBerry::razz);
    const PokemonEncounterDetails berry = encounterDetails(*store);
    EXPECT_TRUE(berry.berries[1].prominent);
    EXPECT_FALSE(berry.berries[0].prominent);
    EXPECT_EQ(berry.berryHint, QStringLiteral("Easier catch"));
    // Compares the same Poké Ball row before and after the choice. Both numbers are rounded
    // percents, so the berry has to move the chance far enough to change the whole number.
    EXPECT_GT(berry.balls[0].percent, plain);

    // Once the ball flies nothing can be chosen any more.
    store->throwBall(PokemonBall::great);
    const PokemonEncounterDetails thrown = encounterDetails(*store);
    // The throw takes one of the three Great Balls at once. Two remain and the Poké Ball is
    // unlimited, so the disabled rows below come from the throw and not from missing stock.
    EXPECT_EQ(thrown.balls[1].panelStock, QStringLiteral("×2"));
    for (const PokemonBallChoice& c : thrown.balls)
        EXPECT_FALSE(c.enabled);
    for (const PokemonBerryChoice& c : thrown.berries)
        EXPECT_FALSE(c.enabled);
}

TEST_F(EncounterPanels, LegendaryLinesAndLanguageChosenTexts) {
    struct Row {
        PokemonIdentity pokemon;
        bool legendaryLine, masterHint;
        PokemonRarity rarity;
    };
    // Shiny outranks legendary in the rarity title. A shiny 150 is therefore titled shiny and
    // needs the extra legendary line, while a plain 150 already says so in its title. The Master
    // Ball hint follows the species, so both rows of 150 have it and a shiny 25 does not.
    const Row table[] = {{{150, true}, true, true, PokemonRarity::shiny},
                         {{150, false}, false, true, PokemonRarity::legendary},
                         {{25, true}, false, false, PokemonRarity::shiny}};
    for (const Row& row : table) {
        store->publishEncounter(std::nullopt);
        placeEncounter(*store, row.pokemon);
        const PokemonEncounterDetails d = encounterDetails(*store);
        SCOPED_TRACE(row.pokemon.speciesID);
        EXPECT_EQ(d.legendaryLine, row.legendaryLine);
        EXPECT_EQ(d.masterHint, row.masterHint);
        EXPECT_EQ(d.rarityTitle, rarityTitle(row.rarity));
    }
    // Only the language changes here; the encounter is still the shiny 25 of the last row. The
    // same store must give Vietnamese texts on the next call.
    setCurrentAppLang(AppLang::vi);
    const PokemonEncounterDetails vi = encounterDetails(*store);
    EXPECT_EQ(vi.berries[0].title, QStringLiteral("Không quả"));
    EXPECT_EQ(vi.berryHint, QStringLiteral("Quả tùy chọn · chỉ dùng khi ném"));
    EXPECT_EQ(berryHint(PokemonBerry::pinap), QStringLiteral("Gấp đôi kẹo"));
}

TEST_F(EncounterPanels, StonesAndUnknownSpeciesShowLittle) {
    // The third argument makes this a stone encounter: the panel reports a stone without a berry
    // row, and there is no ball to choose.
    placeEncounter(*store, {6, false}, QStringLiteral("charizardite-x"));
    const PokemonEncounterDetails stone = encounterDetails(*store);
    EXPECT_TRUE(stone.stone);
    EXPECT_FALSE(stone.showBerries);
    EXPECT_TRUE(ballMenu(*store).empty);

    store->publishEncounter(std::nullopt);
    EXPECT_FALSE(encounterDetails(*store).shown);
    EXPECT_TRUE(ballMenu(*store).empty);

    // A species outside the catalog hides the panel, but the ball menu still has its rows, with an
    // empty header and a 0% chance. The percent helper cannot be used here because it dereferences
    // the species.
    placeEncounter(*store, {99999, false});
    EXPECT_FALSE(encounterDetails(*store).shown);
    const PokemonBallMenu unknown = ballMenu(*store);
    ASSERT_FALSE(unknown.empty);
    EXPECT_TRUE(unknown.header.isEmpty());
    for (const PokemonBallChoice& c : unknown.balls)
        EXPECT_EQ(c.percent, 0);
}

TEST_F(EncounterPanels, BallMenuOffersEveryBallWithItsStockAndChance) {
    stock();
    placeEncounter(*store, {25, false});
    const PokemonBallMenu menu = ballMenu(*store);
    ASSERT_FALSE(menu.empty);
    EXPECT_EQ(menu.header, QStringLiteral("Pikachu · ") + rarityTitle(PokemonRarity::common));
    EXPECT_EQ(menu.title, QStringLiteral("CHOOSE A BALL TO THROW"));
    ASSERT_EQ(menu.balls.size(), 4);
    // The menu writes a bare count, "3", where the panel writes "×3". In the pattern only %1 is
    // replaced and the last % stays, so a chance of 35 ends the title in "35%".
    EXPECT_EQ(menu.balls[0].menuTitle,
              QStringLiteral("Poké Ball · ∞ · %1%").arg(percent(PokemonBall::poke, 25)));
    EXPECT_EQ(menu.balls[1].menuTitle,
              QStringLiteral("Great Ball · 3 · %1%").arg(percent(PokemonBall::great, 25)));
    EXPECT_EQ(menu.balls[2].menuTitle,
              QStringLiteral("Ultra Ball · 0 · %1%").arg(percent(PokemonBall::ultra, 25)));
    EXPECT_TRUE(menu.balls[1].enabled);
    EXPECT_FALSE(menu.balls[2].enabled);
    // After a throw the menu is empty, unlike the panel, which keeps its rows and disables them.
    store->throwBall(PokemonBall::great);
    EXPECT_TRUE(ballMenu(*store).empty);
}

// Items by name through the visual tree (a Repeater's rows are not QObject children).
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    // Searches depth first and returns the first match in child order. The root's own name is not
    // compared, and null means that no descendant has the name.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

TEST_F(EncounterPanels, ViewsLoadAndFollowTheEncounter) {
    stock();
    QmlLoadTest qml;
    PokemonEncounterWindow panels(qml.engine(), *store);
    // Nothing to show without an encounter; an encounter's panel asks for its full height.
    const QSizeF empty = panels.infoSize();
    // The empty size has to be measured before this line, since infoSize answers for the encounter
    // the store holds at that moment.
    placeEncounter(*store, {25, false});
    const QSizeF size = panels.infoSize();
    EXPECT_EQ(size.width(), 282);
    EXPECT_LT(empty.height(), size.height());
    EXPECT_GT(size.height(), 300);
    panels.showInfo({10, 10});
    ASSERT_TRUE(panels.infoWindow());
    QQuickItem* info = panels.infoWindow()->contentItem();
    // Looks the item up again on each call and gives an empty string when it is absent, so a
    // missing item fails the comparison instead of crashing the test.
    auto text = [&](const char* name) {
        QQuickItem* o = findItem(info, QString::fromLatin1(name));
        return o ? o->property("text").toString() : QString();
    };
    EXPECT_EQ(text("infoName"), QStringLiteral("Pikachu"));
    EXPECT_EQ(text("infoBerryHint"), QStringLiteral("Optional Berry · consumed when thrown"));
    // Row names count from zero in ball order, so ballRow2 is the Ultra Ball, out of stock and
    // drawn at 0.35.
    QQuickItem* ultra = findItem(info, QStringLiteral("ballRow2"));
    ASSERT_TRUE(ultra);
    EXPECT_DOUBLE_EQ(ultra->opacity(), 0.35);
    // A legendary's panel is taller: the Master Ball line.
    store->publishEncounter(std::nullopt);
    // Has to be the shiny form, because a plain 150 has no legendary line. The window is not shown
    // again: the items found earlier must update by themselves.
    placeEncounter(*store, {150, true});
    EXPECT_GT(panels.infoSize().height(), size.height());
    EXPECT_TRUE(findItem(info, QStringLiteral("infoLegendary"))->isVisible());

    QObject* menu = qml.create(QUrl(kViews + "Encounters/PokemonBallMenu.qml"),
                               {{"store", QVariant::fromValue<QObject*>(store.get())}});
    ASSERT_TRUE(menu) << qml.warnings().join('\n').toStdString();
    QObject* header = menu->findChild<QObject*>(QStringLiteral("menuHeader"));
    EXPECT_TRUE(header->property("text").toString().startsWith(QStringLiteral("Mewtwo · ")));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

TEST_F(EncounterPanels, ASpriteRedrawsOnlyWhileItsWindowIsShown) {
    QQuickWindow window;
    window.resize(120, 100);
    PokemonSpriteItem sprite;
    sprite.setReduceMotion(false);
    sprite.setStore(store.get());
    sprite.setSpeciesID(25);
    sprite.setAnimated(true);
    sprite.setSize({60, 60});
    sprite.setParentItem(window.contentItem());
    // Everything else that ticking needs is already set, so the hidden window alone holds it back.
    EXPECT_FALSE(sprite.ticking());
    window.show();
    EXPECT_TRUE(sprite.ticking());
    window.hide();
    EXPECT_FALSE(sprite.ticking());
    window.show();
    EXPECT_TRUE(sprite.ticking());
    // The window stays visible here, which leaves the animated flag as the only reason to stop.
    sprite.setAnimated(false);
    EXPECT_FALSE(sprite.ticking());
    // The parent item is a visual parent and does not own the sprite, which lives on the stack.
    sprite.setParentItem(nullptr);
}

TEST(PokemonDrawnArt, MegaStonesAndTypeBadges) {
    // Seeds with the same byte sum modulo 360 draw the same stone.
    EXPECT_EQ(megaStoneHue(QStringLiteral("ab")), megaStoneHue(QStringLiteral("ba")));
    auto draw = [](const QString& seed) {
        QImage image(60, 60, QImage::Format_ARGB32);
        // A new QImage has undefined pixels; without the fill the check for clear corners would
        // mean nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintMegaStone(painter, QRectF(0, 0, 60, 60), seed);
        return image;
    };
    const QImage ab = draw(QStringLiteral("ab")), ba = draw(QStringLiteral("ba"));
    EXPECT_EQ(ab, ba);
    // "ab" sums to 97 + 98 = 195, while "venusaurite" sums to 1211, which leaves 131 modulo 360,
    // so the hues differ.
    EXPECT_NE(ab, draw(QStringLiteral("venusaurite")));
    // Round: the corners stay clear; the centre holds the white sparkle.
    EXPECT_EQ(qAlpha(ab.pixel(2, 2)), 0);
    EXPECT_GT(QColor(ab.pixel(30, 30)).lightness(), 240);
    // The gem's light top-left and darker bottom-right in the seed's hue.
    const QColor light(ab.pixel(14, 22)), dark(ab.pixel(44, 38));
    EXPECT_GT(light.valueF(), dark.valueF());
    // The tolerance of 3 degrees leaves room for the hue shift that comes from storing colours in
    // 8-bit channels.
    EXPECT_NEAR(dark.hsvHue(), megaStoneHue(QStringLiteral("ab")), 3);

    setCurrentAppLang(AppLang::en);
    PokemonTypeBadgeItem badge;
    badge.setType(QStringLiteral("steel"));
    EXPECT_EQ(badge.text(), QStringLiteral("STEEL"));
    EXPECT_DOUBLE_EQ(badge.implicitWidth(), typeBadgeSize(QStringLiteral("STEEL")).width());
    EXPECT_GT(badge.implicitWidth(), 18);
    QImage image(int(badge.implicitWidth()), int(badge.implicitHeight()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintTypeBadge(painter, QRectF(QPointF(0, 0), image.size()), badge.text(),
                   PokemonPalette::type(QStringLiteral("steel")), typeBadgeFont());
    // Ends painting before the pixels are read.
    painter.end();
    // Samples near the left edge at half height, to meet the badge's fill rather than its letters.
    // The expected colour comes to 130, 133, 140 in 8-bit channels.
    EXPECT_EQ(QColor(image.pixel(4, image.height() / 2)).rgb(),
              QColor::fromRgbF(0.51f, 0.52f, 0.55f).rgb());
    setCurrentAppLang(AppLang::vi);
}

} // namespace
