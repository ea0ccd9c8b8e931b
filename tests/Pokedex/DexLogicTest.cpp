// The Pokédex's rules: the navigation's starting point and its writers, the main area's
// order, the collection's search and filters, the generation summary, the card's rarity and
// number, the footer and the three summary sections, checked through the functions and the
// model the views call.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/BallBag/PokemonBallBagModel.h"
#include "app/Pokemon/Detail/PokemonDetailModel.h"
#include "app/Pokemon/Dex/PokemonDexLogic.h"
#include "app/Pokemon/Dex/PokemonDexModel.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Journey/PokemonAlbumModel.h"
#include "app/Pokemon/Journey/PokemonBuddyMilestonesModel.h"
#include "app/Pokemon/Journey/PokemonCelebrationModel.h"
#include "app/Pokemon/Journey/PokemonGoalBarModel.h"
#include "app/Pokemon/Journey/PokemonJourneyEggsModel.h"
#include "app/Pokemon/Journey/PokemonJourneyModel.h"
#include "app/Pokemon/Journey/PokemonJourneyTripsModel.h"
#include "app/Pokemon/Journey/PokemonTodayModel.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// Checks the Pokédex rules at two levels: plain functions fed with a small hand-made catalogue,
// and models attached to a store with its full catalogues. Progress is changed on a copy and
// reaches the models through publishProgress(), after which they are asked again; navigation is a
// separate object that the model shares with the test. Tests that compare English texts use this
// fixture, which sets the global interface language before each test and puts Vietnamese back
// afterwards, so a test may switch languages freely. Tests that need no particular language use
// plain TEST.
struct English : StoreFixture {
    English() { setCurrentAppLang(AppLang::en); }
    ~English() override { setCurrentAppLang(AppLang::vi); }
};

// The defaults make an ordinary species: a capture rate of 200 is in the common range, which
// starts at 150 in the card table below.
PokemonSpecies species(qint64 id, const char* name, qint64 generation, qint64 captureRate = 200,
                       bool legendary = false) {
    PokemonSpecies s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    s.generation = generation;
    s.captureRate = captureRate;
    s.legendary = legendary;
    return s;
}

// A small catalogue: four species in generation 1, two in generation 2, none in 3.
PokemonCatalog smallCatalog() {
    // Deliberately not in order of id: 125 stands before 29 and 250 before 152, so an expected
    // list shows that results keep the catalogue's order instead of sorting.
    return {species(1, "Bulbasaur", 1),        species(25, "Pikachu", 1),
            species(125, "Electabuzz", 1),     species(29, "Nidoran♀", 1),
            species(250, "Ho-Oh", 2, 3, true), species(152, "Chikorita", 2)};
}

// PokemonProgress is given the source by reference. Being static, the source outlives the progress
// returned here, and all progress made this way draws on the same sequence.
PokemonProgress newProgress() {
    static SequentialUuidSource uuids;
    return PokemonProgress(uuids);
}

// The UTC calendar keeps the day of a catch independent of the machine's time zone. Catches
// without an explicit date share the date 100, so tests about order pass their own.
void catchOnce(PokemonProgress& p, PokemonIdentity pokemon, double when = 100) {
    p.record(pokemon, true, PokemonDate(when), PokemonCalendar::utc());
}

// Turns identities into their text form, "25" for the plain variant and "25-shiny" for the shiny
// one, so that a failed comparison is readable.
QStringList ids(const QList<PokemonIdentity>& list) {
    QStringList out;
    for (const PokemonIdentity& i : list)
        out << i.id();
    return out;
}

