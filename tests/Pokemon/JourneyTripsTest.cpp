// The journey's trips page, its fork chooser, its Pokémon picker and the album names: the
// models the views use, over a store on a manual clock, then the page inside the real
// journey screen.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Journey/PokemonJourneyModel.h"
#include "app/Pokemon/Journey/PokemonJourneyTripsModel.h"
#include "app/Pokemon/Journey/PokemonTripsLogic.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>

#include <cmath>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// The second field is the shiny flag, so kBulbasaur and kShinyBulbasaur share species 1 yet are
// different identities. The picker test sees them under the keys "1" and "1-shiny".
const PokemonIdentity kBulbasaur{1, false};
const PokemonIdentity kCharmander{4, false};
const PokemonIdentity kSquirtle{7, false};
const PokemonIdentity kShinyBulbasaur{1, true};
const PokemonIdentity kGastly{92, false};

// An egg that differs from the others by species and by a fresh random id, so several eggs of one
// species in the same bag remain separate entries.
PokemonEgg egg(qint64 species) {
    PokemonEgg e;
    e.id = QUuid::createUuid();
    e.pokemon = {species, false};
    e.requiredCatches = 5;
    return e;
}

// Shared state for the trips tests: one store, and a journey model that points at both the store
// and the navigation. Members are destroyed in reverse order, so the journey goes before the two
// objects it points to. Keep it declared last.
struct JourneyTrips : StoreFixture {
    std::unique_ptr<PokemonStore> store = makeStore();
    PokemonDexNavigation navigation;
    PokemonJourneyModel journey;

    // The expected texts below are mostly English, so the language is set before each test. The
    // page matters too: the picker marks party members and type matches on the trips page and not
    // on the buddy page.
    JourneyTrips() {
        setCurrentAppLang(AppLang::en);
        journey.setStore(store.get());
        journey.setNavigation(&navigation);
        navigation.setJourneyPage(PokemonJourneyPage::trips);
    }
    // The language is set outside the fixture and would outlast it, so Vietnamese is put back for
    // the tests that run afterwards.
    ~JourneyTrips() override { setCurrentAppLang(AppLang::vi); }

    // Records the variants as caught, in the order given and all at the store's current time. A
    // failed ASSERT in this helper ends the helper, not the calling test.
    void own(std::initializer_list<PokemonIdentity> variants) {
        ASSERT_TRUE(store->commit([&](PokemonProgress& p) {
            for (const PokemonIdentity& v : variants)
                p.record(v, true, store->now(), PokemonCalendar::utc());
            return true;
        }));
    }
    // A trip under way to the biome, its reward's egg as the test says, and `eggs` in the bag.
    void startTrip(PokemonBiome biome, bool rewardEgg = false, int eggs = 0) {
        // The party sent out is Bulbasaur alone, whatever party the journey model has planned. A
        // test can therefore tell the running trip apart from the plan.
        own({kBulbasaur});
        store->startTrip({kBulbasaur}, biome);
        ASSERT_TRUE(store->progress().adventure.expedition);
        // The reward's egg, the bag and the incubator are all overwritten, so what the record held
        // before cannot change how full the bag is. With eggs = 6, the bag holds exactly six.
        ASSERT_TRUE(store->commit([&](PokemonProgress& p) {
            p.adventure.expedition->reward.egg =
                rewardEgg ? std::optional<PokemonEgg>(egg(4)) : std::nullopt;
            p.adventure.eggs.clear();
            for (int i = 0; i < eggs; ++i)
                p.adventure.eggs.append(egg(7));
            p.adventure.incubating.reset();
            return true;
        }));
        // The store was changed directly, so the journey is ticked to bring its view of the time
        // up to date before the test reads from it.
        journey.tick();
    }
    // Moves the store's clock (and the screen's) to `seconds` from now.
    void wait(double seconds) {
        // Rounding to the nearest millisecond keeps small errors in the double from cutting a wait
        // short. A value a hair under 3599.5 still becomes 3599500 ms, where truncation would give
        // 3599499 and miss the exact return time.
        clock.advance(std::chrono::milliseconds(std::llround(seconds * 1000)));
        journey.tick();
    }
    // Seconds left until the return, negative once it has passed. It reads the expedition without
    // checking for one, so call it only while a trip is under way.
    double untilReady() const {
        return store->progress().adventure.expedition->readyAt.secondsSinceReference() -
               store->now().secondsSinceReference();
    }
    // Puts a fork into the record without running a trip for it. The count of completed trips is
    // raised from 0 to 1 but a higher count is left alone. Each call makes a new id, so an id read
    // from an earlier fork no longer fits.
    void placeEvent(bool canExplore) {
        ASSERT_TRUE(store->commit([&](PokemonProgress& p) {
            p.adventure.tripsCompleted = std::max<qint64>(1, p.adventure.tripsCompleted);
            p.expansion.tripEvent =
                PokemonTripEvent{QUuid::createUuid(), PokemonBiome::cave, 1, canExplore};
            return true;
        }));
    }
    // The record as a fresh store reads it back from the save file.
    PokemonProgress saved() { return makeStore()->progress(); }
};

