/*
 * Checks the validation of a progress record, first rule by rule and then through play. One
 * hand-built sound record is copied for each table row, given the change the row names, and passed
 * both to the check of its part and to the whole validation. Two further tests build records with
 * the collection rules and with saves cut down to the keys of older formats. The soak then applies
 * randomly drawn rules to a seeded game. After a step it demands either an untouched record, if
 * the rule refused, or one that validates and comes back equal from encoding and decoding.
 */
#include "PokemonKit/PokemonEncounter.h"
#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonValidation.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestRandom.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <functional>
#include <limits>

using namespace nimbrel;
using namespace nimbrel::pokemonjson;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A fixed moment from which the sound record's times are offset, so no row depends on the running
// clock.
const PokemonDate T(800'000'000.0);

using Change = std::function<void(PokemonProgress&)>;

// One table row. The text becomes the trace that names the row in a failure, the change is applied
// to a private copy of the sound record, and the flag is the verdict expected from the part's
// check and from the whole validation alike.
struct Case {
    const char* what;
    Change change;
    bool valid;
};

// Fills in the terrain that tasks of other kinds carry. A terrain task needs a terrain of its own
// and is therefore written out in full where the sound record uses one.
PokemonGoalTask task(PokemonGoalKind kind, qint64 target, qint64 progress, bool claimed = false) {
    return PokemonGoalTask{kind, PokemonTerrain::all, target, progress, claimed};
}