TEST_F(English, NavigationStartsOnTheCollectionAndFollowsItsWriters) {
    PokemonDexNavigation nav;
    EXPECT_EQ(nav.section(), PokemonDexSection::collection);
    EXPECT_FALSE(nav.selected());
    EXPECT_EQ(nav.search(), QString());
    EXPECT_EQ(nav.filter(), 0);
    EXPECT_EQ(nav.generation(), 1);
    EXPECT_EQ(nav.journeyPage(), PokemonJourneyPage::albums);

    // The album closes the detail and shows the journey on its albums page; the Pokédex
    // shows the collection and keeps the journey page.
    nav.select(25, true);
    // Set away from albums first, so that the check below shows openPokemon(true) changing the
    // page and not just leaving the initial one.
    nav.setJourneyPage(PokemonJourneyPage::eggs);
    nav.openPokemon(true);
    EXPECT_FALSE(nav.selected());
    EXPECT_EQ(nav.section(), PokemonDexSection::journey);
    EXPECT_EQ(nav.journeyPage(), PokemonJourneyPage::albums);
    nav.setJourneyPage(PokemonJourneyPage::trips);
    // Selecting again gives openPokemon(false) a detail to close; the trips page set above must
    // survive the change to the collection.
    nav.select(4, false);
    nav.openPokemon(false);
    EXPECT_FALSE(nav.selected());
    EXPECT_EQ(nav.section(), PokemonDexSection::collection);
    EXPECT_EQ(nav.journeyPage(), PokemonJourneyPage::trips);
}

TEST_F(English, SectionsAndPagesFromTheirRawValues) {
    // One value beyond each end of the valid range 0 to 5. An unknown number gives an empty
    // optional, and a known one must convert back to itself.
    for (int raw = -1; raw <= 6; ++raw) {
        const auto section = PokemonDexSections::fromRawValue(raw);
        EXPECT_EQ(section.has_value(), raw >= 0 && raw <= 5) << raw;
        if (section) {
            EXPECT_EQ(PokemonDexSections::rawValue(*section), raw);
        }
    }
    // The keys are compared exactly: another letter case or a null string gives no page.
    EXPECT_EQ(PokemonJourneyPages::fromRawValue(QStringLiteral("eggs")), PokemonJourneyPage::eggs);
    EXPECT_FALSE(PokemonJourneyPages::fromRawValue(QStringLiteral("Eggs")));
    EXPECT_FALSE(PokemonJourneyPages::fromRawValue(QString()));

    // Titles are looked up at every call, so they follow the language.
    EXPECT_EQ(PokemonDexSections::title(PokemonDexSection::stones), QStringLiteral("Mega Stones"));
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(PokemonDexSections::title(PokemonDexSection::stones), QStringLiteral("Đá Mega"));
    EXPECT_EQ(PokemonJourneyPages::title(PokemonJourneyPage::albums), QStringLiteral("Album"));
}

TEST(PokedexFrame, MainAreaTakesTheFirstRuleThatHolds) {
    using PokemonDex::MainArea;
    // The first four rows step down the priority: gifts over celebration, celebration over detail,
    // and the section when none of the three holds. The last two check gifts and celebration with
    // nothing else open.
    const struct {
        bool gifts, celebrating, detail;
        MainArea shown;
    } table[] = {
        {true, true, true, MainArea::gifts},    {false, true, true, MainArea::celebration},
        {false, false, true, MainArea::detail}, {false, false, false, MainArea::section},
        {true, false, false, MainArea::gifts},  {false, true, false, MainArea::celebration},
    };
    for (const auto& row : table)
        EXPECT_EQ(PokemonDex::mainArea(row.gifts, row.celebrating, row.detail), row.shown)
            << row.gifts << row.celebrating << row.detail;
}