// Plain functions are tested here without the fixture, so the test sets each language itself and
// has to put Vietnamese back at the end.
TEST(AlbumTexts, TitlesRewardsAndPreviewTerrainsInTheInterfaceLanguage) {
    // Five of the eight albums give the same reward, so their rows share these two texts.
    const QString island = QStringLiteral("Island scene + 3 Ultra + 3 Berries + 2 Razz + 2 Pinap");
    const QString islandVi = QStringLiteral("Nền đảo + 3 Ultra + 3 quả mọng + 2 Razz + 2 Pinap");
    struct Row {
        PokemonAlbum album;
        const char* titleVi;
        const char* titleEn;
        QString rewardVi;
        QString rewardEn;
        PokemonTerrain preview;
    };
    // The preview terrain does not simply follow the album's name. Forest gives a Cave background
    // and so previews the cave, and the starters preview the water of their Coast background.
    // Eevee's reward is a decoration, shown on the meadow.
    const Row rows[] = {
        {PokemonAlbum::starters, "Bộ ba khởi đầu Kanto", "Kanto starters",
         QStringLiteral("Huy hiệu album + nền Bờ biển"),
         QStringLiteral("Album medal + Coast background"), PokemonTerrain::water},
        {PokemonAlbum::eevee, "Gia đình Eevee", "Eevee family",
         QStringLiteral("Huy hiệu album + trang trí Sao"),
         QStringLiteral("Album medal + Stars decoration"), PokemonTerrain::meadow},
        {PokemonAlbum::forest, "Bạn của rừng", "Forest friends",
         QStringLiteral("Huy hiệu album + nền Hang"),
         QStringLiteral("Album medal + Cave background"), PokemonTerrain::cave},
        {PokemonAlbum::ocean, "Đại dương", "Ocean friends", islandVi, island,
         PokemonTerrain::water},
        {PokemonAlbum::mountain, "Đỉnh núi", "Mountain friends", islandVi, island,
         PokemonTerrain::mountain},
        {PokemonAlbum::volcano, "Núi lửa", "Volcano friends", islandVi, island,
         PokemonTerrain::volcano},
        {PokemonAlbum::cave, "Bí ẩn hang động", "Cave mysteries", islandVi, island,
         PokemonTerrain::cave},
        {PokemonAlbum::meadow, "Đồng cỏ", "Meadow friends", islandVi, island,
         PokemonTerrain::meadow},
    };
    // An album added to the enum without a row here fails at once instead of going untested.
    ASSERT_EQ(std::size(rows), size_t(allCases<PokemonAlbum>().size()));
    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.album).toStdString());
        // Titles are looked up in the language current at the time of the call, so the language is
        // switched before each pair of checks.
        setCurrentAppLang(AppLang::vi);
        EXPECT_EQ(albumTitle(row.album), QString::fromUtf8(row.titleVi));
        EXPECT_EQ(albumRewardTitle(row.album), row.rewardVi);
        setCurrentAppLang(AppLang::en);
        EXPECT_EQ(albumTitle(row.album), QString::fromUtf8(row.titleEn));
        EXPECT_EQ(albumRewardTitle(row.album), row.rewardEn);
        EXPECT_EQ(albumRewardPreviewTerrain(row.album), row.preview);
    }
    // The other languages have texts of their own, not the Vietnamese fall-back.
    setCurrentAppLang(AppLang::de);
    EXPECT_EQ(albumTitle(PokemonAlbum::eevee), QStringLiteral("Eevee-Familie"));
    EXPECT_EQ(terrainTitle(PokemonTerrain::cave), QStringLiteral("Höhle"));
    setCurrentAppLang(AppLang::vi);
}