// A record that uses every part of the save and agrees with itself and the fixture
// catalogues: 15 wild catches and 2 escapes, a copy evolved from species 1 and a gift
// received (2 bonus copies), one great-ball exchange, a trip under way and a fork waiting, a
// buddy with hearts, a claimed starters album and a completed legend trail.
PokemonProgress soundRecord(UuidSource& uuids) {
    // The parts built below lean on each other, so a new value here may need a partner elsewhere:
    // a claimed album needs its catches, a completed trail its legend, a decoration its hearts.
    // Change one without the other and the rows expected to pass start to fail.
    PokemonProgress p(uuids);
    // The copies add up to 4 + 3 + 1 + 2 + 2 + 1 + 1 + 1 = 15. Species 1 has to stay first,
    // because rows further down reach it as caught[0] and rely on its count of 4.
    for (const auto& [pokemon, copies] :
         QList<std::pair<PokemonIdentity, qint64>>{{{1, false}, 4},
                                                   {{7, false}, 3},
                                                   {{7, true}, 1},
                                                   {{25, false}, 2},
                                                   {{133, false}, 2},
                                                   {{144, false}, 1},
                                                   {{4, false}, 1},
                                                   {{3, false}, 1}})
        test::addCatches(p, pokemon, copies, T);
    // An escape is an attempt too: 17 attempts less 2 escapes leave the 15 wild copies. One row
    // below relies on that 15 by number.
    p.attempts += 2;
    p.escaped = 2;
    // Bonus copies: an evolution of species 1 into 2, and a received gift of species 16.
    p.caught.append(PokemonCatch{{2, false}, 1, T, T});
    // The spent copy is noted under the species it came from, not under the one it became. The
    // count of species 1 stays at 4, as caught.
    p.adventure.evolvedCopies = {{QStringLiteral("1"), 1}};
    p.caught.append(PokemonCatch{{16, false}, 1, T, T});
    // The sender's code comes first and the recipient's second, so a received gift ends with the
    // player's own code and the sent gift below begins with it.
    p.gifts.received.append(PokemonGift(QStringLiteral("PK-AAAA-BBBB-CCCC-DDDD"),
                                        p.gifts.playerCode, {16, false}, T, uuids));
    // Covers the copies of species 2 and 16. The counts now total 17, which is 15 from the wild
    // plus these 2; with any other number here the sum would not come out.
    p.adventure.bonusObtained = 2;
    // Giving away one of the two copies of species 25 still leaves one in the collection.
    p.gifts.sent.append(PokemonGift(p.gifts.playerCode, QStringLiteral("PK-1234-5678-9ABC-DEF0"),
                                    {25, false}, T, uuids));

    // One great-ball batch paid with a copy of 133; two more great balls granted by a reward.
    p.exchangedDuplicates = {{QStringLiteral("133"), 1}};
    // One traded copy buys 2 great balls and the reward ledger below accounts for 2 more, hence 4.
    // A fifth ball would have no source, which is what the row with an odd number relies on.
    p.ballInventory = {{QStringLiteral("great"), 4}};
    p.adventure.rewardBalls = {{QStringLiteral("great"), 2}};
    p.selectedBall = PokemonBall::great;

    p.companions = {{7, false}, {1, false}};
    p.megaStones = {QStringLiteral("thornite")};
    // The key names a caught variant and the value a collected stone. Both are needed, and the
    // stone must belong to that species: the fixture ties thornite to species 3.
    p.activeMega = {{QStringLiteral("3"), QStringLiteral("thornite")}};

    PokemonAdventure& a = p.adventure;
    a.initialized = true;
    a.biome = PokemonBiome::coast;
    a.biomeChangesAt = T.addingSeconds(43'200);
    // The fork set further down is accepted only once a trip has been completed, so this can't be
    // 0.
    a.tripsCompleted = 1;
    a.visited = {PokemonBiome::forest};
    a.eggs = {PokemonEgg({10, false}, 5, uuids), PokemonEgg({16, false}, 10, uuids)};
    a.eggs[1].caughtCount = 3;
    // Must be the id of an egg that is held; an id from elsewhere is refused.
    a.incubating = a.eggs[0].id;
    a.candy = {{QStringLiteral("1"), 12}, {QStringLiteral("7"), 9}};
    a.berries = 5;
    a.evolutionStones = 1;
    a.buddy = PokemonIdentity{7, false};
    a.nicknames = {{QStringLiteral("7"), QStringLiteral("Puddles")}};
    // Two other parts rest on these 6 hearts: the flowers decoration and the claimed buddy
    // milestone of 5. Going below 5 breaks both.
    a.hearts = {{QStringLiteral("7"), 6}};
    a.lastFed = {{QStringLiteral("7"), T}};
    a.lastPlayed = {{QStringLiteral("7"), T.addingSeconds(-60)}};
    a.buddyGiftAt = T.addingSeconds(14'400);
    a.focusReceipts = {uuids.next()};
    a.focusSessions = 1;
    // The first card is filled and then claimed, while the second stands at its target of 3
    // unclaimed, so the sound record covers both states of a finished card.
    a.research[0].progress = 5;
    a.research[0].claimed = true;
    a.researchTypes = {QStringLiteral("grass"), QStringLiteral("poison"), QStringLiteral("water")};
    a.research[1].progress = 3;
    a.stamps = 1;
    a.specialEncounter = PokemonIdentity{144, false};
    PokemonExpedition trip;
    trip.id = uuids.next();
    trip.biome = PokemonBiome::coast;
    // Both members are caught variants, and the second is the shiny of species 7, which was added
    // as a variant of its own.
    trip.party = {{25, false}, {7, true}};
    trip.startedAt = T;
    // The length of a trip depends on its biome: the coast takes 7,200 seconds, or two hours, and
    // a row that shortens this to one hour is refused.
    trip.readyAt = T.addingSeconds(7'200);
    // The promised egg takes a new id, since it may not share one with an egg already held.
    trip.reward = PokemonTripReward{3, 1, 4, 25, 12, 0, PokemonEgg({4, false}, 5, uuids)};
    // Can't exceed the size of the party, which is 2 here, so this is the highest count that
    // passes.
    trip.matchingCount = 2;
    a.expedition = trip;

    PokemonExpansion& x = p.expansion;
    x.target = 25;
    x.albums = {PokemonAlbum::starters};
    // Completing a trail requires a catch of its legend. Species 144 was caught once above; 145
    // was not, so its trail can only be open.
    x.trails = {{QStringLiteral("144"), PokemonLegendTrail{3, 1, true}},
                {QStringLiteral("145"), PokemonLegendTrail{1, 0, false}}};
    x.lure = PokemonEncounterBoost{PokemonBiome::coast, 4};
    x.outbreak = PokemonEncounterBoost{PokemonBiome::cave, 10};
    x.outbreakAvailableAt = T.addingSeconds(43'200);
    // The family has to be a species of the catalogue, and the fork needs the completed trip
    // counted above.
    x.tripEvent = PokemonTripEvent{uuids.next(), PokemonBiome::forest, 1, true};
    // Open because the starters album is claimed; clearing the albums makes this background
    // invalid.
    x.background = PokemonBiome::coast;
    x.decoration = PokemonDecoration::flowers;
    x.badges = {PokemonGym::rock};
    PokemonGymResult result;
    result.id = uuids.next();
    result.gym = PokemonGym::rock;
    // A gym party has exactly three members, which must be caught and of different species.
    result.party = {{25, false}, {7, true}, {133, false}};
    result.won = true;
    // Claims that this battle earned the badge, which holds only for a won battle at a gym whose
    // badge is in the set above.
    result.firstBadge = true;
    // The second turn sits at the low end of both ranges: 5 damage, where 4 is refused, and no hit
    // points left.
    result.turns = {{25, 74, true, 40, 60}, {74, 25, false, 5, 0}};
    x.gymResult = result;

    PokemonGoals& g = p.goals;
    g.trackedAlbum = PokemonAlbum::cave;
    // The album and the remaining count go together: an album needs a count from 1 to 10, and
    // without an album the count must be 0.
    g.lureAlbum = PokemonAlbum::cave;
    g.lureRemaining = 4;
    // Three tasks are the most allowed. They show three states: begun at 1 of 3, claimed at 3 of 3
    // and untouched at 0 of 1.
    g.tasks = {
        PokemonGoalTask{PokemonGoalKind::terrain, PokemonTerrain::water, 3, 1, false},
        task(PokemonGoalKind::catches, 3, 3, true),
        task(PokemonGoalKind::hatch, 1, 0),
    };
    // A kind that has run out may stay in the map with a count of 0; only negative counts and
    // unknown kinds are refused.
    g.berries = {{QStringLiteral("razz"), 1}, {QStringLiteral("pinap"), 0}};
    // Milestone 5 may be claimed because species 7 has 6 hearts.
    g.buddyRewards = {{QStringLiteral("7"), {5}}};
    PokemonDailySummary day;
    day.day = QStringLiteral("2025-03-05");
    day.catches = 3;
    day.shiny = 1;
    day.newSpecies = {7};
    // The counts per species must add up to the day's catches, here 2 + 1 = 3, and a new species
    // must be among them, as 7 is.
    day.species = {{7, 2}, {1, 1}};
    day.albums = {PokemonAlbum::starters};
    g.summaries = {day};
    return p;
}

// Holds what the tables share. The sound record and the two catalogue summaries are built anew for
// each test and are const, so a row can only work on a copy.
struct Validation : testing::Test {
    // Declared ahead of the sound record, whose initialiser already draws ids from it.
    test::SequentialUuidSource uuids;
    const std::set<qint64> species = validSpeciesIDs(test::speciesFixture());
    const QMap<QString, qint64> stones = validMegaStoneIDs(test::megaFixture());
    const PokemonProgress sound = soundRecord(uuids);

    bool passes(const PokemonProgress& p) const {
        try {
            // Validation either throws or hands back a record. Comparing the result with the input
            // makes sure that a pass did not quietly repair or drop something.
            return p.validated(species, stones) == p;
        } catch (const PokemonProgressError& error) {
            // A refusal has to be reported as an invalid backup. An exception of another type is
            // not caught here and fails the test.
            EXPECT_EQ(error, PokemonProgressError(PokemonProgressError::invalidBackup));
            return false;
        }
    }

    // Applies each change to the sound record and compares `check` with the expectation.
    void runTable(const QList<Case>& cases,
                  const std::function<bool(const PokemonProgress&)>& check) const {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A new copy per row keeps changes from piling up from one row to the next.
            PokemonProgress p = sound;
            c.change(p);
            // This first comparison asks the part's own check, so a rule enforced only somewhere
            // else in the validation shows up as a failing row.
            EXPECT_EQ(check(p), c.valid);
            // The check itself never fails a sound part: every failure must come from the
            // change under test.
            EXPECT_EQ(passes(p), c.valid);
        }
    }
};

TEST_F(Validation, SoundRecordAndNewRecordPass) {
    // Runs the helper shared with the other tests as well as the fixture's own check, so the sound
    // record satisfies both before the tables build on it.
    EXPECT_TRUE(test::passesValidation(sound));
    EXPECT_TRUE(passes(PokemonProgress(uuids)));
    // A new record passes whatever the catalogue, even an empty one.
    EXPECT_NO_THROW(PokemonProgress(uuids).validated({}, {}));
    const PokemonProgress fresh(uuids);
    EXPECT_TRUE(fresh.validExpansion({}));
    EXPECT_TRUE(fresh.validAdventure({}));
    EXPECT_TRUE(fresh.validGoals({}));
    EXPECT_TRUE(fresh.validGifts({}));
}

TEST_F(Validation, CatalogueSummaries) {
    EXPECT_EQ(species.size(), 31u);
    EXPECT_TRUE(species.contains(147));
    EXPECT_EQ(stones, (QMap<QString, qint64>{{QStringLiteral("thornite"), 3},
                                             {QStringLiteral("wyrmite"), 147}}));
    // The same stone id appears twice with different species. The first entry wins, so thornite
    // still maps to 3 and not to 99; inserting into the map blindly would let the later one
    // overwrite it.
    PokemonMegaCatalog twice = test::megaFixture();
    twice.append(twice.front());
    twice.back().speciesID = 99;
    EXPECT_EQ(validMegaStoneIDs(twice).value(QStringLiteral("thornite")), 3);
    EXPECT_EQ(pokemonTypeNames().size(), 18);
    // Type names match exactly and in lower case, so the capitalised spelling is as unknown as a
    // word that is no type at all.
    EXPECT_TRUE(isPokemonTypeName(u"fairy"));
    EXPECT_FALSE(isPokemonTypeName(u"Fairy"));
    EXPECT_FALSE(isPokemonTypeName(u"sound"));
}

TEST_F(Validation, WholeRecord) {
    const QList<Case> cases{
        {"version 9", [](PokemonProgress& p) { p.version = 9; }, false},
        {"attempts above a billion",
         [](PokemonProgress& p) {
             // The escapes follow the attempts and leave 15 wild copies, so the sums still agree
             // and only the limit of a billion is broken.
             p.attempts = 1'000'000'001;
             p.escaped = p.attempts - 15;
         },
         false},
        {"escaped above attempts", [](PokemonProgress& p) { p.escaped = p.attempts + 1; }, false},
        {"negative escaped", [](PokemonProgress& p) { p.escaped = -1; }, false},
        {"every attempt escaped, every copy a bonus",
         [](PokemonProgress& p) {
             // Has to run before the next line overwrites the escapes. The bonus grows by 17 - 2 =
             // 15 to 17, then all 17 attempts count as escaped, and 0 wild plus 17 bonus copies
             // still match the counts.
             p.adventure.bonusObtained += p.attempts - p.escaped;
             p.escaped = p.attempts;
         },
         true},
        {"two normal records of one species",
         [](PokemonProgress& p) {
             // Species 4 already has a normal record. The extra attempt keeps the totals equal,
             // which leaves the duplicate variant as the only thing to refuse.
             p.caught.append(PokemonCatch{{4, false}, 1, T, T});
             p.attempts += 1;
         },
         false},
        {"a species the catalogue lacks",
         [](PokemonProgress& p) {
             // The attempt is raised with the copy, so the totals agree and the unknown species
             // alone decides.
             p.caught.append(PokemonCatch{{999, false}, 1, T, T});
             p.attempts += 1;
         },
         false},
        {"a count of 0",
         [](PokemonProgress& p) {
             // A count of 0 does not change the sum, so the attempts stay as they are and the
             // empty entry itself is what gets refused.
             p.caught.append(PokemonCatch{{10, false}, 0, T, T});
         },
         false},
        {"latest catch one second before the first",
         [](PokemonProgress& p) { p.caught[0].latestCaught = T.addingSeconds(-1); }, false},
        {"latest catch equal to the first",
         [](PokemonProgress& p) { p.caught[0].latestCaught = T; }, true},
        {"counts one above the copies accounted for",
         [](PokemonProgress& p) { p.caught[0].count += 1; }, false},
        {"counts one below", [](PokemonProgress& p) { p.attempts += 1; }, false},
        {"an odd number of great balls",
         [](PokemonProgress& p) { p.ballInventory[QStringLiteral("great")] += 1; }, false},
        {"seven companions",
         [](PokemonProgress& p) {
             // All seven are caught variants and none repeats, so only the limit of six is
             // exceeded.
             p.companions = {{1, false},   {7, false},   {7, true}, {25, false},
                             {133, false}, {144, false}, {4, false}};
         },
         false},
        {"six companions",
         [](PokemonProgress& p) {
             p.companions = {{1, false},  {7, false},   {7, true},
                             {25, false}, {133, false}, {144, false}};
         },
         true},
        {"a companion twice",
         [](PokemonProgress& p) {
             // The normal variant of species 7 is already the first companion of the sound record.
             p.companions.append({7, false});
         },
         false},
        {"a companion never caught",
         [](PokemonProgress& p) {
             // Species 1 was caught in its normal form only. A shiny is a separate variant, so
             // owning the other one does not help.
             p.companions.append({1, true});
         },
         false},
        {"a stone the catalogue lacks",
         [](PokemonProgress& p) { p.megaStones.insert(QStringLiteral("moonite")); }, false},
        {"a second known stone",
         [](PokemonProgress& p) { p.megaStones.insert(QStringLiteral("wyrmite")); }, true},
        {"an active stone of another species",
         [](PokemonProgress& p) {
             // The stone is collected first, so that the refusal comes from its species: wyrmite
             // belongs to 147, while the key names species 3.
             p.megaStones.insert(QStringLiteral("wyrmite"));
             p.activeMega.insert(QStringLiteral("3"), QStringLiteral("wyrmite"));
         },
         false},
        {"an active stone not collected", [](PokemonProgress& p) { p.megaStones.clear(); }, false},
        {"an active stone for a variant never caught",
         [](PokemonProgress& p) {
             // The stone is collected and fits species 3; what is missing is a catch of the shiny
             // variant.
             p.activeMega.insert(QStringLiteral("3-shiny"), QStringLiteral("thornite"));
         },
         false},
        {"broken gift ledger", [](PokemonProgress& p) { p.gifts.playerCode = QStringLiteral("x"); },
         false},
        {"broken goals", [](PokemonProgress& p) { p.goals.lureRemaining = 0; }, false},
        {"broken expansion", [](PokemonProgress& p) { p.expansion.target = 999; }, false},
        {"broken adventure", [](PokemonProgress& p) { p.adventure.researchRound = 0; }, false},
    };
    // These rules belong to no single part, so the whole validation stands in for the part's check
    // and runs twice per row.
    runTable(cases, [&](const PokemonProgress& p) { return passes(p); });
}

TEST_F(Validation, AdventureCountersStayWithinABillion) {
    using Field = qint64 PokemonAdventure::*;
    const Field fields[] = {&PokemonAdventure::tripsCompleted, &PokemonAdventure::hatched,
                            &PokemonAdventure::berries,        &PokemonAdventure::evolutionStones,
                            &PokemonAdventure::focusSessions,  &PokemonAdventure::stamps,
                            &PokemonAdventure::bonusObtained};
    for (Field field : fields) {
        // Probes both ends of the range from either side: -1 fails, 0 passes, a billion passes and
        // one more fails.
        for (const auto& [value, valid] :
             {std::pair{qint64(-1), false}, std::pair{qint64(0), true},
              std::pair{qint64(1'000'000'000), true}, std::pair{qint64(1'000'000'001), false}}) {
            SCOPED_TRACE(value);
            PokemonProgress p = sound;
            p.adventure.*field = value;
            // Only the adventure check is asked, because some accepted values clash with other
            // parts: 0 completed trips contradict the waiting fork, and a changed bonus count no
            // longer matches the copies held.
            EXPECT_EQ(p.validAdventure(species), valid);
        }
    }
    // Rounds are numbered from 1, so unlike the counters above 0 is already out of range here.
    for (const auto& [round, valid] :
         {std::pair{qint64(0), false}, std::pair{qint64(1), true},
          std::pair{qint64(1'000'000'000), true}, std::pair{qint64(1'000'000'001), false}}) {
        PokemonProgress p = sound;
        p.adventure.researchRound = round;
        EXPECT_EQ(p.validAdventure(species), valid) << round;
    }
}

TEST_F(Validation, Adventure) {
    // Draws a new id on each call, so eggs added in a loop never collide and a row tests only the
    // property it names.
    const auto egg = [this](qint64 speciesID, qint64 required, qint64 count = 0) {
        PokemonEgg e({speciesID, false}, required, uuids);
        e.caughtCount = count;
        return e;
    };
    // Each emoji joins three people with two joiners, so 24 of them make 120 code points but only
    // 24 visible characters. The nickname limit counts what the player sees, which is why this
    // must pass.
    const QString emoji24 = QString::fromUtf8("👩‍👩‍👧").repeated(24);
    // Species 1 was caught 4 times and one copy evolved; catch one fewer and give one away
    // for great balls.
    const Change threeCopiesOfSpecies1 = [](PokemonProgress& p) {
        // The attempts drop along with the count: 16 attempts less 2 escapes give 14 wild copies,
        // and with the 2 bonus copies that is 16, the new total of the counts. The 2 extra balls
        // are what the exchanged copy paid for.
        p.caught[0].count = 3;
        p.attempts -= 1;
        p.exchangedDuplicates.insert(QStringLiteral("1"), 1);
        p.ballInventory[QStringLiteral("great")] += 2;
    };
    const QList<Case> cases{
        {"change time not finite",
         [](PokemonProgress& p) { p.adventure.biomeChangesAt = PokemonDate(kInf); }, false},
        {"six eggs",
         [&](PokemonProgress& p) {
             // Four more on top of the two eggs of the sound record make exactly six, the most
             // that can be held.
             for (int i = 0; i < 4; ++i)
                 p.adventure.eggs.append(egg(10, 5));
         },
         true},
        {"a seventh egg",
         [&](PokemonProgress& p) {
             // Five more make seven, one over the limit, although every egg by itself is valid.
             for (int i = 0; i < 5; ++i)
                 p.adventure.eggs.append(egg(10, 5));
         },
         false},
        {"two eggs with one id",
         [](PokemonProgress& p) { p.adventure.eggs.append(p.adventure.eggs[1]); }, false},
        {"an egg needing 7 catches",
         [&](PokemonProgress& p) { p.adventure.eggs.append(egg(10, 7)); }, false},
        {"an egg counting past its need",
         [&](PokemonProgress& p) { p.adventure.eggs.append(egg(10, 5, 6)); }, false},
        {"a ready egg", [&](PokemonProgress& p) { p.adventure.eggs.append(egg(10, 10, 10)); },
         true},
        {"an egg of a species the catalogue lacks",
         [&](PokemonProgress& p) { p.adventure.eggs.append(egg(999, 5)); }, false},
        {"incubating an egg not held",
         [this](PokemonProgress& p) { p.adventure.incubating = uuids.next(); }, false},
        {"nothing incubating", [](PokemonProgress& p) { p.adventure.incubating.reset(); }, true},
        {"candy key 0 with no species 0",
         [](PokemonProgress& p) { p.adventure.candy.insert(QStringLiteral("0"), 1); }, false},
        {"candy key written with a leading zero",
         [](PokemonProgress& p) { p.adventure.candy.insert(QStringLiteral("07"), 1); }, false},
        {"negative candy",
         [](PokemonProgress& p) { p.adventure.candy.insert(QStringLiteral("7"), -1); }, false},
        {"hearts of a variant never caught",
         [](PokemonProgress& p) { p.adventure.hearts.insert(QStringLiteral("10"), 1); }, false},
        {"hearts above a billion",
         [](PokemonProgress& p) { p.adventure.hearts.insert(QStringLiteral("7"), 1'000'000'001); },
         false},
        {"evolved copies of a variant never caught",
         [](PokemonProgress& p) { p.adventure.evolvedCopies.insert(QStringLiteral("10"), 1); },
         false},
        {"reward balls under poke",
         [](PokemonProgress& p) { p.adventure.rewardBalls.insert(QStringLiteral("poke"), 0); },
         false},
        {"three copies: one exchanged, one evolved", threeCopiesOfSpecies1, true},
        {"three copies: one exchanged, one evolved, one sent",
         [&](PokemonProgress& p) {
             // One exchanged, one evolved and one sent spend all 3 copies. A variant has to keep
             // at least one, so two spent copies pass in the row before and the third does not.
             threeCopiesOfSpecies1(p);
             p.gifts.sent.append(PokemonGift(p.gifts.playerCode,
                                             QStringLiteral("PK-0000-0000-0000-0009"), {1, false},
                                             T, uuids));
         },
         false},
        {"a buddy never caught",
         [](PokemonProgress& p) {
             // Species 10 is in the catalogue, since the sound record holds an egg of it, but it
             // was never caught. The rows that use it below therefore test the catch and not the
             // species.
             p.adventure.buddy = {10, false};
         },
         false},
        {"a nickname of a variant never caught",
         [](PokemonProgress& p) {
             p.adventure.nicknames.insert(QStringLiteral("10"), QStringLiteral("Moth"));
         },
         false},
        {"a nickname of 24 letters",
         [](PokemonProgress& p) {
             // Plain letters take one code point each, so this row and the next set the limit at
             // 24 before the emoji rows show what is being counted.
             p.adventure.nicknames.insert(QStringLiteral("7"), QString(24, u'a'));
         },
         true},
        {"a nickname of 25 letters",
         [](PokemonProgress& p) {
             p.adventure.nicknames.insert(QStringLiteral("7"), QString(25, u'a'));
         },
         false},
        {"a nickname of 24 family emoji (five code points each)",
         [&](PokemonProgress& p) { p.adventure.nicknames.insert(QStringLiteral("7"), emoji24); },
         true},
        {"a nickname of 25 family emoji",
         [&](PokemonProgress& p) {
             p.adventure.nicknames.insert(QStringLiteral("7"),
                                          emoji24 + QString::fromUtf8("👩‍👩‍👧"));
         },
         false},
        {"fed by a variant never caught",
         [](PokemonProgress& p) { p.adventure.lastFed.insert(QStringLiteral("10"), T); }, false},
        {"played at no number",
         [](PokemonProgress& p) {
             // NaN is neither smaller nor larger than any time, so bounds alone could let it
             // through; the check has to ask whether the value is finite.
             p.adventure.lastPlayed.insert(QStringLiteral("7"), PokemonDate(kNaN));
         },
         false},
        {"gift time not finite",
         [](PokemonProgress& p) { p.adventure.buddyGiftAt = PokemonDate(-kInf); }, false},
        {"128 focus receipts",
         [this](PokemonProgress& p) {
             // The list is cleared first, which makes the 128 new receipts the exact total.
             p.adventure.focusReceipts.clear();
             for (int i = 0; i < 128; ++i)
                 p.adventure.focusReceipts.append(uuids.next());
         },
         true},
        {"129 focus receipts",
         [this](PokemonProgress& p) {
             // Here the receipt of the sound record stays in place, so the same loop ends at 1 +
             // 128 = 129.
             for (int i = 0; i < 128; ++i)
                 p.adventure.focusReceipts.append(uuids.next());
         },
         false},
        {"a focus receipt twice",
         [](PokemonProgress& p) {
             // The list is nowhere near its limit, so the repeated id is what gets refused.
             p.adventure.focusReceipts.append(p.adventure.focusReceipts.front());
         },
         false},
        {"four research cards", [](PokemonProgress& p) { p.adventure.research.removeLast(); },
         false},
        {"a focus card",
         [](PokemonProgress& p) {
             // Replaces the last card instead of adding one, so the number of cards stays right
             // and only the kind is refused.
             p.adventure.research[4] = PokemonResearchCard{PokemonResearch::focus, 0, false};
         },
         false},
        {"one kind twice",
         [](PokemonProgress& p) { p.adventure.research[4] = p.adventure.research[3]; }, false},
        {"a claimed card at 2 of 3",
         [](PokemonProgress& p) {
             // The card stands at its target of 3 in the sound record. Lowering it to 2 before
             // marking it claimed gives a claim without the work done.
             p.adventure.research[1].progress = 2;
             p.adventure.research[1].claimed = true;
         },
         false},
        {"a card past its target", [](PokemonProgress& p) { p.adventure.research[2].progress = 2; },
         false},
        {"a type name with a capital",
         [](PokemonProgress& p) { p.adventure.researchTypes.insert(QStringLiteral("Fire")); },
         false},
        {"a special encounter the catalogue lacks",
         [](PokemonProgress& p) {
             p.adventure.specialEncounter = {999, false};
         },
         false},
        {"a coast trip of one hour",
         [](PokemonProgress& p) { p.adventure.expedition->readyAt = T.addingSeconds(3'600); },
         false},
        {"a mountain trip of three hours",
         [](PokemonProgress& p) {
             // Biome and return time change together because the length belongs to the biome:
             // 10,800 seconds are the three hours of a mountain trip and would not suit the coast.
             p.adventure.expedition->biome = PokemonBiome::mountain;
             p.adventure.expedition->readyAt = T.addingSeconds(10'800);
         },
         true},
        {"a trip that started at no time",
         [](PokemonProgress& p) { p.adventure.expedition->startedAt = PokemonDate(kNaN); }, false},
        {"an empty party", [](PokemonProgress& p) { p.adventure.expedition->party.clear(); },
         false},
        {"a party of four",
         [](PokemonProgress& p) {
             // Four different caught variants, so nothing but the size is wrong; three is the most
             // a trip takes.
             p.adventure.expedition->party = {{25, false}, {7, true}, {1, false}, {4, false}};
         },
         false},
        {"a party member twice",
         [](PokemonProgress& p) {
             // The party still has two entries, which keeps the matching count of 2 possible and
             // leaves the repetition as the cause.
             p.adventure.expedition->party = {{25, false}, {25, false}};
         },
         false},
        {"a party member never caught",
         [](PokemonProgress& p) {
             p.adventure.expedition->party = {{25, true}};
         },
         false},
        {"more matches than members",
         [](PokemonProgress& p) { p.adventure.expedition->matchingCount = 3; }, false},
        {"reward of no great ball",
         [](PokemonProgress& p) { p.adventure.expedition->reward.greatBalls = 0; }, false},
        {"reward of 5 great balls",
         [](PokemonProgress& p) { p.adventure.expedition->reward.greatBalls = 5; }, false},
        {"reward of 2 ultra balls",
         [](PokemonProgress& p) { p.adventure.expedition->reward.ultraBalls = 2; }, false},
        {"reward of 1 berry",
         [](PokemonProgress& p) { p.adventure.expedition->reward.berries = 1; }, false},
        {"reward of 16 candy",
         [](PokemonProgress& p) { p.adventure.expedition->reward.candy = 16; }, false},
        {"reward of 2 stones", [](PokemonProgress& p) { p.adventure.expedition->reward.stone = 2; },
         false},
        {"reward candy for a family the catalogue lacks",
         [](PokemonProgress& p) { p.adventure.expedition->reward.candyFamily = 0; }, false},
        {"reward egg with the id of a held egg",
         [](PokemonProgress& p) {
             // Eggs are incubated and hatched by id, so an id has to be unique across the held
             // eggs and the one still promised by the trip.
             p.adventure.expedition->reward.egg->id = p.adventure.eggs[0].id;
         },
         false},
        {"reward egg needing 7 catches",
         [](PokemonProgress& p) { p.adventure.expedition->reward.egg->requiredCatches = 7; },
         false},
        {"no trip", [](PokemonProgress& p) { p.adventure.expedition.reset(); }, true},
    };
    runTable(cases, [&](const PokemonProgress& p) { return p.validAdventure(species); });
}

TEST_F(Validation, Expansion) {
    const auto trails = [](const QList<std::pair<QString, PokemonLegendTrail>>& list) -> Change {
        // The list is captured by value because the returned change runs long after the arguments
        // of this call are gone.
        return [list](PokemonProgress& p) {
            // Adds to the two trails of the sound record, so one entry brings it to three and the
            // row with 146 and +146 to four, since they are separate keys. An existing key is
            // replaced: the row for 145 turns the open trail into a completed one.
            for (const auto& [key, trail] : list)
                p.expansion.trails.insert(key, trail);
        };
    };
    const QList<Case> cases{
        {"target the catalogue lacks", [](PokemonProgress& p) { p.expansion.target = 999; }, false},
        {"lure with 0 left", [](PokemonProgress& p) { p.expansion.lure->remaining = 0; }, false},
        {"lure with 1 left", [](PokemonProgress& p) { p.expansion.lure->remaining = 1; }, true},
        {"lure with 11 left", [](PokemonProgress& p) { p.expansion.lure->remaining = 11; }, false},
        {"outbreak with 0 left", [](PokemonProgress& p) { p.expansion.outbreak->remaining = 0; },
         false},
        {"outbreak with 11 left", [](PokemonProgress& p) { p.expansion.outbreak->remaining = 11; },
         false},
        {"next outbreak at no time",
         [](PokemonProgress& p) { p.expansion.outbreakAvailableAt = PokemonDate(kInf); }, false},
        {"a claimed album with a species never caught",
         [](PokemonProgress& p) { p.expansion.albums.insert(PokemonAlbum::ocean); }, false},
        {"trail under 147", trails({{"147", {}}}), false},
        {"trail under abc", trails({{"abc", {}}}), false},
        {"trail under an empty key", trails({{"", {}}}), false},
        {"trail under a bare sign", trails({{"+", {}}}), false},
        {"trail under a key beyond 64 bits", trails({{QString(60, u'9'), {}}}), false},
        {"trail under a key with a space", trails({{"146 ", {}}}), false},
        {"trail under +146", trails({{"+146", {}}}), true},
        {"four trails", trails({{"146", {}}, {"+146", {}}}), false},
        {"stage 2 with an encounter", trails({{"146", {2, 1, false}}}), false},
        {"stage 2 completed", trails({{"146", {2, 0, true}}}), false},
        {"stage 4", trails({{"146", {4, 0, false}}}), false},
        {"stage 3 with a million encounters", trails({{"146", {3, 1'000'000, false}}}), true},
        {"stage 3 with a million and one", trails({{"146", {3, 1'000'001, false}}}), false},
        {"completed without a catch of the legend", trails({{"145", {3, 1, true}}}), false},
        {"coast without the starters album", [](PokemonProgress& p) { p.expansion.albums.clear(); },
         false},
        {"cave without the forest album",
         [](PokemonProgress& p) { p.expansion.background = PokemonBiome::cave; }, false},
        {"mountain without a badge",
         [](PokemonProgress& p) {
             // The gym result goes as well, since a win without its badge is invalid by itself and
             // would hide whether the background was checked.
             p.expansion.background = PokemonBiome::mountain;
             p.expansion.badges.clear();
             p.expansion.gymResult.reset();
         },
         false},
        {"mountain with a badge",
         [](PokemonProgress& p) { p.expansion.background = PokemonBiome::mountain; }, true},
        {"flowers with 4 hearts",
         [](PokemonProgress& p) { p.adventure.hearts.insert(QStringLiteral("7"), 4); }, false},
        {"stars with a completed trail",
         [](PokemonProgress& p) { p.expansion.decoration = PokemonDecoration::stars; }, true},
        {"stars with no completed trail",
         [](PokemonProgress& p) {
             // The eevee album is not claimed, so the stars depend entirely on the trail whose
             // flag the next line clears. The trail stays valid as an open one at stage 3.
             p.expansion.decoration = PokemonDecoration::stars;
             p.expansion.trails[QStringLiteral("144")].completed = false;
         },
         false},
        {"a fork before any trip", [](PokemonProgress& p) { p.adventure.tripsCompleted = 0; },
         false},
        {"a fork for a family the catalogue lacks",
         [](PokemonProgress& p) { p.expansion.tripEvent->family = 0; }, false},
        {"a gym party of one species twice",
         [](PokemonProgress& p) {
             p.expansion.gymResult->party[1] = {25, true};
         },
         false},
        {"a gym party of two",
         [](PokemonProgress& p) { p.expansion.gymResult->party.removeLast(); }, false},
        {"a gym party member never caught",
         [](PokemonProgress& p) {
             // The three species still differ, so the missing catch of the shiny 133 is the only
             // cause.
             p.expansion.gymResult->party[2] = {133, true};
         },
         false},
        {"a first badge in a lost battle",
         [](PokemonProgress& p) { p.expansion.gymResult->won = false; }, false},
        {"a lost battle",
         [](PokemonProgress& p) {
             // The first-badge mark has to be cleared with the win, as the row before shows. The
             // badge itself may stay, because a lost battle says nothing about earlier wins.
             p.expansion.gymResult->won = false;
             p.expansion.gymResult->firstBadge = false;
         },
         true},
        {"a win at a gym without its badge",
         [](PokemonProgress& p) { p.expansion.gymResult->gym = PokemonGym::water; }, false},
        {"a battle of no turns", [](PokemonProgress& p) { p.expansion.gymResult->turns.clear(); },
         false},
        {"a battle of 120 turns",
         [](PokemonProgress& p) {
             auto& turns = p.expansion.gymResult->turns;
             // The sound record has 2 turns, so 118 copies of the first fill the battle up to
             // exactly 120, the longest one accepted.
             while (turns.size() < 120)
                 turns.append(turns.front());
         },
         true},
        {"a battle of 121 turns",
         [](PokemonProgress& p) {
             auto& turns = p.expansion.gymResult->turns;
             // One copy more than in the row before, with the same valid turn, so only the length
             // can be refused.
             while (turns.size() < 121)
                 turns.append(turns.front());
         },
         false},
        {"damage 4", [](PokemonProgress& p) { p.expansion.gymResult->turns[0].damage = 4; }, false},
        {"damage 301", [](PokemonProgress& p) { p.expansion.gymResult->turns[0].damage = 301; },
         false},
        {"hit points 315", [](PokemonProgress& p) { p.expansion.gymResult->turns[0].hpLeft = 315; },
         true},
        {"hit points 316", [](PokemonProgress& p) { p.expansion.gymResult->turns[0].hpLeft = 316; },
         false},
        {"an attacker the catalogue lacks",
         [](PokemonProgress& p) { p.expansion.gymResult->turns[1].attacker = 999; }, false},
    };
    runTable(cases, [&](const PokemonProgress& p) { return p.validExpansion(species); });

    // A new record passes with an empty catalogue, so pinning a target is enough to show that the
    // species set is really consulted.
    PokemonProgress p(uuids);
    p.expansion.target = 25;
    EXPECT_FALSE(p.validExpansion({}));
}

TEST_F(Validation, Goals) {
    // The return type has to be spelled out: left to deduction, the lambda would return a copy and
    // the rows would change a temporary instead of the record.
    const auto day = [](PokemonProgress& p) -> PokemonDailySummary& {
        return p.goals.summaries.front();
    };
    const QList<Case> cases{
        {"album lure with 10 left", [](PokemonProgress& p) { p.goals.lureRemaining = 10; }, true},
        {"album lure with 11 left", [](PokemonProgress& p) { p.goals.lureRemaining = 11; }, false},
        {"album lure count of -1",
         [](PokemonProgress& p) {
             // Without an album only a count of exactly 0 is accepted, so a negative count can't
             // pass as an inactive lure.
             p.goals.lureAlbum.reset();
             p.goals.lureRemaining = -1;
         },
         false},
        {"album lure count without an album", [](PokemonProgress& p) { p.goals.lureAlbum.reset(); },
         false},
        {"album lure album without a count", [](PokemonProgress& p) { p.goals.lureRemaining = 0; },
         false},
        {"no album lure",
         [](PokemonProgress& p) {
             // Album and count are cleared together; the two rows before clear just one of them
             // and are refused.
             p.goals.lureAlbum.reset();
             p.goals.lureRemaining = 0;
         },
         true},
        {"the reward of an album not claimed",
         [](PokemonProgress& p) { p.goals.rewardAlbum = PokemonAlbum::cave; }, false},
        {"the starters album as the reward",
         [](PokemonProgress& p) { p.goals.rewardAlbum = PokemonAlbum::starters; }, false},
        {"four tasks",
         [](PokemonProgress& p) { p.goals.tasks.append(task(PokemonGoalKind::trip, 1, 0)); },
         false},
        {"two catches tasks",
         [](PokemonProgress& p) { p.goals.tasks[2] = task(PokemonGoalKind::catches, 3, 0); },
         false},
        {"a terrain task with target 2", [](PokemonProgress& p) { p.goals.tasks[0].target = 2; },
         false},
        {"a hatch task with target 3", [](PokemonProgress& p) { p.goals.tasks[2].target = 3; },
         false},
        {"a focus task",
         [](PokemonProgress& p) { p.goals.tasks[2] = task(PokemonGoalKind::focus, 1, 0); }, false},
        {"a task at 4 of 3", [](PokemonProgress& p) { p.goals.tasks[0].progress = 4; }, false},
        {"a task at -1", [](PokemonProgress& p) { p.goals.tasks[0].progress = -1; }, false},
        {"a claimed task at 2 of 3", [](PokemonProgress& p) { p.goals.tasks[1].progress = 2; },
         false},
        {"an unclaimed task at 3 of 3", [](PokemonProgress& p) { p.goals.tasks[0].progress = 3; },
         true},
        {"a berry of another kind",
         [](PokemonProgress& p) { p.goals.berries.insert(QStringLiteral("oran"), 1); }, false},
        {"a berry count of -1",
         [](PokemonProgress& p) { p.goals.berries.insert(QStringLiteral("razz"), -1); }, false},
        {"milestone 30 with 29 hearts",
         [](PokemonProgress& p) {
             // One heart short. The claimed milestone 5 stays covered by 29 hearts, so milestone
             // 30 alone is at fault.
             p.adventure.hearts.insert(QStringLiteral("7"), 29);
             p.goals.buddyRewards[QStringLiteral("7")].insert(30);
         },
         false},
        {"milestone 30 with 30 hearts",
         [](PokemonProgress& p) {
             // The threshold is inclusive: exactly 30 hearts are enough.
             p.adventure.hearts.insert(QStringLiteral("7"), 30);
             p.goals.buddyRewards[QStringLiteral("7")].insert(30);
         },
         true},
        {"milestone 10",
         [](PokemonProgress& p) { p.goals.buddyRewards[QStringLiteral("7")] = {10}; }, false},
        {"milestone 0", [](PokemonProgress& p) { p.goals.buddyRewards[QStringLiteral("7")] = {0}; },
         false},
        {"milestones of a shiny never caught",
         [](PokemonProgress& p) { p.goals.buddyRewards.insert(QStringLiteral("25-shiny"), {}); },
         false},
        {"an empty milestone set of a caught shiny",
         [](PokemonProgress& p) { p.goals.buddyRewards.insert(QStringLiteral("7-shiny"), {}); },
         true},
        {"species counts one above the catches", [&](PokemonProgress& p) { day(p).species[1] = 2; },
         false},
        {"species counts one below the catches", [&](PokemonProgress& p) { day(p).catches = 4; },
         false},
        {"a species count of 0", [&](PokemonProgress& p) { day(p).species[4] = 0; }, false},
        {"a new species not counted that day",
         [&](PokemonProgress& p) { day(p).newSpecies.insert(25); }, false},
        {"a species the catalogue lacks",
         [&](PokemonProgress& p) {
             // The next line raises the catches from 3 to 4, so the sum over the species still
             // agrees and only the unknown species is wrong.
             day(p).species[999] = 1;
             day(p).catches += 1;
         },
         false},
        {"more shinies than catches", [&](PokemonProgress& p) { day(p).shiny = 4; }, false},
        {"an album not claimed",
         [&](PokemonProgress& p) { day(p).albums.insert(PokemonAlbum::eevee); }, false},
        {"a day with slashes",
         [&](PokemonProgress& p) { day(p).day = QStringLiteral("2025/03/05"); }, false},
        {"a day of 9 characters",
         [&](PokemonProgress& p) { day(p).day = QStringLiteral("2025-3-05"); }, false},
        {"a day in full-width digits",
         [&](PokemonProgress& p) { day(p).day = QString::fromUtf8("２０２５-０３-０５"); }, true},
        {"the same day twice",
         [](PokemonProgress& p) { p.goals.summaries.append(p.goals.summaries.front()); }, false},
        {"seven days",
         [](PokemonProgress& p) {
             // Days 6 to 11 are six summaries, and with the fifth already present they make seven,
             // the most that are kept. The padding writes 6 as 06, since a day has to be ten
             // characters long.
             for (int d = 6; d <= 11; ++d) {
                 PokemonDailySummary s;
                 s.day = QStringLiteral("2025-03-%1").arg(d, 2, 10, QLatin1Char('0'));
                 p.goals.summaries.append(s);
             }
         },
         true},
        {"eight days",
         [](PokemonProgress& p) {
             // One day more than above: seven new summaries and the existing one make eight. Days
             // without catches are valid, so the number alone decides.
             for (int d = 6; d <= 12; ++d) {
                 PokemonDailySummary s;
                 s.day = QStringLiteral("2025-03-%1").arg(d, 2, 10, QLatin1Char('0'));
                 p.goals.summaries.append(s);
             }
         },
         false},
    };
    runTable(cases, [&](const PokemonProgress& p) { return p.validGoals(species); });

    // A claimed terrain album's scene may be in use. (No terrain album can be completed with
    // the fixture catalogue, so only the goals' own check is asked here.)
    PokemonProgress p = sound;
    p.expansion.albums.insert(PokemonAlbum::cave);
    p.goals.rewardAlbum = PokemonAlbum::cave;
    EXPECT_TRUE(p.validGoals(species));
}

// --- Records that the collection rules produce ---------------------------------------------

TEST_F(Validation, PlayWithTheCollectionRulesStaysValid) {
    // Wild encounters drawn, thrown at and resolved; balls spent, exchanges planned and made,
    // companions and mega forms set, for a few hundred steps of a seeded game.
    test::SplitMix64Random random(2024);
    // Starts empty and is changed only through the rules, so a validation failure below means that
    // a rule produced a bad record and not that the test set one up.
    PokemonProgress p(uuids);
    const PokemonCatalog& catalog = test::speciesFixture();
    const PokemonCalendar utc = test::utcCalendar();
    PokemonDate now = test::utcDate(2025, 3, 1, 8);
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        // Moves forward by 0 to 19,999 seconds, about five and a half hours at most. Time never
        // runs backwards here, so a later catch can't be dated before the first.
        now = now.addingSeconds(static_cast<double>(boundedDraw(random, 20'000)));
        const auto wild = PokemonRules::choose(p.encounterPool(catalog), PokemonBiome::forest, {},
                                               {}, {}, {}, random);
        ASSERT_TRUE(wild);
        // The selected ball is tried first. If none is left, the Poké Ball takes its place, and
        // the assertion holds the record to having one to throw at any time.
        PokemonBall ball = p.selectedBall;
        if (!p.consumeBall(ball)) {
            ball = PokemonBall::poke;
            ASSERT_TRUE(p.consumeBall(ball));
        }
        const double chance =
            probability(ball, findSpecies(catalog, wild->speciesID)->catchProbability(), false);
        // The draw gives 0.000 to 0.999. Since it must be strictly below the chance, a chance of 0
        // never catches and a chance of 1 always does.
        const bool caught = static_cast<double>(boundedDraw(random, 1000)) / 1000.0 < chance;
        // Escapes are recorded too, because attempts less escapes must keep matching the wild
        // copies.
        p.record(*wild, caught, now, utc);

        // Six equally likely draws: two lead to an exchange, three to one other action each, and a
        // 5 does nothing, so some steps consist of the encounter alone.
        switch (boundedDraw(random, 6)) {
        case 0:
        case 1: {
            // Offers the whole collection as donors and leaves it to the plan to pick copies that
            // can be spared. Early in the run there may be none, and the plan is then empty.
            QList<PokemonIdentity> donors;
            for (const PokemonCatch& c : p.caught)
                donors.append(c.pokemon);
            const PokemonBall want = premiumBalls()[static_cast<qsizetype>(boundedDraw(random, 3))];
            const auto plan = p.exchangePlan(want, donors, 1);
            if (!plan.isEmpty()) {
                // A plan made from this same record with the same ball and number of batches has
                // to be accepted, so planning and exchanging must agree on what may be spent.
                EXPECT_TRUE(p.exchange(plan, want, 1));
            }
            break;
        }
        case 2:
            // The answer is ignored, since the run goes on whether or not the choice was accepted.
            p.selectBall(premiumBalls()[static_cast<qsizetype>(boundedDraw(random, 3))]);
            break;
        case 3:
            if (!p.caught.isEmpty())
                p.toggleCompanion(
                    p.caught[static_cast<qsizetype>(boundedDraw(random, p.caught.size()))].pokemon);
            break;
        case 4:
            // The mega form is tried right after a stone is collected, without asking whether
            // species 3 was caught or this was its stone; a refusal is simply passed over.
            p.collectStone(test::megaFixture()[static_cast<qsizetype>(boundedDraw(random, 2))].id);
            p.setMega(test::megaFixture().front(), {3, false});
            break;
        default:
            break;
        }
        // Stops at the first bad step, because later steps build on the same record and would only
        // repeat the failure.
        ASSERT_TRUE(test::passesValidation(p));
    }
    // Guards against an empty success: a run that caught little or never traded a copy would have
    // tested hardly anything.
    EXPECT_GT(p.caught.size(), 10);
    EXPECT_FALSE(p.exchangedDuplicates.isEmpty());
}

// The keys each save version did not have yet.
QStringList keysAddedAfter(qint64 version) {
    // The conditions add up, so an old version misses everything introduced after it. For version
    // 4 the list holds expansion, legacyMasterBalls, terrain, goals and gifts; for version 8 only
    // gifts is left.
    QStringList keys;
    if (version < 2)
        keys << "exchangedDuplicates"
             << "ballInventory"
             << "ballsUsed"
             << "selectedBall";
    if (version < 3)
        keys << "adventure";
    if (version < 5)
        keys << "expansion";
    if (version < 6)
        keys << "legacyMasterBalls";
    if (version < 7)
        keys << "terrain";
    if (version < 8)
        keys << "goals";
    if (version < 10)
        keys << "gifts";
    return keys;
}

TEST_F(Validation, SavesOfEveryVersionPassOnceMigrated) {
    // What a player of the oldest format could have: wild catches and escapes only, with the
    // later parts as the rules of their versions would leave them.
    PokemonProgress p(uuids);
    const PokemonCalendar utc = test::utcCalendar();
    // Eight catches of five species. The three copies of species 7 leave enough to trade one
    // below, and species 3 is there for the mega form.
    for (qint64 id : {1, 7, 7, 7, 25, 25, 133, 3})
        p.record({id, false}, true, T.addingSeconds(static_cast<double>(id)), utc);
    p.record({7, false}, false, T, utc);
    // One of the three copies of species 7 buys 2 great balls and one of them is thrown, so the
    // save carries exchanged, held and used balls that have to agree after loading.
    ASSERT_TRUE(p.exchange({{{7, false}, 1}}, PokemonBall::great, 1));
    ASSERT_TRUE(p.consumeBall(PokemonBall::great));
    p.collectStone(QStringLiteral("thornite"));
    // Comes after the catch of species 3 and the stone, since an active stone needs both.
    ASSERT_TRUE(p.setMega(test::megaFixture().front(), {3, false}));
    ASSERT_TRUE(p.toggleCompanion({25, false}));
    p.adventure.initialized = true;
    p.adventure.berries = 5;
    // A retired focus card, which the migration of saves before version 9 removes.
    p.adventure.research.insert(2, PokemonResearchCard{PokemonResearch::focus, 1, false});
    // A focus task goes in beside the focus card, as both must be gone once an old save has been
    // migrated.
    p.goals.tasks = {task(PokemonGoalKind::focus, 1, 0, false)};
    // Taken while the focus card and task are still present. The loop below cuts its documents
    // from this value, so the later removal from the record does not reach them.
    Value full = p.toJson();

    for (qint64 version = 1; version <= 8; ++version) {
        SCOPED_TRACE(version);
        Members kept;
        // Leaves out top-level keys only; the contents of a part that is kept remain as the record
        // writes them now.
        for (const Member& m : full.members()) {
            if (!keysAddedAfter(version).contains(m.key))
                kept.push_back(m);
        }
        Value doc = Value::object(kept);
        // Set after the members have been gathered, because the copied ones still describe the
        // current format and loading has to see the old number to migrate.
        doc.insert(QStringLiteral("version"), Value::integer(version));
        const PokemonProgress migrated = PokemonProgress::fromJson(doc, uuids);
        EXPECT_TRUE(test::passesValidation(migrated));
    }
    // Versions 9 and 10 keep focus cards and tasks, which the check refuses; without them
    // they pass.
    p.adventure.research.removeAt(2);
    p.goals.tasks.clear();
    for (qint64 version : {9, 10}) {
        Value doc = p.toJson();
        doc.insert(QStringLiteral("version"), Value::integer(version));
        EXPECT_TRUE(test::passesValidation(PokemonProgress::fromJson(doc, uuids))) << version;
    }
}

TEST_F(Validation, CheckIsReadOnlyAndSurvivesExtremeValues) {
    PokemonProgress p = sound;
    // With values this large, a sum such as the counts plus another number leaves the range of
    // qint64, which is undefined behaviour for signed integers. A check has to turn them down
    // before it adds them up.
    p.attempts = std::numeric_limits<qint64>::max();
    p.escaped = std::numeric_limits<qint64>::max();
    p.caught[0].count = std::numeric_limits<qint64>::max();
    p.exchangedDuplicates.insert(QStringLiteral("1"), std::numeric_limits<qint64>::max());
    p.adventure.evolvedCopies.insert(QStringLiteral("1"), std::numeric_limits<qint64>::max());
    p.adventure.bonusObtained = std::numeric_limits<qint64>::max();
    // Kept to show that three refused checks in a row leave the record exactly as it was.
    const PokemonProgress before = p;
    EXPECT_FALSE(passes(p));
    EXPECT_FALSE(p.validAdventure(species));
    EXPECT_FALSE(p.validGifts(species));
    EXPECT_EQ(p, before);
}

// --- The soak: every rule at random --------------------------------------------------------

// The fixture catalogue with every album species and gym opponent added, so that albums,
// trails and gyms can all be finished during a run.
PokemonCatalog soakCatalog() {
    // Works on a copy, so the fixture that the other tests share stays as it is.
    PokemonCatalog catalog = test::speciesFixture();
    const auto add = [&](qint64 id, const QStringList& types) {
        // Species that are already present keep their own data, such as their evolution line. It
        // also means that an id named by two lists is added once, with the type of the first.
        if (findSpecies(catalog, id))
            return;
        PokemonSpecies s = test::makeSpecies(id, types, 120);
        s.stats = {45, 55, 45, 50, 50, 45};
        catalog.append(s);
    };
    // The starters album has no row because the fixture already holds its species: the sound
    // record claims that album with the fixture catalogue.
    const std::pair<PokemonAlbum, const char*> albumTypes[] = {
        {PokemonAlbum::eevee, "normal"},  {PokemonAlbum::forest, "bug"},
        {PokemonAlbum::ocean, "water"},   {PokemonAlbum::mountain, "rock"},
        {PokemonAlbum::volcano, "fire"},  {PokemonAlbum::cave, "ghost"},
        {PokemonAlbum::meadow, "normal"},
    };
    for (const auto& [album, type] : albumTypes) {
        for (qint64 id : species(album))
            add(id, {QString::fromLatin1(type)});
    }
    for (PokemonGym gym : allCases<PokemonGym>()) {
        // Opponents that no album brought in become rock types whatever their gym is; the run
        // needs them to exist, not to fit.
        for (qint64 id : opponents(gym))
            add(id, {QStringLiteral("rock")});
    }
    // Catalogue data the rules must not trust: a type outside the eighteen names, and a line
    // that names a species the catalogue lacks.
    for (PokemonSpecies& s : catalog) {
        // This loop comes after the additions so that it reaches species they brought in as well
        // as those of the fixture.
        if (s.id == 471)
            s.types = {QStringLiteral("ice"), QStringLiteral("crystal")};
        if (s.id == 470)
            s.evolutionIDs = {469, 470};
    }
    return catalog;
}

// The answer decides what the soak checks: a refusal must leave the record unchanged, while the
// other two must leave a valid one. The last value is for rules that return nothing, where a
// refusal could not be told from a change.
enum class Outcome { applied, refused, ran };

// One game: the record, the clock and the sources the store would pass in, and a friend who
// sends gifts.
struct SoakGame {
    // Held by reference, so the catalogue has to outlive the game; the test declares it first for
    // that reason.
    const PokemonCatalog& catalog;
    const PokemonCalendar calendar = test::eastCalendar();
    test::SplitMix64Random random;
    // The ids have a generator of their own, so a rule that draws more or fewer of them does not
    // shift the random choices of the steps that follow.
    test::SplitMix64Random uuidBits;
    RandomUuidSource uuids{uuidBits};
    test::SplitMix64Random friendBits;
    RandomUuidSource friendUuids{friendBits};
    // Declared after the id source because its constructor draws from it, and members are
    // initialised in this order whatever the initialiser list says.
    PokemonProgress p;
    PokemonDate now = test::utcDate(2025, 1, 1, 9);
    QList<PokemonGift> delivered; // gifts that reached this player, to deliver again
    QString friendCode = QStringLiteral("PK-F00D-F00D-F00D-F00D");

    // All three generators derive from the one seed, mixed with different constants so that their
    // streams differ. The seed alone is therefore enough to replay a game.
    SoakGame(const PokemonCatalog& catalog, std::uint64_t seed)
        : catalog(catalog), random(seed), uuidBits(seed ^ 0x5eed'0000'0000'0001ULL),
          friendBits(seed ^ 0xf00d'0000'0000'0002ULL), p(uuids) {}

    // Gives 0 to n - 1, so n must be at least 1.
    std::uint64_t pick(std::uint64_t n) { return boundedDraw(random, n); }
    // True once in n draws on average: chance(8) comes true in about 12.5 percent of the calls.
    bool chance(std::uint64_t n) { return pick(n) == 0; }
    // The list must not be empty, as there would be no index to draw. Callers that pass a part of
    // the record test for that first. The element is returned by value and stays usable after the
    // list changes.
    template <typename T> T any(const QList<T>& list) {
        return list[static_cast<qsizetype>(pick(static_cast<std::uint64_t>(list.size())))];
    }
    template <typename E> E anyCase() { return any(allCases<E>()); }

    // Mostly a variant of the collection, sometimes one never caught.
    PokemonIdentity anyVariant() {
        // Testing for an empty collection first also keeps the draw below from an empty list. The
        // variant from the catalogue is shiny one time in four and may by luck be one that was
        // caught.
        if (p.caught.isEmpty() || chance(8))
            return {any(catalog).id, chance(4)};
        return any(p.caught).pokemon;
    }
    QList<PokemonIdentity> anyParty(qsizetype most) {
        QList<PokemonIdentity> party;
        // The size runs from 0 to the given maximum, both included, and members may repeat. Empty
        // parties and doubled members thus reach the rules, which have to refuse them.
        const auto size = static_cast<qsizetype>(pick(static_cast<std::uint64_t>(most) + 1));
        for (qsizetype i = 0; i < size; ++i)
            party.append(anyVariant());
        return party;
    }
    QUuid anyEggID() {
        // A new id belongs to no egg, so it tests the refusal, and it is the only choice when no
        // egg is held.
        if (p.adventure.eggs.isEmpty() || chance(6))
            return uuids.next();
        return any(p.adventure.eggs).id;
    }

    // A wild Pokémon on the desktop, thrown at as the store does it: a berry if one is held,
    // the selected ball (the Poké Ball when it ran out), then the catch and its rewards.
    Outcome encounter(const std::optional<PokemonIdentity>& wild) {
        // A rule that offers no encounter counts as refusing, so the soak also checks that asking
        // for one changed nothing.
        if (!wild)
            return Outcome::refused;
        std::optional<PokemonBerry> berry;
        const PokemonBerry wanted = anyCase<PokemonBerry>();
        // The berry is used up before the throw and remembered only if one was held, so the catch
        // chance and the reward below never count a berry that was not paid for.
        if (chance(2) && p.consumeBerry(wanted))
            berry = wanted;
        PokemonBall ball = p.selectedBall;
        if (!p.consumeBall(ball))
            ball = PokemonBall::poke;
        const PokemonSpecies* s = findSpecies(catalog, wild->speciesID);
        // A species missing from the catalogue is thrown at with an even base chance and as no
        // legend, which avoids reading through a null pointer.
        double q = probability(ball, s ? s->catchProbability() : 0.5, s && s->legendary);
        if (berry)
            q = probability(*berry, ball, s ? s->catchProbability() : 0.5);
        // The draw ranges from 0 to 0.999999 and has to lie strictly below the chance, so a chance
        // of 1 can't miss.
        const bool caught = static_cast<double>(pick(1'000'000)) / 1e6 < q;
        p.record(*wild, caught, now, calendar);
        // Rewards follow the recorded catch and are left out for an escape, whose berry and ball
        // are spent all the same.
        if (caught)
            p.rewardWildCatch(*wild, catalog, berry);
        // An escape counts as applied as well, because the attempt has been recorded.
        return Outcome::applied;
    }

    Outcome gift() {
        // A gift from the friend, one delivered before, or the player's own gift file.
        PokemonGift gift(friendCode, p.gifts.playerCode, {any(catalog).id, chance(16)}, now,
                         friendUuids);
        // The cases exclude one another. Once both lists have entries, about 20 percent of the
        // gifts are repeats, 10 percent the player's own, 7 percent addressed to someone else and
        // the remaining 63 percent new ones from the friend.
        if (!delivered.isEmpty() && chance(5))
            gift = any(delivered);
        else if (!p.gifts.sent.isEmpty() && chance(8))
            gift = any(p.gifts.sent);
        else if (chance(10))
            gift.recipient = QStringLiteral("PK-0000-0000-0000-0042");
        // Refusals arrive as exceptions here. Turning them into an outcome puts them under the
        // same rule as the others: a gift that throws must not have changed the record halfway.
        try {
            p.receiveGift(gift, catalog, now);
        } catch (const PokemonGiftError&) {
            return Outcome::refused;
        }
        // Reached only after the gift was accepted, so a later repeat picks one that this record
        // has already taken in.
        delivered.append(gift);
        return Outcome::applied;
    }

    Outcome give() {
        // Four ways to enter a code: the friend's as written, the same in lower case without
        // dashes, the player's own, and one that is too short.
        const QString codes[] = {friendCode, friendCode.toLower().remove(u'-'), p.gifts.playerCode,
                                 QStringLiteral("PK-12")};
        try {
            p.createGift(anyVariant(), codes[pick(4)], catalog, now, uuids);
        } catch (const PokemonGiftError&) {
            return Outcome::refused;
        }
        return Outcome::applied;
    }

    Outcome evolve() {
        // Mostly a variant that has a further form, so that evolutions happen at all.
        QList<PokemonIdentity> evolvable;
        for (const PokemonCatch& c : p.caught) {
            // Searches by the origin that each species names for itself, the same link that the
            // forms are collected by below.
            if (std::any_of(catalog.begin(), catalog.end(), [&](const PokemonSpecies& s) {
                    return s.evolvesFrom == c.pokemon.speciesID;
                }))
                evolvable.append(c.pokemon);
        }
        // With something to evolve, three of four calls start from it and four of five of those
        // pick a real further form, so at least 60 percent of the calls propose a proper pair. The
        // others try pairs that mostly do not belong together.
        const PokemonIdentity from =
            evolvable.isEmpty() || chance(4) ? anyVariant() : any(evolvable);
        QList<PokemonSpecies> forms;
        for (const PokemonSpecies& s : catalog) {
            if (s.evolvesFrom == from.speciesID)
                forms.append(s);
        }
        const PokemonSpecies target = forms.isEmpty() || chance(5) ? any(catalog) : any(forms);
        return p.evolve(from, target, catalog, now) ? Outcome::applied : Outcome::refused;
    }

    Outcome exchange() {
        QList<PokemonIdentity> donors;
        for (const PokemonCatch& c : p.caught)
            donors.append(c.pokemon);
        const PokemonBall ball = anyCase<PokemonBall>();
        // One or two batches, so that plans for more than one are tried as well.
        const qint64 batches = static_cast<qint64>(pick(2)) + 1;
        QList<PokemonExchangeItem> plan = p.exchangePlan(ball, donors, batches);
        if (plan.isEmpty() && !p.caught.isEmpty())
            plan = {{any(p.caught).pokemon, 1}}; // most likely refused
        return p.exchange(plan, ball, batches) ? Outcome::applied : Outcome::refused;
    }

    // Lets rules that answer with a bool share the outcome type of those that have more to say.
    static Outcome of(bool applied) { return applied ? Outcome::applied : Outcome::refused; }
};

using SoakRule = std::pair<const char*, std::function<Outcome(SoakGame&)>>;

QList<SoakRule> soakRules() {
    using G = SoakGame;
    // One time in ten the id is a new one even though a trip exists, and without a trip it always
    // is. The claim has to refuse an id it does not know. The fork ids below work the same way.
    const auto anyTripID = [](G& g) {
        return g.p.adventure.expedition && !g.chance(10) ? g.p.adventure.expedition->id
                                                         : g.uuids.next();
    };
    const auto anyForkID = [](G& g) {
        return g.p.expansion.tripEvent && !g.chance(10) ? g.p.expansion.tripEvent->id
                                                        : g.uuids.next();
    };
    // Names at the edges of the rule: one with spaces around it, three longer than 24 visible
    // characters and one of nothing but a line break. The last takes two code points per letter,
    // 50 for 25 letters. Whatever renaming does with them, a name that gets stored has to
    // validate.
    const QStringList names{QStringLiteral("  Bubbles "), QString(30, u'z'),
                            QString::fromUtf8("👩‍👩‍👧").repeated(26),
                            QStringLiteral("\n"), QString::fromUtf8("e\u0301").repeated(25)};
    return {
        {"wild encounter",
         [](G& g) {
             return g.encounter(g.p.nextWildEncounter(g.catalog, g.random));
         }},
        {"wild encounter again",
         [](G& g) {
             // Listed a second time on purpose of weight: rules are drawn evenly from the list, so
             // two entries make wild encounters twice as likely and keep the collection growing
             // for the other rules.
             return g.encounter(g.p.nextWildEncounter(g.catalog, g.random));
         }},
        {"research encounter",
         [](G& g) {
             return g.encounter(g.p.takeResearchEncounter());
         }},
        {"legend encounter",
         [](G& g) {
             return g.encounter(g.p.takeLegendEncounter(g.anyCase<PokemonLegend>(), g.catalog));
         }},
        {"select terrain",
         [](G& g) {
             return G::of(g.p.selectTerrain(g.anyCase<PokemonTerrain>(), g.catalog));
         }},
        {"prepare adventure",
         [](G& g) {
             g.p.prepareAdventure(g.catalog, g.now, g.random, g.uuids);
             return Outcome::ran;
         }},
        {"refresh biome",
         [](G& g) {
             g.p.refreshBiome(g.now, g.random);
             return Outcome::ran;
         }},
        {"start trip",
         [](G& g) {
             // May draw up to four members although a trip takes at most three, so oversized
             // parties are offered too.
             return G::of(g.p.startExpedition(g.anyParty(4), g.anyCase<PokemonBiome>(), g.catalog,
                                              g.now, g.random, g.uuids));
         }},
        {"claim trip",
         [=](G& g) {
             // The id helper is captured by value, because it is a local of the function that
             // returns these rules and is gone when they run.
             return G::of(g.p.claimExpedition(anyTripID(g), g.now));
         }},
        {"resolve fork",
         [=](G& g) {
             return G::of(g.p.resolveTripEvent(anyForkID(g), g.chance(2)));
         }},
        {"incubate",
         [](G& g) {
             return G::of(g.p.incubate(g.anyEggID()));
         }},
        {"hatch",
         [](G& g) {
             // Hatching answers with an optional, so an empty result is taken as the refusal.
             return G::of(g.p.hatch(g.anyEggID(), g.now).has_value());
         }},
        {"choose buddy",
         [](G& g) {
             // One call in six passes no variant at all, so dismissing the buddy is tried along
             // with choosing one.
             return G::of(g.p.chooseBuddy(
                 g.chance(6) ? std::nullopt : std::optional(g.anyVariant()), g.now));
         }},
        {"rename buddy",
         [=](G& g) {
             return G::of(g.p.renameBuddy(g.any(names)));
         }},
        {"feed buddy",
         [](G& g) {
             return G::of(g.p.interactWithBuddy(true, g.now));
         }},
        {"play with buddy",
         [](G& g) {
             return G::of(g.p.interactWithBuddy(false, g.now));
         }},
        {"buddy gift",
         [](G& g) {
             return G::of(g.p.claimBuddyGift(g.now));
         }},
        {"buddy milestone",
         [](G& g) {
             return G::of(g.p.claimBuddyMilestone());
         }},
        {"evolve",
         [](G& g) {
             return g.evolve();
         }},
        {"claim research",
         [](G& g) {
             return G::of(g.p.claimResearch(g.anyCase<PokemonResearch>()));
         }},
        {"close research round",
         [](G& g) {
             return G::of(g.p.claimResearchRound(g.catalog, g.random));
         }},
        {"prepare goals",
         [](G& g) {
             return G::of(g.p.prepareGoals(g.catalog));
         }},
        {"claim goal",
         [](G& g) {
             return G::of(g.p.claimGoal(g.anyCase<PokemonGoalKind>()));
         }},
        {"track album",
         [](G& g) {
             return G::of(g.p.trackAlbum(g.chance(5) ? std::nullopt
                                                     : std::optional(g.anyCase<PokemonAlbum>())));
         }},
        {"album lure",
         [](G& g) {
             return G::of(g.p.activateAlbumLure(g.catalog));
         }},
        {"cancel album lure",
         [](G& g) {
             return G::of(g.p.cancelAlbumLure());
         }},
        {"claim album",
         [](G& g) {
             return G::of(g.p.claimAlbum(g.anyCase<PokemonAlbum>(), g.now, g.calendar));
         }},
        {"use album reward",
         [](G& g) {
             return G::of(g.p.useAlbumReward(g.anyCase<PokemonAlbum>()));
         }},
        {"pin target",
         [](G& g) {
             // One call in four clears the target; the others pin any species of the catalogue,
             // caught or not.
             return G::of(g.p.pinTarget(
                 g.chance(4) ? std::nullopt : std::optional(g.any(g.catalog).id), g.catalog));
         }},
        {"advance trail",
         [](G& g) {
             return G::of(g.p.advanceTrail(g.anyCase<PokemonLegend>(), g.catalog));
         }},
        {"decorate",
         [](G& g) {
             return G::of(g.p.decorate(g.anyCase<PokemonBiome>(), g.anyCase<PokemonDecoration>()));
         }},
        {"biome lure",
         [](G& g) {
             return G::of(g.p.activateLure(g.anyCase<PokemonBiome>()));
         }},
        {"outbreak",
         [](G& g) {
             return G::of(g.p.activateOutbreak(g.anyCase<PokemonBiome>(), g.now));
         }},
        {"gym",
         [](G& g) {
             // A gym needs exactly three members and the size is drawn from 0 to 3, so at most
             // about one call in four can lead to a battle.
             return G::of(g.p.challengeGym(g.anyCase<PokemonGym>(), g.anyParty(3), g.catalog,
                                           g.random, g.uuids));
         }},
        {"exchange",
         [](G& g) {
             return g.exchange();
         }},
        {"select ball",
         [](G& g) {
             return G::of(g.p.selectBall(g.anyCase<PokemonBall>()));
         }},
        {"toggle companion",
         [](G& g) {
             return G::of(g.p.toggleCompanion(g.anyVariant()));
         }},
        {"collect stone",
         [](G& g) {
             // The rule returns nothing, so collecting a stone that is already held can't be told
             // from a new one and is only checked for validity.
             g.p.collectStone(g.any(test::megaFixture()).id);
             return Outcome::ran;
         }},
        {"mega form",
         [](G& g) {
             // The drawn stone is a temporary, and binding it to a const reference keeps it alive
             // to the end of the call.
             const PokemonMegaStone& stone = g.any(test::megaFixture());
             return G::of(
                 g.p.setMega(g.chance(4) ? std::nullopt : std::optional(stone), g.anyVariant()));
         }},
        {"consume berry",
         [](G& g) {
             return G::of(g.p.consumeBerry(g.anyCase<PokemonBerry>()));
         }},
        {"give gift",
         [](G& g) {
             return g.give();
         }},
        {"receive gift",
         [](G& g) {
             return g.gift();
         }},
    };
}

class PokemonSoak : public testing::TestWithParam<std::uint64_t> {};

// One seed per test, so that the seeds run side by side and a failure names its seed.
TEST_P(PokemonSoak, EveryRuleLeavesARecordThatValidatesAndRoundTrips) {
    const std::uint64_t seed = GetParam();
    // Has to be declared before the game, which keeps a reference to it.
    const PokemonCatalog catalog = soakCatalog();
    const QList<SoakRule> rules = soakRules();
    QMap<QString, int> applied;
    QSet<QString> ran; // rules that answer nothing
    // Decoding gets an id source of its own, so the check can't use up ids of the game and change
    // how it goes on.
    test::SequentialUuidSource decodeUuids;

    SoakGame game(catalog, seed);
    for (int step = 0; step < 5'000; ++step) {
        // Mostly minutes to an hour; now and then a day away, or the clock set back.
        double seconds = static_cast<double>(game.pick(4'000));
        // About 125 of the 5,000 steps jump ahead by up to two days, which lets waiting times run
        // out. Of the rest, one in 60 sets the clock back by up to two hours, so the rules also
        // meet times that lie ahead of now.
        if (game.chance(40))
            seconds = static_cast<double>(game.pick(2 * 86'400));
        else if (game.chance(60))
            seconds = -static_cast<double>(game.pick(7'200));
        game.now = game.now.addingSeconds(seconds);

        const SoakRule& rule = game.any(rules);
        // Copied before the rule runs, as it is the only way to notice a refusal that left
        // something behind.
        const PokemonProgress before = game.p;
        const Outcome outcome = rule.second(game);
        const auto where = [&] {
            return testing::Message() << "step " << step << ", " << rule.first;
        };
        if (outcome == Outcome::refused) {
            // Compares inside a truth test so that a failure reports the step and the rule instead
            // of printing two whole records.
            ASSERT_TRUE(game.p == before) << where() << ": a refusal changed the record";
            // The record is the one that passed after an earlier step, so validating it again
            // would add nothing.
            continue;
        }
        if (outcome == Outcome::applied)
            applied[QString::fromLatin1(rule.first)] += 1;
        else
            ran.insert(QString::fromLatin1(rule.first));
        // Validates against the soak's own catalogue, because the collection may hold species that
        // the fixture does not have.
        ASSERT_TRUE(test::passesValidation(game.p, catalog)) << where();
        // The record must come back equal after each change, so a field that is left out of the
        // save shows up at the first step that sets it.
        ASSERT_TRUE(PokemonProgress::decode(game.p.encode(), decodeUuids) == game.p)
            << where() << ": the record did not survive encoding";
    }
    // Every rule got through, so the run reached the states it is meant to try; only the
    // chain that needs an evolution (the evolution card closes a research round, which leaves
    // the research encounter) may not come about in a seed's game.
    const QStringList rare{QStringLiteral("evolve"), QStringLiteral("close research round"),
                           QStringLiteral("research encounter")};
    for (const SoakRule& rule : rules) {
        const QString name = QString::fromLatin1(rule.first);
        // A rule that answers nothing only has to have been drawn. One that never came up is in
        // neither collection, so its count of 0 fails below.
        if (!rare.contains(name) && !ran.contains(name)) {
            EXPECT_GT(applied.value(name), 0) << rule.first;
        }
    }
}

// The upper end is excluded, so the seeds are 1 to 20 and give twenty games of 5,000 steps.
INSTANTIATE_TEST_SUITE_P(Seeds, PokemonSoak, testing::Range<std::uint64_t>(1, 21));

} // namespace