TEST(PokedexCollection, SearchAndFiltersPickTheEntries) {
    const PokemonCatalog catalog = smallCatalog();
    PokemonProgress p = newProgress();
    catchOnce(p, {25, false});
    catchOnce(p, {25, true});
    // One catch with one copy exchanged leaves 1 - 1 = 0 owned, which the ASSERT below confirms
    // before the filters are tried.
    catchOnce(p, {1, false});
    // Every copy of Bulbasaur given away for balls: it still counts as caught.
    p.exchangedDuplicates.insert(QStringLiteral("1"), 1);
    ASSERT_EQ(p.ownedCount({1, false}), 0);

    // Filter 0 lists each species of the generation and adds a shiny entry right after the plain
    // one where a shiny was caught. 1 keeps what was caught, 2 the shiny catches and 3 what is
    // missing; an unknown filter such as 7 gives nothing. The search looks for a part of the name
    // in any letter case, or of the number: "25" finds 25 and 125. It takes the text literally, so
    // "025" and "#25" match no number, and the trailing blank in "chu " rules out Pikachu.
    const struct {
        int filter;
        const char* search;
        QStringList expected;
    } table[] = {
        {0, "", {"1", "25", "25-shiny", "125", "29"}},
        {0, "pIKa", {"25", "25-shiny"}},
        {0, "25", {"25", "25-shiny", "125"}},
        {0, "025", {}},
        {0, "#25", {}},
        {0, "chu ", {}},
        {0, "Nidoran", {"29"}},
        {0, "nidoran♀", {"29"}},
        {1, "", {"1", "25", "25-shiny"}},
        {2, "", {"25-shiny"}},
        {3, "", {"125", "29"}},
        {3, "bulba", {}},
        {7, "", {}},
    };
    for (const auto& row : table) {
        // Names the row in a failure message, since all rows fail at the same line.
        SCOPED_TRACE(std::string(row.search) + " / " + std::to_string(row.filter));
        EXPECT_EQ(
            ids(PokemonDex::entries(p, catalog, 1, row.filter, QString::fromUtf8(row.search))),
            row.expected);
    }
    // Accents are not folded: "Pokémon"-style names are found only with the accent.
    PokemonSpecies accented = species(999, "Flabébé", 1);
    // Letter case is ignored beyond ASCII as well: É finds é.
    EXPECT_TRUE(PokemonDex::searchMatches(accented, QStringLiteral("FLABÉBÉ")));
    EXPECT_FALSE(PokemonDex::searchMatches(accented, QStringLiteral("flabebe")));
    // A generation without species gives nothing.
    EXPECT_TRUE(PokemonDex::entries(p, catalog, 3, 0, {}).isEmpty());
}

TEST_F(English, GenerationSummaryTellsWhatOpensNext) {
    const PokemonCatalog catalog = smallCatalog();
    PokemonProgress fresh = newProgress();
    PokemonProgress half = newProgress(); // 3 of 4 in generation 1: generation 2 opens
    for (qint64 id : {1, 25, 125})
        catchOnce(half, {id, false});
    // Generation 1 needs 3 of its 4 species before the next one opens, so a fresh start lacks 3
    // and three catches suffice. Generation 2 then needs both of its 2. The last row has no
    // species to count: its fraction must be 0, where dividing 0 by 0 would give NaN.
    const struct {
        const PokemonProgress* progress;
        qint64 generation;
        bool locked;
        const char* status;
        const char* count;
        double fraction;
    } table[] = {
        {&fresh, 1, false, "3 MORE TO UNLOCK NEXT GEN", "0 / 4", 0.0},
        {&fresh, 2, true, "Gen 2 is locked", "0 / 2", 0.0},
        {&half, 1, false, "GEN 2 UNLOCKED", "3 / 4", 0.75},
        {&half, 2, false, "2 MORE TO UNLOCK NEXT GEN", "0 / 2", 0.0},
        // An empty generation closes everything above it.
        {&half, 3, true, "Gen 3 is locked", "0 / 0", 0.0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.status);
        const auto s = PokemonDex::generationSummary(*row.progress, catalog, row.generation);
        EXPECT_EQ(s.locked, row.locked);
        EXPECT_EQ(s.status, QString::fromUtf8(row.status));
        EXPECT_EQ(s.count, QString::fromUtf8(row.count));
        EXPECT_DOUBLE_EQ(s.fraction, row.fraction);
    }
}

