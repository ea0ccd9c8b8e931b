// The journey screen's frame (switcher, party bar, notice, the picker's owned list, the
// once-a-second tick), the celebration of a new Pokémon and the goal bar, through the models
// their views use, over a store on a manual clock.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Encounters/PokemonEncounterDetails.h"
#include "app/Pokemon/Journey/PokemonCelebrationModel.h"
#include "app/Pokemon/Journey/PokemonGoalBarModel.h"
#include "app/Pokemon/Journey/PokemonJourneyModel.h"

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// Unlike a fixture with ready-made models, this one offers helpers alone: the tests build their
// own store and models, and the table tests build a new store per case where one case's state
// could spoil the next.
struct JourneyFrame : StoreFixture {
    JourneyFrame() { setCurrentAppLang(AppLang::en); }
    ~JourneyFrame() override { setCurrentAppLang(AppLang::vi); }

    // Changes the published record without saving: the state a view reads.
    static void edit(PokemonStore& store, const std::function<void(PokemonProgress&)>& change) {
        // Works on a copy and publishes it whole, so readers do not see a half-made change. The
        // file is left as it was; tests that need it to agree call save afterwards.
        PokemonProgress p = store.progress();
        change(p);
        store.publishProgress(std::move(p));
    }
    static void catchIt(PokemonStore& store, PokemonIdentity pokemon, int copies = 1) {
        // The copies are recorded in one edit, so the store publishes once however many there are.
        edit(store, [&](PokemonProgress& p) {
            for (int i = 0; i < copies; ++i)
                p.record(pokemon, true, store.now(), PokemonCalendar::utc());
        });
    }
    // Turns variants into their ids, such as "25" and "25-shiny", so that a failed comparison
    // prints something readable and the order counts.
    static QStringList keys(const QList<PokemonIdentity>& list) {
        QStringList out;
        for (const PokemonIdentity& pokemon : list)
            out.append(pokemon.id());
        return out;
    }
};

// --- The frame ---------------------------------------------------------------------------

TEST_F(JourneyFrame, SwitcherListsTheFivePagesWithTheEggCount) {
    auto store = makeStore();
    // Emptied explicitly, because the count under test is the zero and a new store may hold eggs.
    edit(*store, [](PokemonProgress& p) { p.adventure.eggs.clear(); });
    PokemonDexNavigation navigation;
    navigation.setJourneyPage(PokemonJourneyPage::buddy);
    PokemonJourneyModel journey;
    journey.setStore(store.get());
    journey.setNavigation(&navigation);

    // The current pages are gathered in a list instead of a single value, so the check also fails
    // if two entries, or none, are marked as current.
    QStringList titles, counts, current;
    for (const PokemonJourneyPageButton& entry : journey.switcher()) {
        titles.append(entry.title);
        counts.append(entry.eggCount);
        if (entry.current)
            current.append(entry.page);
    }
    EXPECT_EQ(titles, (QStringList{"Album", "Research", "Buddy", "Eggs", "Expeditions"}));
    // An empty bag still shows its 0; only the eggs page carries a count.
    EXPECT_EQ(counts, (QStringList{"", "", "", "0", ""}));
    EXPECT_EQ(current, QStringList{"buddy"});
}

TEST_F(JourneyFrame, ChoosingAPageClearsTheSearchAndTheNoticeEvenForTheShownPage) {
    auto store = makeStore();
    PokemonDexNavigation navigation;
    PokemonJourneyModel journey;
    journey.setStore(store.get());
    journey.setNavigation(&navigation);

    // The same page is chosen twice on purpose. The first round changes the page and the second
    // does not, and since the search and the notice are set again each time, the clearing cannot
    // depend on a change of page.
    for (const char* page : {"trips", "trips"}) {
        journey.setSearch(QStringLiteral("pika"));
        store->setAdventureNotice(QStringLiteral("Trip started"));
        journey.choosePage(QString::fromLatin1(page));
        EXPECT_EQ(navigation.journeyPage(), PokemonJourneyPage::trips);
        EXPECT_EQ(journey.search(), QString());
        EXPECT_FALSE(store->adventureNotice());
    }
    // A name that is no page changes nothing.
    journey.choosePage(QStringLiteral("Trips"));
    EXPECT_EQ(navigation.journeyPage(), PokemonJourneyPage::trips);
}

