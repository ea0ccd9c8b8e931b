/*
 * Covers what the progress record keeps about catches and what it derives from them. record()
 * feeds the attempt counters, the per-variant catch list and the daily journal; owned copies, open
 * generations, companions and mega forms are then worked out from that list and the ledgers of
 * copies that left. Normal and shiny forms are separate identities for ownership, but one species
 * for uniqueness and generation progress. Journal days depend on the calendar passed in, so the
 * tests use fixed UTC and eastern calendars.
 */
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <gtest/gtest.h>

using namespace nimbrel;

namespace {

struct Collection : testing::Test {
    test::SequentialUuidSource uuids;
    PokemonProgress p{uuids};
    const PokemonCalendar utc = test::utcCalendar();

    // Fills the three ledgers through which copies leave. Exchanged and evolved copies are totals
    // stored under the variant's id text, written only when not zero; gifts take one list entry
    // per copy, hence the loop.
    void giveAway(const PokemonIdentity& pokemon, qint64 exchanged, qint64 evolved, qint64 gifted) {
        if (exchanged)
            p.exchangedDuplicates.insert(pokemon.id(), exchanged);
        if (evolved)
            p.adventure.evolvedCopies.insert(pokemon.id(), evolved);
        for (qint64 i = 0; i < gifted; ++i) {
            p.gifts.sent.append(PokemonGift(p.gifts.playerCode,
                                            QStringLiteral("PK-0000-0000-0000-0001"), pokemon,
                                            PokemonDate(), uuids));
        }
    }
};

TEST_F(Collection, FailedAttemptCountsAnEscapeOnly) {
    // An escape raises both counters but adds no catch record and opens no journal day.
    p.record({7, false}, false, PokemonDate(10), utc);
    EXPECT_EQ(p.attempts, 1);
    EXPECT_EQ(p.escaped, 1);
    EXPECT_TRUE(p.caught.isEmpty());
    EXPECT_TRUE(p.goals.summaries.isEmpty());
}

TEST_F(Collection, CatchesBuildRecordsPerVariant) {
    const PokemonDate t1 = test::utcDate(2025, 3, 5, 10);
    const PokemonDate t2 = t1.addingSeconds(60);
    p.record({7, false}, true, t1, utc);
    p.record({7, false}, true, t2, utc);
    // Same instant and species as the catch before, but the shiny form gets its own record. That
    // is why two records and three catches still make one unique species.
    p.record({7, true}, true, t2, utc);
    ASSERT_EQ(p.caught.size(), 2);
    EXPECT_EQ(p.caught[0], (PokemonCatch{{7, false}, 2, t1, t2}));
    EXPECT_EQ(p.caught[1], (PokemonCatch{{7, true}, 1, t2, t2}));
    EXPECT_EQ(p.attempts, 3);
    EXPECT_EQ(p.escaped, 0);
    EXPECT_EQ(p.uniqueSpeciesCount(), 1);
    EXPECT_EQ(p.totalCaught(), 3);
}

TEST_F(Collection, ClockSetBackNeverPutsTheLatestCatchBeforeTheFirst) {
    const PokemonDate t = test::utcDate(2025, 3, 5, 10);
    p.record({7, false}, true, t, utc);
    // The clock is an hour behind the first catch. The count still rises, but latestCaught stays
    // at t, which keeps it from falling before firstCaught.
    p.record({7, false}, true, t.addingSeconds(-3600), utc);
    EXPECT_EQ(p.caught[0].count, 2);
    EXPECT_EQ(p.caught[0].firstCaught, t);
    EXPECT_EQ(p.caught[0].latestCaught, t);
}

TEST_F(Collection, OwnedCountSubtractsCopiesThatLeftButNeverGoesNegative) {
    struct Case {
        qint64 caught, exchanged, evolved, gifted, owned;
    };
    // Owned copies are caught minus exchanged, evolved and gifted, floored at zero: 5 - 1 - 0 - 2
    // = 2, while 3 - 2 - 1 - 1 = -1 gives 0.
    const Case cases[] = {
        {3, 0, 0, 0, 3}, {3, 1, 1, 1, 0}, {3, 2, 1, 1, 0}, {5, 1, 0, 2, 2}, {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.caught << " " << c.exchanged << " " << c.evolved << " " << c.gifted);
        p = PokemonProgress(uuids);
        const PokemonIdentity v{25, false};
        if (c.caught)
            test::addCatches(p, v, c.caught);
        giveAway(v, c.exchanged, c.evolved, c.gifted);
        EXPECT_EQ(p.ownedCount(v), c.owned);
        // owns() asks whether the variant was ever caught, not whether a copy is left: the row
        // with three caught and three gone still owns it with a count of 0.
        EXPECT_EQ(p.owns(v), c.caught > 0);
    }
}

TEST_F(Collection, OwnedCountOfTheShinyVariantIgnoresTheNormalOnesLedger) {
    test::addCatches(p, {25, false}, 3);
    test::addCatches(p, {25, true}, 2);
    // Takes the normal form to 3 - 1 - 1 - 1 = 0 and must leave the two shiny copies alone.
    giveAway({25, false}, 1, 1, 1);
    EXPECT_EQ(p.ownedCount({25, true}), 2);
    EXPECT_EQ(p.ownedCount({25, false}), 0);
}

TEST_F(Collection, GenerationsOpenOnceMoreThanHalfIsCaught) {
    // Generation 1 of ten species, generation 2 of four.
    PokemonCatalog catalog;
    for (qint64 id = 1; id <= 10; ++id)
        catalog.append(test::makeSpecies(id, {QStringLiteral("normal")}, 200, 1));
    for (qint64 id = 11; id <= 14; ++id)
        catalog.append(test::makeSpecies(id, {QStringLiteral("normal")}, 200, 2));

    struct Case {
        qint64 gen1Caught, gen2Caught, unlocked, remaining1, remaining2;
    };
    // More than half means 6 of ten and 3 of four. Five of ten is exactly half, so generation 2
    // stays closed with one species to go. The remaining count stops at 0 once the goal is met.
    const Case cases[] = {
        {0, 0, 1, 6, 3}, {5, 0, 1, 1, 3}, {6, 0, 2, 0, 3},
        {6, 2, 2, 0, 1}, {6, 3, 3, 0, 0}, // generation 3 is empty: it closes everything above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gen1Caught << "+" << c.gen2Caught);
        p = PokemonProgress(uuids);
        // Every second catch here is shiny, so the count must accept either form of a species.
        for (qint64 i = 0; i < c.gen1Caught; ++i)
            test::addCatches(p, {1 + i, i % 2 == 1}, 1);
        for (qint64 i = 0; i < c.gen2Caught; ++i)
            test::addCatches(p, {11 + i, false}, 1);
        EXPECT_EQ(p.unlockedGeneration(catalog), c.unlocked);
        EXPECT_EQ(p.remainingToUnlock(1, catalog), c.remaining1);
        EXPECT_EQ(p.remainingToUnlock(2, catalog), c.remaining2);
    }
}

TEST_F(Collection, GenerationEdges) {
    // Without any generation 1 species only generation 1 is open.
    EXPECT_EQ(p.unlockedGeneration({test::makeSpecies(5, {}, 1, 2)}), 1);
    EXPECT_EQ(p.unlockedGeneration({}), 1);

    // Generations 1 to 8 of one species each, all caught: 9, with or without a generation 9.
    PokemonCatalog catalog;
    // With one species per generation, a single catch is already more than half, so each
    // generation opens the next.
    for (qint64 g = 1; g <= 8; ++g) {
        catalog.append(test::makeSpecies(g, {}, 1, g));
        test::addCatches(p, {g, false}, 1);
    }
    EXPECT_EQ(p.unlockedGeneration(catalog), 9);
    catalog.append(test::makeSpecies(9, {}, 1, 9));
    EXPECT_EQ(p.unlockedGeneration(catalog), 9);

    // A normal and a shiny record of one species count it once.
    p = PokemonProgress(uuids);
    test::addCatches(p, {1, false}, 1);
    test::addCatches(p, {1, true}, 1);
    // Generation progress counts species ids, not catch records.
    EXPECT_EQ(p.count(1, catalog), 1);
}

TEST_F(Collection, CompanionsAreAtMostSixOwnedVariants) {
    for (qint64 id = 1; id <= 7; ++id)
        test::addCatches(p, {id, false}, 1);
    for (qint64 id = 1; id <= 6; ++id)
        EXPECT_TRUE(p.toggleCompanion({id, false}));
    // Species 7 is owned, so the full list of six is what refuses it. Taking 3 off frees a place,
    // and 7 then goes to the end while the others keep their order.
    EXPECT_FALSE(p.toggleCompanion({7, false}));
    EXPECT_TRUE(p.toggleCompanion({3, false})); // off
    EXPECT_TRUE(p.toggleCompanion({7, false}));
    EXPECT_EQ(p.companions,
              (QList<PokemonIdentity>{
                  {1, false}, {2, false}, {4, false}, {5, false}, {6, false}, {7, false}}));
    EXPECT_FALSE(p.toggleCompanion({8, false})); // not owned
    EXPECT_FALSE(p.toggleCompanion({1, true}));  // the shiny variant is another identity

    // Toggling off needs no copy left and removes every occurrence.
    p.companions.append({1, false});
    // The one copy caught is now exchanged, leaving none owned. Switching a companion off must
    // still work, or it could never be removed from the list.
    p.exchangedDuplicates.insert(QStringLiteral("1"), 1);
    EXPECT_TRUE(p.toggleCompanion({1, false}));
    EXPECT_FALSE(p.companions.contains(PokemonIdentity{1, false}));
}

TEST_F(Collection, MegaFormsNeedTheirOwnCollectedStone) {
    const PokemonMegaStone thornite = test::megaFixture()[0]; // species 3
    const PokemonMegaStone wyrmite = test::megaFixture()[1];  // species 147
    // Only the shiny form is caught, so the calls for the normal form below must fail even with
    // the right stone.
    test::addCatches(p, {3, true}, 1);

    EXPECT_FALSE(p.setMega(thornite, {3, true})); // not collected yet
    p.collectStone(thornite.id);
    // Collecting the same stone again adds nothing, as the size check below shows.
    p.collectStone(thornite.id);
    EXPECT_EQ(p.megaStones.size(), 1u);
    // Collected first so that the next refusal comes from the species not matching, not from a
    // missing stone.
    p.collectStone(wyrmite.id);
    EXPECT_FALSE(p.setMega(wyrmite, {3, true}));   // another species' stone
    EXPECT_FALSE(p.setMega(thornite, {3, false})); // that variant was never caught
    EXPECT_TRUE(p.setMega(thornite, {3, true}));
    // The active form is stored per variant: the id text is the key and the stone's id the value.
    EXPECT_EQ(p.activeMega.value(QStringLiteral("3-shiny")), QStringLiteral("thornite"));
    EXPECT_FALSE(p.activeMega.contains(QStringLiteral("3")));
    EXPECT_TRUE(p.setMega(std::nullopt, {3, true}));
    EXPECT_TRUE(p.activeMega.isEmpty());
    EXPECT_TRUE(p.setMega(std::nullopt, {3, true})); // nothing to clear still applies
}

TEST_F(Collection, JournalCountsCatchesPerLocalDay) {
    const PokemonCalendar east = test::eastCalendar();
    // 20:00 UTC on 4 March is already 5 March, 01:30, five and a half hours east.
    const PokemonDate evening = test::utcDate(2025, 3, 4, 20);
    p.record({7, false}, true, evening, east);
    p.record({7, true}, true, evening.addingSeconds(60), east);
    p.record({25, false}, true, evening.addingSeconds(120), east);
    // The failed attempt falls on the same day but must not raise the day's three catches.
    p.record({25, false}, false, evening.addingSeconds(180), east);

    ASSERT_EQ(p.goals.summaries.size(), 1);
    const PokemonDailySummary& day = p.goals.summaries.front();
    EXPECT_EQ(day.day, QStringLiteral("2025-03-05"));
    EXPECT_EQ(day.catches, 3);
    EXPECT_EQ(day.shiny, 1);
    // The shiny catch of an already caught species is not new.
    EXPECT_EQ(day.newSpecies, (std::set<qint64>{7, 25}));
    // The per-species counts add both forms together, so species 7 has two, while the shiny one is
    // also counted on its own above.
    EXPECT_EQ(day.species, (QMap<qint64, qint64>{{7, 2}, {25, 1}}));
    EXPECT_EQ(p.todaySummary(evening, east), day);
    // Asking for a day without an entry gives an empty summary, not the nearest day.
    EXPECT_EQ(p.todaySummary(evening, utc).catches, 0); // still 4 March in UTC
}

TEST_F(Collection, JournalKeepsTheSevenLatestDaysInOrder) {
    // Recorded out of order: days 3..9 of March, then 1 and 10.
    const int order[] = {5, 3, 9, 4, 8, 6, 7, 1, 10};
    // The first seven rounds fill the journal with days 3 to 9. Day 1 is then older than all of
    // them and is not kept, and day 10 pushes out day 3. Species 7 is new only on day 5, the first
    // one recorded, even though earlier dates follow.
    for (int day : order)
        p.record({7, false}, true, test::utcDate(2025, 3, day, 12), utc);
    // A second catch on a day already in the journal adds to that entry instead of making another.
    p.record({7, false}, true, test::utcDate(2025, 3, 10, 13), utc);

    QStringList days;
    for (const PokemonDailySummary& s : p.goals.summaries)
        days << s.day;
    EXPECT_EQ(days, (QStringList{"2025-03-04", "2025-03-05", "2025-03-06", "2025-03-07",
                                 "2025-03-08", "2025-03-09", "2025-03-10"}));
    EXPECT_EQ(p.goals.summaries.last().catches, 2);
    // Only the very first catch of the species was new.
    for (const PokemonDailySummary& s : p.goals.summaries)
        EXPECT_EQ(s.newSpecies.empty(), s.day != QStringLiteral("2025-03-05"))
            << s.day.toStdString();
}

} // namespace