TEST_F(English, FinalGenerationOnceEverythingIsOpen) {
    PokemonCatalog catalog;
    // With one species in each generation, a single catch completes it, so catching 1 to 8 opens
    // them one after another.
    for (qint64 g = 1; g <= 9; ++g)
        catalog.append(species(g, "Mon", g));
    PokemonProgress p = newProgress();
    for (qint64 g = 1; g <= 8; ++g)
        catchOnce(p, {g, false});
    // Species 9 is still uncaught. The final status thus depends on the last generation being
    // open, not on its being complete.
    ASSERT_EQ(p.unlockedGeneration(catalog), 9);
    EXPECT_EQ(PokemonDex::generationSummary(p, catalog, 9).status,
              QStringLiteral("FINAL GENERATION · CATCH THEM ALL"));
}

TEST(PokedexCard, RarityNumberAndTrack) {
    // The rows sit on both sides of each limit: 44 is epic and 45 rare, 149 rare and 150 common.
    // Legendary overrides the capture rate, as 255 would otherwise be common, and shiny overrides
    // legendary.
    const struct {
        qint64 captureRate;
        bool legendary, shiny;
        PokemonRarity rarity;
    } table[] = {
        {44, false, false, PokemonRarity::epic},      {45, false, false, PokemonRarity::rare},
        {149, false, false, PokemonRarity::rare},     {150, false, false, PokemonRarity::common},
        {255, true, false, PokemonRarity::legendary}, {3, true, true, PokemonRarity::shiny},
        {255, false, true, PokemonRarity::shiny},
    };
    for (const auto& row : table) {
        const PokemonSpecies s = species(1, "X", 1, row.captureRate, row.legendary);
        EXPECT_EQ(PokemonDex::cardRarity(&s, row.shiny), row.rarity) << row.captureRate;
    }
    // Without a species the shiny flag is ignored as well.
    EXPECT_EQ(PokemonDex::cardRarity(nullptr, true), PokemonRarity::common);

    // Padded with zeros to four digits; a longer number is not cut.
    EXPECT_EQ(PokemonDex::dexNumber(7), QStringLiteral("#0007"));
    EXPECT_EQ(PokemonDex::dexNumber(12345), QStringLiteral("#12345"));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are limited to the range 0 to 1, infinities included. NaN needs a rule of its own,
    // as each ordered comparison with it is false and a plain clamp could let it through; it
    // counts as an empty track.
    const std::pair<double, double> fills[] = {{0, 0}, {-0.5, 0}, {0.5, 0.5},     {1, 1},
                                               {3, 1}, {nan, 0},  {-INFINITY, 0}, {INFINITY, 1}};
    for (const auto& [fraction, fill] : fills)
        EXPECT_EQ(PokemonDex::trackFill(fraction), fill) << fraction;
}

TEST_F(English, CardShowsTheVariantAsTheRecordHasIt) {
    auto store = makeStore();
    // A copy: the store changes when the copy is published, not while it is edited.
    PokemonProgress p = store->progress();
    catchOnce(p, {25, true});
    // The single shiny copy is exchanged, so the card counts ×0 but must still show the species as
    // caught, with its name and rarity.
    p.exchangedDuplicates.insert(QStringLiteral("25-shiny"), 1);
    store->publishProgress(p);
    PokemonDexModel model;
    model.setStore(store.get());
    const PokemonDexCardInfo caught = model.card(25, true);
    EXPECT_TRUE(caught.caught);
    EXPECT_EQ(caught.name, QStringLiteral("Pikachu"));
    EXPECT_EQ(caught.count, QStringLiteral("×0"));
    EXPECT_EQ(caught.rarity, int(PokemonRarity::shiny));
    EXPECT_EQ(caught.help, QStringLiteral("View details"));
    // A variant not yet caught hides its name and offers a hint in place of the count, while the
    // number stays readable.
    const PokemonDexCardInfo missing = model.card(7, false);
    EXPECT_FALSE(missing.caught);
    EXPECT_EQ(missing.name, QStringLiteral("— — —"));
    EXPECT_EQ(missing.count, QStringLiteral("Region hints"));
    EXPECT_EQ(missing.help, QStringLiteral("Where to look"));
    EXPECT_EQ(missing.number, QStringLiteral("#0007"));
}