TEST_F(JourneyFrame, TheTripsPageRestsPastTheGoalBarAsFarAsItsColumnGoes) {
    PokemonDexNavigation navigation;
    // This journey gets no store: the resting position follows from the page and the three sizes
    // alone.
    PokemonJourneyModel journey;
    journey.setNavigation(&navigation);
    // The position is the bar's height, limited by how far the column can scroll. A column of 600
    // in a view of 250 can scroll 350, so the full 70 is used; 290 can scroll just 40; 220 fits
    // and stays at 0. The other pages rest at 0 however long they are.
    const struct {
        const char* name;
        PokemonJourneyPage page;
        double content;
        double expected;
    } cases[] = {
        // A goal bar 70 high with its gap, in a view 250 high.
        {"trips, long", PokemonJourneyPage::trips, 600, 70},
        {"trips, the bar partly above", PokemonJourneyPage::trips, 290, 40},
        {"trips, all in view", PokemonJourneyPage::trips, 220, 0},
        {"research", PokemonJourneyPage::research, 600, 0},
        {"buddy", PokemonJourneyPage::buddy, 600, 0},
        {"eggs", PokemonJourneyPage::eggs, 600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation.setJourneyPage(c.page);
        EXPECT_EQ(journey.restPosition(70, c.content, 250), c.expected);
    }
}

TEST_F(JourneyFrame, PartyBarTextsAndDeparture) {
    struct Case {
        const char* name;
        QList<PokemonIdentity> party;
        bool tripEvent;
        QString text, leader;
        bool departEnabled;
    };
    // The first member leads. An unknown species still counts, 2/3 in that row, and is shown under
    // a general name rather than left blank. Leaving takes at least one member and no trip event
    // waiting for an answer.
    const Case cases[] = {
        {"empty party", {}, false, "Choose team · 0/3 Pokémon", "", false},
        {"one member", {{25, false}}, false, "Choose team · 1/3 Pokémon", "Leader: Pikachu", true},
        {"leader not in the catalogue",
         {{99999, false}, {25, true}},
         false,
         "Choose team · 2/3 Pokémon",
         "Leader: Pokémon",
         true},
        {"pending trip event",
         {{25, false}, {1, false}, {4, false}},
         true,
         "Choose team · 3/3 Pokémon",
         "Leader: Pikachu",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, with no trip under way, so that neither a trip nor an event
        // from an earlier row decides the result.
        auto store = makeStore();
        edit(*store, [&](PokemonProgress& p) {
            p.adventure.expedition.reset();
            if (c.tripEvent)
                p.expansion.tripEvent =
                    PokemonTripEvent{QUuid::createUuid(), PokemonBiome::cave, 1, false};
        });
        PokemonDexNavigation navigation;
        // The bar belongs to the trips page; on another page it would be hidden whatever the
        // party.
        navigation.setJourneyPage(PokemonJourneyPage::trips);
        PokemonJourneyModel journey;
        journey.setStore(store.get());
        journey.setNavigation(&navigation);
        journey.setParty(c.party);
        const auto bar = journey.partyBar();
        // A pending event blocks the departure without hiding the bar, unlike a trip under way,
        // which hides it.
        EXPECT_TRUE(bar.visible); // a trip event keeps the bar in view
        EXPECT_EQ(bar.text, c.text);
        EXPECT_EQ(bar.leader, c.leader);
        EXPECT_EQ(bar.members.size(), c.party.size());
        EXPECT_EQ(bar.departTitle, QStringLiteral("Depart"));
        EXPECT_EQ(bar.departEnabled, c.departEnabled);
        // A stale tap on a disabled button sends nothing.
        if (!c.departEnabled) {
            journey.depart();
            EXPECT_FALSE(store->progress().adventure.expedition);
        }
    }
}

TEST_F(JourneyFrame, DepartStartsTheTripAndThePartyBarGoes) {
    auto store = makeStore();
    // Three species are caught and two of them travel, so the party is a real choice from the
    // owned ones.
    for (qint64 id : {1, 4, 7})
        catchIt(*store, {id, false});
    // The catches were merely published, so they are written to the file before the trip is saved
    // there.
    ASSERT_TRUE(store->save(store->progress()));
    PokemonDexNavigation navigation;
    navigation.setJourneyPage(PokemonJourneyPage::trips);
    PokemonJourneyModel journey;
    journey.setStore(store.get());
    journey.setNavigation(&navigation);
    const QList<PokemonIdentity> party{{1, false}, {4, false}};
    journey.setParty(party);
    journey.setDestination(PokemonBiome::coast);
    ASSERT_TRUE(journey.partyBar().visible);

    journey.depart();
    ASSERT_TRUE(store->progress().adventure.expedition);
    EXPECT_EQ(store->progress().adventure.expedition->biome, PokemonBiome::coast);
    // Compared through the text's key, so a change of wording does not break this test.
    EXPECT_EQ(store->adventureNoticeText(), L(QStringLiteral("pokemon.journey.started")));
    // The view's own choices stay; the bar hides while the trip is under way.
    EXPECT_EQ(journey.party(), party);
    EXPECT_EQ(journey.destination(), PokemonBiome::coast);
    EXPECT_FALSE(journey.partyBar().visible);
    // The saved file has the trip too.
    EXPECT_TRUE(fileBytes(file).contains("\"expedition\""));

    // Never on the other pages.
    edit(*store, [](PokemonProgress& p) { p.adventure.expedition.reset(); });
    for (PokemonJourneyPage page : PokemonJourneyPages::allCases()) {
        navigation.setJourneyPage(page);
        EXPECT_EQ(journey.partyBar().visible, page == PokemonJourneyPage::trips);
    }
}

TEST_F(JourneyFrame, OwnedListFiltersBySearchAndKeepsCaughtOrder) {
    auto store = makeStore();
    // Cleared so that the expected lists hold exactly the catches below.
    edit(*store, [](PokemonProgress& p) { p.caught.clear(); });
    // Caught out of number order: the shiny Pikachu before the normal one.
    for (PokemonIdentity pokemon :
         {PokemonIdentity{250, false}, PokemonIdentity{25, true}, PokemonIdentity{125, false},
          PokemonIdentity{25, false}, PokemonIdentity{1, false}, PokemonIdentity{4, false}})
        catchIt(*store, pokemon);
    // Charmander evolved away entirely: caught, but no copy held.
    edit(*store, [](PokemonProgress& p) { p.adventure.evolvedCopies.insert("4", 1); });
    PokemonJourneyModel journey;
    journey.setStore(store.get());

    // The list goes by species number, and variants of one species keep the order they were caught
    // in, hence the shiny Pikachu first. A number matches anywhere within it, so "25" also finds
    // 125 and 250. Names match in any letter case, and "char" finds nothing because the one
    // Charmander has evolved.
    const struct {
        const char* search;
        QStringList expected;
    } cases[] = {
        {"", {"1", "25-shiny", "25", "125", "250"}},
        {"25", {"25-shiny", "25", "125", "250"}},
        {"PIKA", {"25-shiny", "25"}},
        {"bulb", {"1"}},
        {"char", {}},
        {" 25", {}}, // the raw text, not trimmed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        journey.setSearch(QString::fromUtf8(c.search));
        EXPECT_EQ(keys(journey.owned()), c.expected);
    }
}

TEST_F(JourneyFrame, AppearFillsTheNicknameAndTheTickMovesTheClock) {
    auto store = makeStore();
    // Both Pikachu variants are caught and both get a name, so a lookup by species number alone
    // would be caught out.
    for (PokemonIdentity pokemon :
         {PokemonIdentity{25, true}, PokemonIdentity{25, false}, PokemonIdentity{7, false}})
        catchIt(*store, pokemon);
    ASSERT_TRUE(store->save(store->progress()));
    edit(*store, [](PokemonProgress& p) {
        p.adventure.buddy = PokemonIdentity{25, true};
        p.adventure.nicknames.insert("25-shiny", "Sparky");
        p.adventure.nicknames.insert("25", "Plain");
    });
    PokemonJourneyModel journey;
    journey.setStore(store.get());
    EXPECT_EQ(journey.nickname(), QString()); // not shown yet
    // Becoming active stands for the page appearing. It fills the nickname field and starts the
    // once-a-second tick; giving the journey a store does neither.
    journey.setActive(true);
    EXPECT_EQ(journey.nickname(), QStringLiteral("Sparky"));

    // A buddy without a stored name, and no buddy: empty.
    for (const std::optional<PokemonIdentity>& buddy :
         {std::optional<PokemonIdentity>(PokemonIdentity{7, false}),
          std::optional<PokemonIdentity>()}) {
        edit(*store, [&](PokemonProgress& p) { p.adventure.buddy = buddy; });
        // A new model for each buddy, because the field is filled on becoming active. The typed
        // text is put in first to show that it is replaced even when there is no name to show.
        PokemonJourneyModel again;
        again.setStore(store.get());
        again.setNickname(QStringLiteral("typed"));
        again.setActive(true);
        EXPECT_EQ(again.nickname(), QString());
    }

    // The biome is due to change within the second: the tick moves `now` and refreshes.
    const PokemonDate start = store->now();
    // Half a second from now falls between two ticks, so the first tick at one second is the one
    // that finds the change due.
    edit(*store,
         [&](PokemonProgress& p) { p.adventure.biomeChangesAt = start.addingSeconds(0.5); });
    const double t0 = start.secondsSinceReference();
    // One millisecond short of the second the page's time has not moved, so it follows the tick
    // and not the running clock.
    advance(999);
    EXPECT_DOUBLE_EQ(journey.nowSeconds(), t0);
    advance(1);
    EXPECT_DOUBLE_EQ(journey.nowSeconds(), t0 + 1);
    // The due time was replaced by a later one, more than an hour after the start, so the tick
    // refreshed the store and did not just move the page's clock.
    EXPECT_GT(store->progress().adventure.biomeChangesAt, start.addingSeconds(3600));
    advance(1000);
    EXPECT_DOUBLE_EQ(journey.nowSeconds(), t0 + 2);
    // Hidden: the clock stops.
    journey.setActive(false);
    // Three more seconds would give three ticks if the timer were still running; the time stays at
    // two seconds after the start.
    advance(3000);
    EXPECT_DOUBLE_EQ(journey.nowSeconds(), t0 + 2);
}

// --- The celebration ---------------------------------------------------------------------

TEST_F(JourneyFrame, CelebrationRevealsAfterTheDelayOrAtOnceWithReduceMotion) {
    auto store = makeStore();
    store->setCelebration(PokemonIdentity{25, false}, true);
    PokemonCelebrationModel celebration;
    celebration.setReduceMotion(false);
    celebration.setStore(store.get());
    EXPECT_FALSE(celebration.revealed());
    // The delay counts from this call. Having a celebration and a store is not enough to reveal
    // the Pokémon.
    celebration.appear();
    // The delay is taken from the model's constant and tried one millisecond before its end and at
    // its end, so the test holds if the length is changed.
    advance(PokemonCelebrationModel::kRevealDelayMs - 1);
    EXPECT_FALSE(celebration.revealed());
    advance(1);
    EXPECT_TRUE(celebration.revealed());
    EXPECT_TRUE(celebration.animated());

    PokemonCelebrationModel still;
    // Set before appearing, as that is when the choice between waiting and revealing at once is
    // made. No time passes before the check.
    still.setReduceMotion(true);
    still.setStore(store.get());
    still.appear();
    EXPECT_TRUE(still.revealed());
    EXPECT_FALSE(still.animated());
}

TEST_F(JourneyFrame, CelebrationTexts) {
    struct Case {
        const char* name;
        PokemonIdentity pokemon;
        bool fromEgg;
        QString shown;
        PokemonRarity rarity;
    };
    // Shiny goes before legendary: Articuno is legendary as a normal variant and counts as shiny
    // when shiny. A species missing from the catalogue gets a general name and the common rarity.
    const Case cases[] = {
        {"hatched shiny", {25, true}, true, "✦ Shiny Pikachu", PokemonRarity::shiny},
        {"evolved", {16, false}, false, "Pidgey", PokemonRarity::common},
        {"legendary", {144, false}, false, "Articuno", PokemonRarity::legendary},
        {"shiny legendary", {144, true}, true, "✦ Shiny Articuno", PokemonRarity::shiny},
        {"not in the catalogue", {99999, false}, true, "Pokémon", PokemonRarity::common},
    };
    auto store = makeStore();
    PokemonCelebrationModel celebration;
    celebration.setStore(store.get());
    EXPECT_FALSE(celebration.view().present);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each celebration replaces the last without being finished, and the same model follows,
        // since its view is read from the store anew.
        store->setCelebration(c.pokemon, c.fromEgg);
        const auto v = celebration.view();
        EXPECT_TRUE(v.present);
        EXPECT_EQ(v.title, QStringLiteral("A new friend!"));
        EXPECT_EQ(v.name, c.shown);
        EXPECT_EQ(v.rarity, int(c.rarity));
        EXPECT_EQ(v.seed, c.pokemon.speciesID);
        EXPECT_EQ(v.fromEgg, c.fromEgg);
        EXPECT_EQ(v.continueTitle, QStringLiteral("Continue"));
    }
    // Continue ends it; where it came from stays for the next one.
    celebration.finish();
    EXPECT_FALSE(store->celebration());
    // The last case in the table came from an egg, so the flag is still true after the celebration
    // itself is gone.
    EXPECT_TRUE(store->celebrationFromEgg());
}

// --- The goal bar ------------------------------------------------------------------------

TEST_F(JourneyFrame, GoalBarStatusSlot) {
    struct Case {
        const char* name;
        std::optional<PokemonAlbum> album;
        QList<qint64> caught;
        PokemonTerrain terrain;
        bool claimed;
        PokemonGoalStatus status;
        bool claimVisible;
        QString statusText;
        QString goTo;
        QString count;
    };
    // A complete album offers its claim until it is claimed, but keeps its text afterwards. With
    // members still missing, the status says whether they wait in closed generations, live in
    // another terrain, or can be met here, which needs no status. Four of the nine in the Eevee
    // album are caught, and the other five cannot be met yet.
    const Case cases[] = {
        {"nothing tracked",
         std::nullopt,
         {},
         PokemonTerrain::all,
         false,
         PokemonGoalStatus::none,
         false,
         "",
         "",
         "0/0"},
        {"complete",
         PokemonAlbum::starters,
         {1, 4, 7},
         PokemonTerrain::all,
         false,
         PokemonGoalStatus::complete,
         true,
         "Collection complete!",
         "",
         "3/3"},
        {"complete and claimed",
         PokemonAlbum::starters,
         {1, 4, 7},
         PokemonTerrain::all,
         true,
         PokemonGoalStatus::complete,
         false,
         "Collection complete!",
         "",
         "3/3"},
        // The rest of the Eevee family lies in generations not yet open.
        {"closed generations",
         PokemonAlbum::eevee,
         {133, 134, 135, 136},
         PokemonTerrain::all,
         false,
         PokemonGoalStatus::unlock,
         false,
         "Unlock more generations to finish this album",
         "",
         "4/9"},
        {"elsewhere",
         PokemonAlbum::starters,
         {1},
         PokemonTerrain::forest,
         false,
         PokemonGoalStatus::goTo,
         false,
         "",
         "Go to ",
         "1/3"},
        {"already here",
         PokemonAlbum::starters,
         {1},
         PokemonTerrain::water,
         false,
         PokemonGoalStatus::none,
         false,
         "",
         "Go to ",
         "1/3"},
        {"all terrains match",
         PokemonAlbum::starters,
         {1},
         PokemonTerrain::all,
         false,
         PokemonGoalStatus::none,
         false,
         "",
         "Go to ",
         "1/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore();
        edit(*store, [&](PokemonProgress& p) {
            p.caught.clear();
            for (qint64 id : c.caught)
                p.record({id, false}, true, store->now(), PokemonCalendar::utc());
            p.goals.trackedAlbum = c.album;
            p.terrain = c.terrain;
            // Reading the album without a check is allowed because the row marked as claimed names
            // one.
            if (c.claimed)
                p.expansion.albums.insert(*c.album);
        });
        PokemonGoalBarModel bar;
        bar.setStore(store.get());
        const auto v = bar.view();
        EXPECT_EQ(v.tracked, c.album.has_value());
        EXPECT_EQ(v.status, int(c.status));
        EXPECT_EQ(v.claimVisible, c.claimVisible);
        EXPECT_EQ(v.statusText, c.statusText);
        const QString goTo = v.goToTitle;
        // Just the start of the title is compared, as the terrain named after it is the model's
        // choice. The title can be filled while its button is hidden: in the row that is already
        // at the water it stays ready but is not shown.
        EXPECT_TRUE(c.goTo.isEmpty() ? goTo.isEmpty() : goTo.startsWith(c.goTo))
            << goTo.toStdString();
        EXPECT_EQ(v.goToVisible, c.status == PokemonGoalStatus::goTo);
        // Without a tracked album the bar shows its prompt, so that is checked in place of the
        // count.
        if (c.album) {
            EXPECT_EQ(v.count, c.count);
        } else {
            EXPECT_EQ(v.prompt, QStringLiteral("Track an album to get started"));
        }
    }
}

TEST_F(JourneyFrame, GoalBarActionsSaveThroughTheStore) {
    auto store = makeStore();
    // The three starters complete the album, which makes it ready to claim. Published but not
    // saved, so the claim below is what goes through the store's saving.
    edit(*store, [&](PokemonProgress& p) {
        p.caught.clear();
        for (qint64 id : {1, 4, 7})
            p.record({id, false}, true, store->now(), PokemonCalendar::utc());
        p.goals.trackedAlbum = PokemonAlbum::starters;
    });
    PokemonGoalBarModel bar;
    bar.setStore(store.get());

    // A disabled game does nothing.
    store->setEnabled(false);
    // The album is complete and unclaimed, so the switched-off game is the one obstacle; the same
    // call succeeds once it is on again.
    bar.claim();
    EXPECT_FALSE(store->progress().expansion.albums.contains(PokemonAlbum::starters));
    store->setEnabled(true);
    bar.claim();
    EXPECT_TRUE(store->progress().expansion.albums.contains(PokemonAlbum::starters));
    EXPECT_TRUE(fileBytes(file).contains("starters"));
    EXPECT_FALSE(bar.view().claimVisible);

    // Going to the suggested terrain: Squirtle is still missing.
    store.reset();
    QFile::remove(file);
    store = makeStore();
    bar.setStore(store.get());
    // Two starters are caught and the third lives in the water, while the terrain is the forest.
    // Three berries are exactly the price of a lure, so berries cannot be the reason when the lure
    // is disabled.
    edit(*store, [&](PokemonProgress& p) {
        p.goals.trackedAlbum = PokemonAlbum::starters;
        p.record({1, false}, true, store->now(), PokemonCalendar::utc());
        p.record({4, false}, true, store->now(), PokemonCalendar::utc());
        p.terrain = PokemonTerrain::forest;
        p.adventure.berries = 3;
    });
    EXPECT_FALSE(bar.view().useEnabled); // nothing missing lives here
    EXPECT_EQ(bar.view().goToTitle, QStringLiteral("Go to Water"));
    // The action takes no terrain: it goes to the one the bar itself suggests, which also makes
    // the lure usable.
    bar.goToSuggested();
    EXPECT_EQ(store->progress().terrain, PokemonTerrain::water);

    // The lure: 3 berries are enough, it runs 10 encounters and Stop keeps the berries spent.
    EXPECT_TRUE(bar.view().useEnabled);
    bar.useLure();
    EXPECT_EQ(store->progress().goals.lureRemaining, 10);
    EXPECT_EQ(store->progress().adventure.berries, 0);
    EXPECT_EQ(bar.view().lureText, QStringLiteral("Lure: 10/10"));
    EXPECT_EQ(bar.view().berries, QStringLiteral("0 ●"));
    // Stopping clears both the encounters left and the album the lure was for; with just one of
    // them cleared the record would describe half a lure.
    bar.stopLure();
    EXPECT_EQ(store->progress().goals.lureRemaining, 0);
    EXPECT_FALSE(store->progress().goals.lureAlbum);
    EXPECT_EQ(store->progress().adventure.berries, 0);
    EXPECT_FALSE(bar.view().lureRunning);
}

TEST_F(JourneyFrame, GoalBarLureEnablementAndPausedText) {
    struct Case {
        const char* name;
        qint64 berries;
        qint64 lureRemaining;
        PokemonTerrain terrain;
        bool useEnabled;
        QString lureText;
    };
    // A lure costs 3 berries, so 2 are not enough. A running lure shows what is left of its 10
    // encounters, and it is paused, not ended, while none of the missing starters lives in the
    // chosen terrain.
    const Case cases[] = {
        {"three berries", 3, 0, PokemonTerrain::water, true, ""},
        {"two berries", 2, 0, PokemonTerrain::water, false, ""},
        {"running", 0, 7, PokemonTerrain::water, false, "Lure: 7/10"},
        {"running, nothing here", 5, 7, PokemonTerrain::meadow, false, "Lure: 7/10 · paused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore();
        edit(*store, [&](PokemonProgress& p) {
            p.caught.clear();
            // Bulbasaur is caught, which leaves two starters missing; a complete album would have
            // nothing to lure.
            p.record({1, false}, true, store->now(), PokemonCalendar::utc());
            p.goals.trackedAlbum = PokemonAlbum::starters;
            p.adventure.berries = c.berries;
            p.terrain = c.terrain;
            // The running lure is written straight into the record, so 7 of 10 can be tested
            // without playing three encounters. Its album goes in just when encounters are left,
            // as in a lure that was really started.
            p.goals.lureRemaining = c.lureRemaining;
            if (c.lureRemaining > 0)
                p.goals.lureAlbum = PokemonAlbum::starters;
        });
        PokemonGoalBarModel bar;
        bar.setStore(store.get());
        const auto v = bar.view();
        EXPECT_EQ(v.lureRunning, c.lureRemaining > 0);
        EXPECT_EQ(v.lureText, c.lureText);
        // While a lure runs, the bar shows its progress, so the state of the use button is
        // compared in the other rows alone.
        if (c.lureRemaining == 0) {
            EXPECT_EQ(v.useEnabled, c.useEnabled);
        }
        EXPECT_EQ(v.berriesLabel, QStringLiteral("Berries: ") + QString::number(c.berries));
    }
}

TEST_F(JourneyFrame, BerryHintsFollowTheLanguage) {
    const struct {
        AppLang lang;
        const char* razz;
        const char* pinap;
    } table[] = {
        {AppLang::en, "Easier catch", "Double Candy"},
        {AppLang::vi, "Dễ bắt hơn", "Gấp đôi kẹo"},
        {AppLang::de, "Leichter fangen", "Doppelte Bonbons"},
        {AppLang::ko, "더 쉽게 잡힘", "사탕 두 배"},
    };
    // The hint is looked up at the call and follows the language of the moment. The loop ends in
    // Korean, and the fixture's destructor puts the language back for the next test.
    for (const auto& row : table) {
        SCOPED_TRACE(int(row.lang));
        setCurrentAppLang(row.lang);
        EXPECT_EQ(berryHint(PokemonBerry::razz), QString::fromUtf8(row.razz));
        EXPECT_EQ(berryHint(PokemonBerry::pinap), QString::fromUtf8(row.pinap));
    }
}

} // namespace