TEST_F(JourneyTrips, DestinationGridListsTypesByKeyAndFollowsTheChoice) {
    PokemonJourneyTripsModel trips;
    trips.setJourney(&journey);
    // The planning data is a copy taken at this moment. It does not follow a later choice, which
    // is why it is fetched again after choosing the cave.
    QList<PokemonJourneyDestination> cells = trips.planning().destinations;
    ASSERT_EQ(cells.size(), 4);
    const struct {
        int index;
        const char* title;
        const char* types;
        const char* hours;
    } rows[] = {
        {0, "Forest", "Bug · Fairy · Grass", "1 h"},
        {1, "Coast", "Electric · Flying · Water", "2 h"},
        {2, "Mountain", "Fire · Ice · Rock · Steel", "3 h"},
        // By key (dark, ghost, ground, poison, psychic), whatever the shown names' order.
        {3, "Cave", "Dark · Ghost · Ground · Poison · Psychic", "2 h"},
    };
    for (const auto& row : rows) {
        const auto cell = cells[row.index];
        EXPECT_EQ(cell.title, QString::fromUtf8(row.title));
        EXPECT_EQ(cell.types, QString::fromUtf8(row.types));
        EXPECT_EQ(cell.hours, QString::fromUtf8(row.hours));
        // Nothing has been chosen yet, so the first cell, Forest, must be the default and the only
        // one marked.
        EXPECT_EQ(cell.chosen, row.index == 0);
    }
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(PokemonTrips::typeLine(PokemonBiome::forest).split(" · ").size(), 3);
    EXPECT_EQ(PokemonTrips::hoursText(PokemonBiome::mountain), QStringLiteral("3 giờ"));
    setCurrentAppLang(AppLang::en);

    // The model takes the biome as a plain number, which is also the cell's index: the cave is 3
    // and marks cells[3]. Numbers outside the four biomes must leave the current choice as it was.
    trips.chooseDestination(int(PokemonBiome::cave));
    EXPECT_EQ(journey.destination(), PokemonBiome::cave);
    cells = trips.planning().destinations;
    EXPECT_TRUE(cells[3].chosen);
    EXPECT_FALSE(cells[0].chosen);
    trips.chooseDestination(9); // not a biome
    EXPECT_EQ(journey.destination(), PokemonBiome::cave);
    EXPECT_FALSE(store->progress().adventure.expedition); // nothing saved by choosing
}