TEST_F(English, HeaderAndStatisticsCountAgainstTheCatalogues) {
    auto store = makeStore();
    PokemonDexModel model;
    model.setStore(store.get());
    // Totals are read from the store instead of being written as numbers, so the test holds when
    // the catalogues grow.
    const qsizetype species = store->catalog().size();
    const qsizetype stones = store->megaCatalog().size();
    // Without stones the loop over the tiles below would check nothing.
    ASSERT_GT(stones, 0);
    EXPECT_EQ(model.header().counter, QStringLiteral("0 / %1").arg(species));
    PokemonProgress p = store->progress();
    catchOnce(p, {25, false}, 10);
    catchOnce(p, {25, true}, 20);
    // An id the catalogue does not have, to set the count of collected stones apart from the
    // tiles, which are made from the catalogue.
    p.megaStones.insert(QStringLiteral("no-such-stone"));
    p.escaped = 4;
    store->publishProgress(p);
    // A plain and a shiny catch of one species count once.
    EXPECT_EQ(model.header().counter, QStringLiteral("1 / %1").arg(species));
    // The tiles are, in order, distinct species over the catalogue's size, catches in total with
    // plain and shiny counted separately, and escapes. The two catches of species 25 therefore
    // give 1 in the first and 2 in the second.
    const QList<PokemonDexStatisticTile> tiles = model.statistics().tiles;
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[0].value, QStringLiteral("1/%1").arg(species));
    EXPECT_EQ(tiles[1].value, QStringLiteral("2"));
    EXPECT_EQ(tiles[2].value, QStringLiteral("4"));
    // A stone outside the catalogue counts in the line but has no tile.
    const PokemonDexStoneShelf shelf = model.stones();
    EXPECT_EQ(shelf.line, QStringLiteral("1/%1 Mega Stones collected").arg(stones));
    EXPECT_EQ(shelf.tiles.size(), stones);
    for (const PokemonDexStoneTile& tile : shelf.tiles)
        EXPECT_FALSE(tile.owned);
    // Generation rows: the catalogue's own totals.
    const PokemonDexGenerationRow gen1 = model.statistics().generations.first();
    EXPECT_EQ(gen1.text,
              QStringLiteral("1/%1").arg(PokemonDex::generationTotal(store->catalog(), 1)));
}

TEST_F(English, FooterTellsTheEncounterOrThePlace) {
    auto store = makeStore();
    // A stone from the real catalogue, because the footer has to look its name up by id.
    const QString stoneID = store->megaCatalog().first().id;
    const QString stoneName = store->megaCatalog().first().name;
    using Phase = PokemonEncounter::Phase;
    struct Row {
        std::optional<PokemonIdentity> pokemon;
        std::optional<QString> stone;
        Phase phase;
        QString name, status;
    };
    // A caught encounter with a known stone shows the stone's name in place of the Pokémon's. An
    // unknown stone id leaves the Pokémon's name, and a species missing from the catalogue falls
    // back to the general word "Pokémon".
    const Row table[] = {
        {PokemonIdentity{25, false}, {}, Phase::waiting, "Pikachu", "· Currently on your desktop"},
        {PokemonIdentity{25, false}, {}, Phase::throwing, "Pikachu", "· Catching…"},
        {PokemonIdentity{25, false}, {}, Phase::caught, "Pikachu", "· Gotcha!"},
        {PokemonIdentity{25, false}, stoneID, Phase::caught, stoneName, "· Mega Stone collected!"},
        {PokemonIdentity{25, false}, QStringLiteral("nope"), Phase::escaped, "Pikachu",
         "· It got away!"},
        {PokemonIdentity{99999, false},
         {},
         Phase::waiting,
         "Pokémon",
         "· Currently on your desktop"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.status.toStdString());
        placeEncounter(*store, *row.pokemon, row.stone);
        // The encounter is placed first and then published again with the wanted phase, so each
        // phase is reached without playing through the ones before it.
        PokemonEncounter e = *store->encounter();
        e.phase = row.phase;
        store->publishEncounter(e);
        const auto status = PokemonDex::footerStatus(*store);
        EXPECT_EQ(status.name, row.name);
        EXPECT_EQ(status.phase, row.status);
    }
    // The place is shown once there is no encounter.
    store->publishEncounter(std::nullopt);
    PokemonProgress p = store->progress();
    p.adventure.biome = PokemonBiome::coast;
    store->publishProgress(p);
    EXPECT_EQ(PokemonDex::footerStatus(*store).place, QStringLiteral("Exploring Coast…"));
    // The biome is still coast here: a chosen terrain takes precedence over it.
    p.terrain = PokemonTerrain::forest;
    store->publishProgress(p);
    EXPECT_EQ(PokemonDex::footerStatus(*store).place, QStringLiteral("Exploring Forest…"));

    // Ball stock and shiny copies.
    p.selectedBall = PokemonBall::master;
    // Poké Balls have no limit, whichever ball is selected. From here on the functions read the
    // local copy, so nothing needs publishing.
    EXPECT_EQ(PokemonDex::ballStock(p, PokemonBall::poke), QStringLiteral("∞"));
    EXPECT_EQ(PokemonDex::ballStock(p, PokemonBall::master),
              QStringLiteral("×%1").arg(p.quantity(PokemonBall::master)));
    // Three shiny catches of one species add up to 3: copies are counted, not species. The plain
    // catch after them adds nothing.
    for (int i = 0; i < 3; ++i)
        catchOnce(p, {4, true}, 10 + i);
    catchOnce(p, {7, false});
    EXPECT_EQ(PokemonDex::shinyTotal(p), 3);
}

TEST(PokedexHistory, NewestFirstAndEqualDatesKeepTheirOrder) {
    // The dates are 100, 300, 200, 300, 300 and 300. The three shiny catches of 7 form one row, so
    // four rows remain. 7-shiny and 25 share the date 300, and 7-shiny stays ahead because it was
    // recorded first; 1 at 200 and 4 at 100 follow.
    PokemonProgress p = newProgress();
    catchOnce(p, {4, false}, 100);
    catchOnce(p, {7, true}, 300);
    catchOnce(p, {1, false}, 200);
    catchOnce(p, {25, false}, 300);
    catchOnce(p, {7, true}, 300);
    catchOnce(p, {7, true}, 300);
    QStringList order;
    for (const PokemonCatch& row : PokemonDex::historyRows(p))
        order << row.id();
    EXPECT_EQ(order, (QStringList{"7-shiny", "25", "1", "4"}));
    // A shiny row is marked as such and carries the number of its catches; the plain one, the
    // oldest here, has the bare count.
    EXPECT_EQ(PokemonDex::historyCount(PokemonDex::historyRows(p).first()),
              QStringLiteral("✦ Shiny ×3"));
    EXPECT_EQ(PokemonDex::historyCount(PokemonDex::historyRows(p).last()), QStringLiteral("×1"));
}