// The order of the party has a meaning, because the first member leads. Removing one must
// therefore close the gap without reordering the others, and a full party must still let a member
// leave.
TEST(TripParty, ToggleKeepsAtMostThreeDistinctMembersInOrder) {
    using P = QList<PokemonIdentity>;
    const struct {
        const char* what;
        P party;
        PokemonIdentity tapped;
        P expected;
    } rows[] = {
        {"joins an empty party", {}, kBulbasaur, {kBulbasaur}},
        {"joins at the end",
         {kBulbasaur, kSquirtle},
         kCharmander,
         {kBulbasaur, kSquirtle, kCharmander}},
        {"a fourth is refused",
         {kBulbasaur, kSquirtle, kCharmander},
         kGastly,
         {kBulbasaur, kSquirtle, kCharmander}},
        {"a member leaves, the rest keep order",
         {kBulbasaur, kSquirtle, kCharmander},
         kSquirtle,
         {kBulbasaur, kCharmander}},
        {"the leader leaves, the next leads", {kBulbasaur, kSquirtle}, kBulbasaur, {kSquirtle}},
        {"shiny and normal are different members",
         {kBulbasaur},
         kShinyBulbasaur,
         {kBulbasaur, kShinyBulbasaur}},
        {"the shiny one leaves alone",
         {kBulbasaur, kShinyBulbasaur},
         kShinyBulbasaur,
         {kBulbasaur}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The function returns a new party and leaves its argument alone, so each row is
        // independent of the ones before it.
        EXPECT_EQ(PokemonTrips::toggled(row.party, row.tapped), row.expected);
    }
}

TEST_F(JourneyTrips, PickerTogglesThePartyThroughTheTripsModel) {
    PokemonJourneyTripsModel trips;
    trips.setJourney(&journey);
    // Four taps for three places: Gastly comes last and is turned away, leaving the first three in
    // the order they were tapped.
    for (const PokemonIdentity& v : {kBulbasaur, kSquirtle, kCharmander, kGastly})
        trips.toggle(PokemonJourneyModel::identityValue(v));
    EXPECT_EQ(journey.party(), (QList<PokemonIdentity>{kBulbasaur, kSquirtle, kCharmander}));
    trips.toggle(PokemonJourneyModel::identityValue(kBulbasaur));
    // A value whose species is not a number must be ignored. Only the tap before it, on Bulbasaur,
    // changes the party.
    trips.toggle(QVariantMap{{"speciesID", "nonsense"}});
    EXPECT_EQ(journey.party(), (QList<PokemonIdentity>{kSquirtle, kCharmander}));
}

TEST_F(JourneyTrips, CountdownProgressAndClaimExactlyAtTheReturnTime) {
    PokemonJourneyTripsModel trips;
    trips.setJourney(&journey);
    // The plan differs from the running trip on purpose: two members to the mountain here,
    // Bulbasaur alone to the coast below. The trip's title and party size prove that its data
    // comes from the expedition, and the plan can be checked for survival after the claim.
    journey.setParty({kBulbasaur, kSquirtle});
    journey.setDestination(PokemonBiome::mountain);
    startTrip(PokemonBiome::coast); // two hours
    EXPECT_TRUE(trips.planning().running);
    PokemonJourneyTripInfo trip = trips.trip();
    EXPECT_EQ(trip.title, QStringLiteral("Coast"));
    EXPECT_EQ(trip.countdown, QStringLiteral("2:00:00"));
    EXPECT_EQ(trip.status, QStringLiteral("Returns in"));
    EXPECT_DOUBLE_EQ(trip.fraction, 0);
    EXPECT_FALSE(trip.claimEnabled);
    EXPECT_EQ(trip.party.size(), 1);
    // Bulbasaur is grass and poison, while the coast wants electric, flying or water, hence no
    // match.
    EXPECT_EQ(trip.bonus, QStringLiteral("0 matching Pokémon · bonus loot"));

    wait(3600);
    trip = trips.trip();
    // 3600 of the coast's 7200 seconds have passed, which is half.
    EXPECT_DOUBLE_EQ(trip.fraction, 0.5);
    EXPECT_EQ(trip.countdown, QStringLiteral("1:00:00"));

    // Half a second before: one second left on the countdown, no claim yet.
    wait(untilReady() - 0.5);
    // The countdown rounds up to whole seconds, so 0.5 s left reads 0:01. It cannot show 0:00
    // while the claim is still closed.
    trip = trips.trip();
    EXPECT_EQ(trip.countdown, QStringLiteral("0:01"));
    EXPECT_FALSE(trip.claimEnabled);
    trips.claim();
    EXPECT_TRUE(store->progress().adventure.expedition); // the rules refuse it too

    // The limit is inclusive: the trip counts as back when the clock equals readyAt, not just
    // after it.
    wait(0.5); // exactly the return time
    trip = trips.trip();
    EXPECT_TRUE(trip.back);
    EXPECT_EQ(trip.status, QStringLiteral("Your team is back!"));
    EXPECT_TRUE(trip.claimEnabled);
    EXPECT_DOUBLE_EQ(trip.fraction, 1);

    // The reward and the berry count are copied before the claim, because claiming removes the
    // expedition that holds the reward.
    const PokemonTripReward reward = store->progress().adventure.expedition->reward;
    const qint64 berries = store->progress().adventure.berries;
    trips.claim();
    const PokemonProgress& p = store->progress();
    EXPECT_FALSE(p.adventure.expedition);
    EXPECT_EQ(p.adventure.berries, berries + reward.berries);
    EXPECT_EQ(p.adventure.tripsCompleted, 1);
    // Claiming also leaves a fork in the record, which the chooser then offers.
    ASSERT_TRUE(p.expansion.tripEvent);
    // With no trip under way the model returns a default-built info, so the view sees an empty
    // trip and not the last one.
    EXPECT_TRUE(trips.trip() == PokemonJourneyTripInfo{});
    EXPECT_FALSE(trips.planning().running);
    EXPECT_TRUE(store->adventureNoticeText().startsWith(QStringLiteral("Received ")));
    // The claim reached the save file; the party and destination stay for the next trip.
    EXPECT_FALSE(saved().adventure.expedition);
    EXPECT_EQ(journey.party(), (QList<PokemonIdentity>{kBulbasaur, kSquirtle}));
    EXPECT_EQ(journey.destination(), PokemonBiome::mountain);
}

TEST_F(JourneyTrips, LongWaitsCountInHoursMinutesAndSeconds) {
    PokemonExpedition trip;
    // The start value is arbitrary. Only the distance to readyAt, 10800 seconds later, matters to
    // the countdown.
    trip.startedAt = PokemonDate(1000);
    trip.readyAt = PokemonDate(1000 + 3 * 3600);
    // Time left is rounded up: at 7199.5 s into the trip 3600.5 s remain, shown as 3601 s or
    // 1:00:01. The hours disappear below one hour, so 3599 s reads 59:59, and a time past the
    // return stays at 0:00.
    const struct {
        double at;
        const char* text;
    } rows[] = {{1000, "3:00:00"},
                {1000.2, "3:00:00"},
                {1000 + 7199.5, "1:00:01"},
                {1000 + 7201, "59:59"},
                {1000 + 3 * 3600 - 61, "1:01"},
                {1000 + 3 * 3600, "0:00"},
                {1000 + 4 * 3600, "0:00"}};
    for (const auto& row : rows)
        EXPECT_EQ(PokemonTrips::countdown(trip, PokemonDate(row.at)), QString::fromUtf8(row.text))
            << row.at;
}

TEST_F(JourneyTrips, AFullEggBagHoldsOnlyARewardThatBringsAnEgg) {
    // Only the pair of an egg in the reward and six in the bag blocks the claim. Five eggs leave
    // one slot free, and a reward without an egg does not care how full the bag is.
    const struct {
        bool rewardEgg;
        int eggs;
        bool claimable;
    } rows[] = {{true, 6, false}, {true, 5, true}, {false, 6, true}, {true, 0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "egg " << row.rewardEgg << ", bag " << row.eggs);
        // Every row starts from a new record. The old store is destroyed before its file is
        // removed, so that it cannot write the file again, and the journey is then handed the new
        // store before it is used.
        store.reset();
        QFile::remove(file);
        store = makeStore();
        journey.setStore(store.get());
        PokemonJourneyTripsModel trips;
        trips.setJourney(&journey);
        startTrip(PokemonBiome::forest, row.rewardEgg, row.eggs);
        // The note says so while the trip is still under way.
        const bool full = row.rewardEgg && row.eggs == 6;
        // The warning must show from the start of the trip, while there is still time to hatch an
        // egg, and not only at the return.
        EXPECT_EQ(trips.trip().eggsFull, full);
        EXPECT_EQ(trips.trip().note,
                  full ? QStringLiteral("All 6 egg slots are full. Hatch an egg before claiming; "
                                        "your rewards are kept.")
                       : L(QStringLiteral("pokemon.journey.tripHint")));
        wait(untilReady());
        EXPECT_EQ(trips.trip().claimEnabled, row.claimable);
        // The claim is tried even where the button would be disabled. In the blocked row the
        // expedition has to remain, which is what keeps the reward for later.
        trips.claim();
        EXPECT_EQ(!store->progress().adventure.expedition, row.claimable);
    }
}

// Follows a fork from none at all, through refused choices, to each of the two routes. The chooser
// works on the store directly and needs no journey model.
TEST_F(JourneyTrips, ChooserOffersTheRoutesAndSavesTheChoice) {
    PokemonTripChoiceModel chooser;
    chooser.setStore(store.get());
    EXPECT_TRUE(chooser.choice() == PokemonTripChoiceInfo{});

    placeEvent(false);
    PokemonTripChoiceInfo c = chooser.choice();
    EXPECT_EQ(c.title, QStringLiteral("A discovery in Cave"));
    EXPECT_FALSE(c.canExplore);
    EXPECT_EQ(c.warning,
              QStringLiteral("Exploring requires a member matching the region’s types."));
    // Every interface language reads its own table.
    const struct {
        AppLang lang;
        const char* safe;
        const char* explore;
    } table[] = {
        {AppLang::vi, "An toàn · 2 quả mọng", "Khám phá · 2 Great + 3 kẹo"},
        {AppLang::de, "Sicher · 2 Beeren", "Erkunden · 2 Great + 3 Bonbons"},
        {AppLang::ja, "安全 · きのみ 2", "探検 · 2 Great + アメ 3"},
    };
    // The choice is read again after each switch, as the texts are made in the language current at
    // that moment. The copy in c keeps its English texts and its id.
    for (const auto& row : table) {
        SCOPED_TRACE(int(row.lang));
        setCurrentAppLang(row.lang);
        EXPECT_EQ(chooser.choice().safe, QString::fromUtf8(row.safe));
        EXPECT_EQ(chooser.choice().explore, QString::fromUtf8(row.explore));
    }
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(chooser.choice().title, QStringLiteral("Dấu vết tại Hang bí ẩn"));
    setCurrentAppLang(AppLang::en);

    const QString id = c.id;
    // The three refusals come before the accepted choice because a successful one uses up the
    // fork. Each has a single cause: no matching team, a foreign id, or a disabled store.
    EXPECT_FALSE(chooser.choose(id, true)); // exploring needs a matching team
    EXPECT_FALSE(chooser.choose(QUuid::createUuid().toString(), false)); // another fork
    store->setEnabled(false);
    EXPECT_FALSE(chooser.choose(id, false));
    // The store must be enabled again here, or the valid choice below would be refused as well.
    store->setEnabled(true);
    EXPECT_TRUE(store->progress().expansion.tripEvent);

    const qint64 berries = store->progress().adventure.berries;
    EXPECT_TRUE(chooser.choose(id, false));
    EXPECT_FALSE(store->progress().expansion.tripEvent);
    // The safe route pays the 2 berries its button text promises.
    EXPECT_EQ(store->progress().adventure.berries, berries + 2);
    EXPECT_TRUE(chooser.choice() == PokemonTripChoiceInfo{});
    const PokemonProgress back = saved();
    EXPECT_FALSE(back.expansion.tripEvent);
    EXPECT_EQ(back.adventure.berries, berries + 2);

    placeEvent(true);
    // This is a new fork with a new id, so the choice is read again. The id kept from the first
    // fork would be refused.
    c = chooser.choice();
    EXPECT_TRUE(c.warning.isEmpty());
    const qint64 great = store->progress().quantity(PokemonBall::great);
    // Candy is stored per species under the number as text, so "1" is Bulbasaur's. The explore
    // route pays the 2 Great balls and 3 candies of its button text.
    const qint64 candy = store->progress().adventure.candy.value(QStringLiteral("1"));
    EXPECT_TRUE(chooser.choose(c.id, true));
    EXPECT_EQ(store->progress().quantity(PokemonBall::great), great + 2);
    EXPECT_EQ(store->progress().adventure.candy.value(QStringLiteral("1")), candy + 3);
}

TEST_F(JourneyTrips, PickerMarksSelectionAndTypeMatchesOnTheTripsPageOnly) {
    // Gastly is recorded first but must not lead the list, since the species number sorts before
    // the catch order. The shiny Bulbasaur is recorded ahead of the normal one, so only the catch
    // order can put it first.
    own({kGastly, kShinyBulbasaur, kBulbasaur, kSquirtle});
    PokemonJourneyPickerModel picker;
    picker.setJourney(&journey);
    journey.setDestination(PokemonBiome::cave);
    journey.setParty({kBulbasaur});
    // Reads the picker anew on each call and indexes the cells by key, so the checks below do not
    // depend on their order. Two cells with the same key would merge and fail the size check.
    const auto cells = [&] {
        QMap<QString, PokemonJourneyPickerCell> byKey;
        for (const PokemonJourneyPickerCell& cell : picker.picker().cells)
            byKey.insert(cell.pokemon.key, cell);
        return byKey;
    };
    auto c = cells();
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(picker.picker().cells.first().pokemon.key,
              QStringLiteral("1-shiny")); // by number, the earlier catch first
    EXPECT_EQ(c["1-shiny"].name, QStringLiteral("✦ Bulbasaur"));
    EXPECT_TRUE(c["1"].selected);
    EXPECT_FALSE(c["1-shiny"].selected);
    EXPECT_TRUE(c["92"].typeMatch); // ghost
    EXPECT_TRUE(c["1"].typeMatch);  // poison
    EXPECT_FALSE(c["7"].typeMatch); // water
    EXPECT_EQ(picker.picker().color, PokemonBiomes::color(PokemonBiome::cave));

    journey.setDestination(PokemonBiome::coast);
    c = cells();
    EXPECT_FALSE(c["92"].typeMatch);
    EXPECT_TRUE(c["7"].typeMatch);

    // The party and destination are still set, so the marks must vanish because of the page alone.
    navigation.setJourneyPage(PokemonJourneyPage::buddy);
    for (const PokemonJourneyPickerCell& cell : cells()) {
        EXPECT_FALSE(cell.selected);
        EXPECT_FALSE(cell.typeMatch);
    }

    journey.setSearch(QStringLiteral("zzz"));
    EXPECT_TRUE(picker.picker().empty);
    EXPECT_EQ(picker.picker().hint,
              QStringLiteral("No matching Pokémon yet. Catch more on your screen."));
    journey.setSearch(QString());
    EXPECT_FALSE(picker.picker().empty);
}

// Walks the visual tree: a Repeater's delegates are child items, not child objects.
QQuickItem* child(QObject* root, const QString& name) {
    // The cast gives null for a null root as well as for an object that is not an item, so a
    // failed lookup ends as null.
    auto* item = qobject_cast<QQuickItem*>(root);
    if (!item)
        return nullptr;
    // Depth first: a child's name is compared before its own children are searched, and the first
    // match wins. The root's own name is never compared.
    for (QQuickItem* c : item->childItems()) {
        if (c->objectName() == name)
            return c;
        if (QQuickItem* found = child(c, name))
            return found;
    }
    return nullptr;
}

// Runs the real view with the store and navigation passed in as properties. The signals are
// invoked directly instead of through mouse events, so whether an item is visible or enabled has
// to be checked separately.
TEST_F(JourneyTrips, TripsPageInsideTheJourneyScreen) {
    own({kBulbasaur, kSquirtle});
    QmlLoadTest qml;
    QObject* view = qml.create(
        QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Journey/PokemonJourneyView.qml")),
        {{"store", QVariant::fromValue<QObject*>(store.get())},
         {"navigation", QVariant::fromValue<QObject*>(&navigation)},
         {"width", 420},
         {"height", 600}});
    ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
    // The screen has its own journey model, and the fixture's is not passed to it. Choices must be
    // read from this one, and it is this one that has to be ticked.
    auto* screen = view->property("journey").value<PokemonJourneyModel*>();
    ASSERT_TRUE(screen);

    // Planning: a tap on a destination and on a picker cell changes the screen's state.
    QQuickItem* cave = child(view, QStringLiteral("destination3"));
    ASSERT_TRUE(cave);
    EXPECT_TRUE(cave->isVisible());
    QMetaObject::invokeMethod(cave, "clicked");
    EXPECT_EQ(screen->destination(), PokemonBiome::cave);
    QQuickItem* cell = child(view, QStringLiteral("pickerCell7"));
    ASSERT_TRUE(cell);
    QMetaObject::invokeMethod(cell, "clicked");
    EXPECT_EQ(screen->party(), QList<PokemonIdentity>{kSquirtle});

    // Running: the claim button waits for the return, then claims, and the chooser shows.
    store->startTrip(screen->party(), screen->destination());
    ASSERT_TRUE(store->progress().adventure.expedition);
    EXPECT_FALSE(child(view, QStringLiteral("destination3"))->isVisible());
    QQuickItem* claim = child(view, QStringLiteral("tripClaim"));
    ASSERT_TRUE(claim);
    EXPECT_TRUE(claim->isVisible());
    EXPECT_FALSE(claim->isEnabled());
    // The fixture's wait() would tick its own journey model and not the screen's, so the clock is
    // moved and the screen ticked by hand. Two hours is the length of a cave trip.
    clock.advance(std::chrono::hours(2));
    screen->tick();
    EXPECT_TRUE(claim->isEnabled());
    EXPECT_EQ(child(view, QStringLiteral("tripStatus"))->property("text").toString(),
              QStringLiteral("Your team is back!"));
    QMetaObject::invokeMethod(claim, "clicked");
    EXPECT_FALSE(store->progress().adventure.expedition);
    // The planning grid returns as soon as the trip is claimed, even though the fork is still
    // waiting for an answer.
    EXPECT_TRUE(child(view, QStringLiteral("destination3"))->isVisible());
    QQuickItem* safe = child(view, QStringLiteral("tripChoiceSafe"));
    ASSERT_TRUE(safe);
    EXPECT_TRUE(safe->isVisible());
    QMetaObject::invokeMethod(safe, "clicked");
    EXPECT_FALSE(store->progress().expansion.tripEvent);
    EXPECT_FALSE(safe->isVisible());
    // Checked last so that it covers warnings from the clicks and the page changes as well as
    // those from loading.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

} // namespace