TEST_F(English, FrameActionsChangeWhatTheyShould) {
    auto store = makeStore();
    PokemonDexNavigation nav;
    PokemonDexModel model;
    model.setStore(store.get());
    model.setNavigation(&nav);
    using PokemonDex::MainArea;

    // The detail's give action: the gift sheet comes to the front; closing it returns to
    // the same detail.
    nav.select(25, false);
    EXPECT_EQ(model.mainArea(), int(MainArea::detail));
    // Gifts, celebration and detail are now all open at once. Taking them away from the front, one
    // at a time, uncovers the next: closeGifts() shows the celebration, and clearing that shows
    // the detail selected at the start.
    store->setGiftingIdentity(PokemonIdentity{25, false});
    store->setShowingGifts(true);
    store->setCelebration(PokemonIdentity{4, false}, true);
    EXPECT_EQ(model.mainArea(), int(MainArea::gifts));
    model.closeGifts();
    EXPECT_FALSE(store->showingGifts());
    EXPECT_FALSE(store->giftingIdentity());
    EXPECT_EQ(model.mainArea(), int(MainArea::celebration));
    store->setCelebration(std::nullopt, true);
    EXPECT_EQ(model.mainArea(), int(MainArea::detail));

    // The ball button changes the section but leaves the gift sheet in front.
    model.toggleGifts();
    // Opening the bag also drops the selected detail, so the section is what appears once the
    // gifts are closed.
    model.openBallBag();
    EXPECT_EQ(nav.section(), PokemonDexSection::balls);
    EXPECT_FALSE(nav.selected());
    EXPECT_EQ(model.mainArea(), int(MainArea::gifts));
    // A section chip closes it.
    model.chooseSection(int(PokemonDexSection::history));
    EXPECT_FALSE(store->showingGifts());
    EXPECT_EQ(nav.section(), PokemonDexSection::history);
    EXPECT_EQ(model.mainArea(), int(MainArea::section));
    // Section numbers end at 5; an unknown one is ignored instead of falling back to a default
    // section.
    model.chooseSection(42); // no such section: nothing changes
    EXPECT_EQ(nav.section(), PokemonDexSection::history);

    // The gift button drops a preselected variant and toggles the sheet.
    store->setGiftingIdentity(PokemonIdentity{7, true});
    // The sheet is closed at this point, so the toggle opens it. The variant left over from an
    // earlier give action has to be cleared, or the sheet would start with it.
    model.toggleGifts();
    EXPECT_TRUE(store->showingGifts());
    EXPECT_FALSE(store->giftingIdentity());
    model.toggleGifts();
    EXPECT_FALSE(store->showingGifts());

    // Only the current chip and the journey chip carry their titles.
    const QList<PokemonDexSectionChip> chips = model.sections();
    // One chip for each raw value from 0 to 5.
    ASSERT_EQ(chips.size(), 6);
    for (const PokemonDexSectionChip& chip : chips) {
        const int section = chip.section;
        // History is the current section here, as the unknown number above left it in place.
        // Journey shows its title without being current.
        EXPECT_EQ(chip.showTitle, section == int(PokemonDexSection::history) ||
                                      section == int(PokemonDexSection::journey))
            << section;
    }
    // An evolution picked in the detail opens that variant; the banner's close clears
    // the error.
    model.selectEvolution(QVariantMap{{"speciesID", 26}, {"shiny", false}});
    ASSERT_TRUE(nav.selected());
    EXPECT_EQ(nav.selected()->speciesID, 26);
    store->setErrorMessage(QStringLiteral("boom"));
    model.dismissError();
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(English, PinnedTargetOpensThePlainVariant) {
    auto store = makeStore();
    PokemonDexNavigation nav;
    PokemonDexModel model;
    model.setStore(store.get());
    model.setNavigation(&nav);
    // 0 stands for no pinned target.
    EXPECT_EQ(model.collection().target, 0);
    PokemonProgress p = store->progress();
    p.expansion.target = 25;
    store->publishProgress(p);
    EXPECT_EQ(model.collection().targetText, QStringLiteral("Tracking: Pikachu"));
    model.selectTarget();
    ASSERT_TRUE(nav.selected());
    EXPECT_EQ(*nav.selected(), (PokemonIdentity{25, false}));
    // A species the catalogue does not know is named by its number instead of leaving the text
    // blank.
    p.expansion.target = 99999;
    store->publishProgress(p);
    EXPECT_EQ(model.collection().targetText, QStringLiteral("Tracking: #99999"));
    setCurrentAppLang(AppLang::vi);
    // The function builds its text at each call, so it needs no signal to be right in the new
    // language.
    EXPECT_EQ(PokemonDex::targetText(*store, 25), QStringLiteral("Đang theo dõi: Pikachu"));
    setCurrentAppLang(AppLang::en);
}

// Every model of the game's screens hands out texts it makes in C++ in the interface
// language: a change of language announces it, so the views that read them ask again.
template <typename Model> std::function<std::unique_ptr<QObject>(PokemonStore&)> storeModel() {
    // Hides the model's class behind QObject, so that models of unrelated types fit into one table
    // and are created when their row runs. Deleting through the base pointer works because
    // QObject's destructor is virtual.
    return [](PokemonStore& store) {
        auto model = std::make_unique<Model>();
        model->setStore(&store);
        return std::unique_ptr<QObject>(std::move(model));
    };
}

TEST_F(English, EveryScreenModelAnnouncesAChangeOfLanguage) {
    auto store = makeStore();
    // Declared outside the table because the eggs model is handed its address; it has to live
    // longer than the model made in that row.
    PokemonJourneyModel journey;
    journey.setStore(store.get());
    // Signals are given as SIGNAL() strings since they belong to different classes and differ in
    // name: the detail and the ball bag emit changed(), the others revisionChanged().
    const struct {
        const char* name;
        std::function<std::unique_ptr<QObject>(PokemonStore&)> make;
        const char* signal;
    } models[] = {
        {"dex", storeModel<PokemonDexModel>(), SIGNAL(revisionChanged())},
        {"detail", storeModel<PokemonDetailModel>(), SIGNAL(changed())},
        {"journey", storeModel<PokemonJourneyModel>(), SIGNAL(revisionChanged())},
        {"album", storeModel<PokemonAlbumModel>(), SIGNAL(revisionChanged())},
        {"goal bar", storeModel<PokemonGoalBarModel>(), SIGNAL(revisionChanged())},
        {"today", storeModel<PokemonTodayModel>(), SIGNAL(revisionChanged())},
        {"celebration", storeModel<PokemonCelebrationModel>(), SIGNAL(revisionChanged())},
        {"buddy milestones", storeModel<PokemonBuddyMilestonesModel>(), SIGNAL(revisionChanged())},
        {"ball bag", storeModel<PokemonBallBagModel>(), SIGNAL(changed())},
        {"trip choice", storeModel<PokemonTripChoiceModel>(), SIGNAL(revisionChanged())},
        // A journey page follows its journey.
        {"journey eggs",
         [&journey](PokemonStore&) {
             auto eggs = std::make_unique<PokemonJourneyEggsModel>();
             eggs->setJourney(&journey);
             return std::unique_ptr<QObject>(std::move(eggs));
         },
         SIGNAL(revisionChanged())},
    };
    for (const auto& row : models) {
        SCOPED_TRACE(row.name);
        // Each turn of the loop ends in Vietnamese. Without going back to English, the switch
        // below would change nothing from the second row on and no signal could be expected.
        setCurrentAppLang(AppLang::en);
        const std::unique_ptr<QObject> model = row.make(*store);
        // The spy starts after the model has its store, so signals sent during the setup are not
        // taken for the language change.
        QSignalSpy spy(model.get(), row.signal);
        // A signal name that does not exist makes the spy invalid; without this check it would
        // look like a model that stays silent.
        ASSERT_TRUE(spy.isValid());
        setCurrentAppLang(AppLang::vi);
        EXPECT_FALSE(spy.isEmpty()) << "the model does not announce the new language";
    }
}

// The Pokédex's own texts are made afresh in the new language.
TEST_F(English, DexTextsAreMadeInTheNewLanguage) {
    auto store = makeStore();
    PokemonDexModel model;
    model.setStore(store.get());
    // The model and its store stay the same through both switches; the text changes because
    // header() makes it anew at each call.
    EXPECT_EQ(model.header().giftTip, QStringLiteral("Give / receive Pokémon"));
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(model.header().giftTip, QStringLiteral("Tặng / nhận Pokémon"));
    setCurrentAppLang(AppLang::fr);
    EXPECT_EQ(model.header().giftTip, QStringLiteral("Donner / recevoir des Pokémon"));
}

} // namespace
