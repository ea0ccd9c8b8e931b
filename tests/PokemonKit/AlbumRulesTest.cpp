/*
 * Checks how PokemonProgress follows, lures for, claims and rewards albums, and how a legend trail
 * runs from its first stage to its catch. Each test starts from an empty record, writes berries,
 * catches or stored trails straight into it, then calls the rule and reads the fields it should
 * have moved. An attempt that must fail goes through expectRefused as a callable, while validFor
 * looks at the finished record. Catches feed all the rules here: they shrink the missing species,
 * fill albums, supply trail types and let a trail be completed.
 */
#include "PokemonKit/PokemonAlbumRules.h"
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonRuleChecks.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nimbrel;

namespace {

using Album = PokemonAlbum;

// The fixture with every album species it lacks added in generation 1, typed for the album's
// terrain, so that every album can be completed.
const PokemonCatalog& albumCatalog() {
    // Built on the first call and then shared, so each test reads the same catalogue by reference.
    // A test that needs a different one has to copy it first.
    static const PokemonCatalog catalog = [] {
        PokemonCatalog c = test::speciesFixture();
        for (Album album : allCases<Album>()) {
            // Only the first type of the terrain is used. A terrain that lists no types falls back
            // to normal, since front() on an empty list is undefined.
            const QStringList albumTypes = types(terrain(album));
            const QStringList typed{albumTypes.isEmpty() ? QStringLiteral("normal")
                                                         : albumTypes.front()};
            for (qint64 id : species(album)) {
                // The check against the growing list also covers species that stand in two albums,
                // such as 7: the first album visited adds it and later ones leave it alone, so ids
                // stay unique.
                if (!findSpecies(c, id))
                    c.append(test::makeSpecies(id, typed, 120));
            }
        }
        return c;
    }();
    return catalog;
}

// Reduces species to their ids but keeps order and duplicates, so comparisons with the result
// check the sequence as well as the content.
QList<qint64> ids(const QList<PokemonSpecies>& list) {
    QList<qint64> out;
    for (const PokemonSpecies& s : list)
        out.append(s.id);
    return out;
}

// Members are initialised in declaration order, so uuids has to stay above p, which is constructed
// from it.
struct AlbumRules : testing::Test {
    test::SequentialUuidSource uuids;
    PokemonProgress p{uuids};
    const PokemonCatalog& catalog = albumCatalog();
    const PokemonCalendar east = test::eastCalendar();
    const PokemonDate now = test::utcDate(2025, 3, 4, 20); // 5 March, 01:30 in `east`

    // Catches one copy of each album species in the given variant. Variants already owned are
    // skipped, so completing two overlapping albums does not raise the count of a shared species.
    void complete(Album album, bool shiny = false) {
        for (qint64 id : species(album)) {
            if (!p.owns({id, shiny}))
                test::addCatches(p, {id, shiny}, 1);
        }
    }
};

// --- Following an album and its lure ---------------------------------------------------------

TEST_F(AlbumRules, MissingSpeciesKeepCatalogueOrderAndHonourLockedGenerations) {
    // The ids are deliberately out of numeric order: a result sorted by id would give 54, 60, 129
    // and fail. Species 60 is the only one in generation 2.
    const PokemonCatalog ocean{
        test::makeSpecies(129, {QStringLiteral("water")}, 255),
        test::makeSpecies(7, {QStringLiteral("water")}, 45),
        test::makeSpecies(60, {QStringLiteral("water")}, 255, 2),
        test::makeSpecies(54, {QStringLiteral("water")}, 190),
        test::makeSpecies(8, {QStringLiteral("water")}, 45), // not in the album
    };
    test::addCatches(p, {7, true}, 1); // any variant counts as caught
    // The last argument decides whether species of locked generations are left out: false keeps
    // 60, true drops it.
    EXPECT_EQ(ids(p.missingSpecies(Album::ocean, ocean, false)), (QList<qint64>{129, 60, 54}));
    // Generation 2 is still locked: 1 of 4 generation 1 species caught.
    EXPECT_EQ(ids(p.missingSpecies(Album::ocean, ocean, true)), (QList<qint64>{129, 54}));
}

TEST_F(AlbumRules, SuggestedTerrainLooksWhereTheMissingSpeciesLive) {
    // Every species gets the same catch rate and, unless stated, generation 1, so cases differ
    // only in types and in what is locked.
    auto one = [](qint64 id, QStringList types, qint64 generation = 1) {
        return test::makeSpecies(id, types, 100, generation);
    };
    const QString fire = QStringLiteral("fire"), water = QStringLiteral("water"),
                  rock = QStringLiteral("rock"), bug = QStringLiteral("bug");
    // An album with its own terrain answers with that terrain, so ocean gives water even for a
    // fire species. Otherwise the types of the missing species vote: two fire against one water
    // gives volcano, while one rock and one bug tie and forest wins. In the locked case the two
    // rock species belong to generation 2 and are ignored, which leaves fire to decide.
    const struct {
        const char* name;
        Album album;
        PokemonCatalog catalog;
        std::optional<PokemonTerrain> terrain;
    } cases[] = {
        {"an album terrain whatever the types",
         Album::ocean,
         {one(54, {fire})},
         PokemonTerrain::water},
        {"the most matches",
         Album::starters,
         {one(1, {fire}), one(4, {fire}), one(7, {water})},
         PokemonTerrain::volcano},
        {"a tie goes to the earlier terrain",
         Album::starters,
         {one(1, {rock}), one(4, {bug})},
         PokemonTerrain::forest},
        {"no match anywhere: water",
         Album::eevee,
         {one(133, {}), one(134, {})},
         PokemonTerrain::water},
        {"locked species do not count",
         Album::starters,
         {one(1, {fire}), one(2, {fire}), one(4, {rock}, 2), one(7, {rock}, 2)},
         PokemonTerrain::volcano},
        {"nothing missing", Album::meadow, {}, std::nullopt},
        {"only locked species missing",
         Album::cave,
         {one(1, {fire}), one(2, {fire}), one(23, {fire}, 2)},
         std::nullopt},
    };
    // Nothing is caught in any case, so each open album species in the case's catalogue counts as
    // missing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p.suggestedTerrain(c.album, c.catalog), c.terrain);
    }
}

// Walks through the conditions one at a time, restoring the berries before each later step so that
// a refusal has a single cause.
TEST_F(AlbumRules, LureCostsThreeBerriesAndNeedsTargetsOnTheSelectedTerrain) {
    auto activate = [&](PokemonProgress& q) {
        return q.activateAlbumLure(catalog);
    };
    // Exactly the price of a lure, so the refusals that follow are not due to berries.
    p.adventure.berries = 3;
    test::expectRefused(p, activate); // no album followed
    EXPECT_TRUE(p.trackAlbum(Album::ocean));

    // The ocean's missing species are all water species: none matches the cave terrain.
    p.terrain = PokemonTerrain::cave;
    // Berries and a followed album are both in place now; the lack of a matching species on the
    // selected terrain is what refuses the lure.
    test::expectRefused(p, activate);
    EXPECT_TRUE(p.albumLureTargets(catalog).empty());

    p.terrain = PokemonTerrain::all;
    // One berry short of the price, with the terrain already suitable.
    p.adventure.berries = 2;
    test::expectRefused(p, activate);
    p.adventure.berries = 3;
    ASSERT_TRUE(p.activateAlbumLure(catalog));
    EXPECT_EQ(p.adventure.berries, 0);
    EXPECT_EQ(p.goals.lureAlbum, Album::ocean);
    EXPECT_EQ(p.goals.lureRemaining, 10);
    // The targets are worked out from the catalogue and the catches at the time of the call, which
    // is why a later catch changes them without touching the lure.
    EXPECT_EQ(p.albumLureTargets(catalog), (std::set<qint64>{7, 54, 60, 72, 98, 129}));
    EXPECT_TRUE(test::validFor(p, catalog));

    // Following another album leaves the running lure alone; a second lure waits for it.
    p.adventure.berries = 9;
    // The followed album and the album of the running lure are separate fields: tracking cave
    // moves the first and leaves ocean in the second.
    EXPECT_TRUE(p.trackAlbum(Album::cave));
    EXPECT_EQ(p.goals.lureAlbum, Album::ocean);
    // Nine berries would pay for three lures, so it is the running lure that blocks this one.
    test::expectRefused(p, activate);

    // Caught species drop out of the targets; with no count left there are none at all.
    test::addCatches(p, {54, false}, 1);
    EXPECT_EQ(p.albumLureTargets(catalog), (std::set<qint64>{7, 60, 72, 98, 129}));
    p.goals.lureRemaining = 0;
    EXPECT_TRUE(p.albumLureTargets(catalog).empty());
}

// Cancelling clears both the lure's album and its count but keeps the followed album. Of 4 berries
// 3 went into the lure, and the 1 left shows that nothing came back.
TEST_F(AlbumRules, CancellingEndsARunningLureWithoutRefund) {
    test::expectRefused(p, [](PokemonProgress& q) { return q.cancelAlbumLure(); });
    p.trackAlbum(Album::meadow);
    p.adventure.berries = 4;
    ASSERT_TRUE(p.activateAlbumLure(catalog));
    EXPECT_TRUE(p.cancelAlbumLure());
    EXPECT_EQ(p.goals.lureRemaining, 0);
    EXPECT_FALSE(p.goals.lureAlbum);
    EXPECT_EQ(p.adventure.berries, 1);
    EXPECT_EQ(p.goals.trackedAlbum, Album::meadow);
    test::expectRefused(p, [](PokemonProgress& q) { return q.cancelAlbumLure(); });
}

TEST_F(AlbumRules, RewardsOfClaimedAlbumsChangeTheIslandsLook) {
    auto use = [](Album album) {
        // The album is captured by value because the returned callable outlives the parameter of
        // the outer lambda.
        return [album](PokemonProgress& q) {
            return q.useAlbumReward(album);
        };
    };
    test::expectRefused(p, use(Album::meadow)); // not claimed

    // All four are claimed up front, so the later refusals cannot come from an unclaimed album.
    for (Album album : {Album::meadow, Album::starters, Album::forest, Album::eevee}) {
        complete(album);
        ASSERT_TRUE(p.claimAlbum(album, now, east));
    }
    ASSERT_TRUE(p.useAlbumReward(Album::meadow));
    EXPECT_EQ(p.goals.rewardAlbum, Album::meadow);

    ASSERT_TRUE(p.useAlbumReward(Album::starters));
    // Meadow's reward is remembered in rewardAlbum, whereas applying starters clears that field
    // and shows in the background and decoration instead.
    EXPECT_FALSE(p.goals.rewardAlbum);
    EXPECT_EQ(p.expansion.background, PokemonBiome::coast);
    EXPECT_EQ(p.expansion.decoration, PokemonDecoration::leaves);

    // Eevee changes the decoration and keeps the coast background; forest, further down, changes
    // the background and keeps the stars.
    ASSERT_TRUE(p.useAlbumReward(Album::eevee));
    EXPECT_EQ(p.expansion.background, PokemonBiome::coast);
    EXPECT_EQ(p.expansion.decoration, PokemonDecoration::stars);

    ASSERT_TRUE(p.useAlbumReward(Album::forest));
    EXPECT_EQ(p.expansion.background, PokemonBiome::cave);
    EXPECT_EQ(p.expansion.decoration, PokemonDecoration::stars);
    EXPECT_TRUE(test::validFor(p, catalog));

    // A look that is no longer open refuses the whole change, the reward album included.
    ASSERT_TRUE(p.useAlbumReward(Album::meadow));
    p.expansion.decoration = PokemonDecoration::flowers; // no variant has 5 hearts
    test::expectRefused(p, use(Album::starters));
    // Puts back an open decoration, so that the background alone causes the next refusal.
    p.expansion.decoration = PokemonDecoration::leaves;
    p.expansion.background = PokemonBiome::mountain; // no badge
    // Eevee's reward would leave the background as it is, yet a background that is not open still
    // blocks it: the resulting look is judged as a whole.
    test::expectRefused(p, use(Album::eevee));
}

// --- Claiming albums and pinning a target ----------------------------------------------------

TEST_F(AlbumRules, AlbumCountsSpeciesEverCaughtInAnyVariant) {
    test::addCatches(p, {1, false}, 1);
    // Two shiny copies add one species, the same as a single normal copy would.
    test::addCatches(p, {7, true}, 2);
    EXPECT_EQ(p.albumCount(Album::starters), 2);
    EXPECT_EQ(p.albumCount(Album::ocean), 1); // 7 stands in both albums
    test::expectRefused(
        p, [&](PokemonProgress& q) { return q.claimAlbum(Album::starters, now, east); });

    // Copies given away still count.
    test::addCatches(p, {4, false}, 2);
    // One copy exchanged and one evolved use up both catches of species 4, and the album still
    // rises from 2 to 3.
    p.exchangedDuplicates.insert(QStringLiteral("4"), 1);
    p.adventure.evolvedCopies.insert(QStringLiteral("4"), 1);
    EXPECT_EQ(p.albumCount(Album::starters), 3);
}

TEST_F(AlbumRules, ClaimingATerrainAlbumPaysOnceAndEntersTheJournal) {
    complete(Album::volcano, true);
    // A razz berry held beforehand shows that the reward adds to the stock: 1 + 2 gives 3 razz,
    // while pinap goes from none to 2.
    p.goals.berries.insert(QStringLiteral("razz"), 1);
    ASSERT_TRUE(p.claimAlbum(Album::volcano, now, east));
    EXPECT_EQ(p.expansion.albums, std::set<Album>{Album::volcano});
    EXPECT_EQ(p.quantity(PokemonBall::ultra), 3);
    // The balls are also booked as rewards. Without that entry the ball ledger would look for
    // exchanged copies to pay for them.
    EXPECT_EQ(p.adventure.rewardBalls.value(QStringLiteral("ultra")), 3);
    EXPECT_EQ(p.adventure.berries, 3);
    EXPECT_EQ(p.berryCount(PokemonBerry::razz), 3);
    EXPECT_EQ(p.berryCount(PokemonBerry::pinap), 2);
    ASSERT_EQ(p.goals.summaries.size(), 1);
    EXPECT_EQ(p.goals.summaries[0].day, QStringLiteral("2025-03-05")); // the calendar's day
    EXPECT_EQ(p.goals.summaries[0].albums, std::set<Album>{Album::volcano});
    EXPECT_TRUE(test::validFor(p, catalog));

    test::expectRefused(
        p, [&](PokemonProgress& q) { return q.claimAlbum(Album::volcano, now, east); });
}

TEST_F(AlbumRules, ClaimingAnAlbumThatOpensALookGivesNoItems) {
    complete(Album::starters);
    complete(Album::eevee);
    // A moment that no day holds is refused.
    test::expectRefused(p, [](PokemonProgress& q) {
        return q.claimAlbum(Album::starters, PokemonDate(std::nan("")), test::utcCalendar());
    });
    ASSERT_TRUE(p.claimAlbum(Album::starters, now, east));
    // 86,400 seconds is one day, so the second claim falls on another calendar day and gets its
    // own journal entry instead of joining the first.
    ASSERT_TRUE(p.claimAlbum(Album::eevee, now.addingSeconds(86'400), east));
    EXPECT_TRUE(p.ballInventory.isEmpty());
    EXPECT_EQ(p.adventure.berries, 0);
    EXPECT_TRUE(p.goals.berries.isEmpty());
    ASSERT_EQ(p.goals.summaries.size(), 2);
    EXPECT_EQ(p.goals.summaries[0].albums, std::set<Album>{Album::starters});
    EXPECT_EQ(p.goals.summaries[1].albums, std::set<Album>{Album::eevee});
    EXPECT_TRUE(test::validFor(p, catalog));
}

TEST_F(AlbumRules, TargetIsASpeciesOfAnOpenGeneration) {
    ASSERT_TRUE(p.pinTarget(25, catalog));
    EXPECT_EQ(p.expansion.target, 25);
    test::expectRefused(p, [&](PokemonProgress& q) { return q.pinTarget(152, catalog); }); // gen 2
    test::expectRefused(p, [&](PokemonProgress& q) { return q.pinTarget(9999, catalog); });
    // Clearing the target needs no species, so it succeeds with any catalogue, even the empty one
    // below.
    EXPECT_TRUE(p.pinTarget(std::nullopt, catalog));
    EXPECT_FALSE(p.expansion.target);
    EXPECT_TRUE(p.pinTarget(std::nullopt, {}));
}

// --- Legend trails ---------------------------------------------------------------------------

TEST_F(AlbumRules, TrailsClimbStageByStageOnGameTotals) {
    const PokemonLegend zapdos = PokemonLegend::zapdos;
    auto advance = [&](PokemonProgress& q) {
        return q.advanceTrail(zapdos, catalog);
    };
    // A legend without a stored trail reads as a default trail: stage 0, no encounters, not
    // completed.
    EXPECT_EQ(p.trail(zapdos), PokemonLegendTrail());
    EXPECT_EQ(p.trailProgress(zapdos, catalog), (PokemonTrailProgress{0, 3}));
    test::expectRefused(p, advance);

    test::addCatches(p, {1, false}, 1); // grass, poison
    test::addCatches(p, {1, true}, 1);  // the same types again
    // The first stage counts distinct types among the catches, so the shiny copy adds nothing to
    // grass and poison.
    EXPECT_EQ(p.trailProgress(zapdos, catalog), (PokemonTrailProgress{2, 3}));
    test::addCatches(p, {4, false}, 1); // fire
    test::addCatches(p, {7, false}, 1); // water: more than three still reads 3
    EXPECT_EQ(p.trailProgress(zapdos, catalog), (PokemonTrailProgress{3, 3}));
    ASSERT_TRUE(p.advanceTrail(zapdos, catalog));
    EXPECT_EQ(p.trail(zapdos).stage, 1);
    EXPECT_EQ(p.trail(PokemonLegend::moltres).stage, 0); // each legend has its own trail

    // Progress belongs to the current stage: after advancing, the goal becomes 2 trips and the
    // types no longer matter.
    EXPECT_EQ(p.trailProgress(zapdos, catalog), (PokemonTrailProgress{0, 2}));
    p.adventure.tripsCompleted = 1;
    test::expectRefused(p, advance);
    p.adventure.tripsCompleted = 5; // totals of the whole game, capped at the goal
    EXPECT_EQ(p.trailProgress(zapdos, catalog), (PokemonTrailProgress{2, 2}));
    ASSERT_TRUE(p.advanceTrail(zapdos, catalog));

    // The last step up asks for 3 stamps.
    p.adventure.stamps = 3;
    EXPECT_EQ(p.trailProgress(zapdos, catalog), (PokemonTrailProgress{3, 3}));
    ASSERT_TRUE(p.advanceTrail(zapdos, catalog));
    EXPECT_EQ(p.trail(zapdos), (PokemonLegendTrail{3, 0, false}));
    // Stage 3 is the top. Its progress reads 1 of 1, but there is no further stage, so advancing
    // is refused despite the full count.
    EXPECT_EQ(p.trailProgress(zapdos, catalog), (PokemonTrailProgress{1, 1}));
    test::expectRefused(p, advance);
}

TEST_F(AlbumRules, TrailsNeedTheirLegendInAnOpenGeneration) {
    // Grass, poison and fire fill the first stage, so only the state of the legend in the
    // catalogue can hold the trail back.
    test::addCatches(p, {1, false}, 1);
    test::addCatches(p, {4, false}, 1);
    PokemonCatalog withoutZapdos = catalog;
    withoutZapdos.removeIf([](const PokemonSpecies& s) { return s.id == 145; });
    PokemonCatalog lockedZapdos = catalog;
    for (PokemonSpecies& s : lockedZapdos) {
        if (s.id == 145)
            s.generation = 2;
    }
    for (const PokemonCatalog* c : {&withoutZapdos, &lockedZapdos}) {
        test::expectRefused(
            p, [&](PokemonProgress& q) { return q.advanceTrail(PokemonLegend::zapdos, *c); });
    }
    // Trails are stored under the species id as text. Stage 3 with no encounters would grant a
    // free one, which leaves the catalogue as the reason for refusal.
    p.expansion.trails.insert(QStringLiteral("145"), PokemonLegendTrail{3, 0, false});
    for (const PokemonCatalog* c : {&withoutZapdos, &lockedZapdos}) {
        test::expectRefused(p, [&](PokemonProgress& q) {
            return q.takeLegendEncounter(PokemonLegend::zapdos, *c);
        });
    }
}

TEST_F(AlbumRules, LegendEncountersAreFreeOnceThenCostFiveBerries) {
    const PokemonLegend zapdos = PokemonLegend::zapdos;
    auto take = [&](PokemonProgress& q) {
        return q.takeLegendEncounter(zapdos, catalog);
    };
    test::expectRefused(p, take); // no trail stored
    p.expansion.trails.insert(QStringLiteral("145"), PokemonLegendTrail{2, 0, false});
    // The encounter opens at stage 3; a trail at stage 2 is not enough.
    test::expectRefused(p, take);

    p.expansion.trails.insert(QStringLiteral("145"), PokemonLegendTrail{3, 0, false});
    // No berries are held here, which proves that the first encounter is free. It is recorded on
    // the trail, and that count is what makes the next one cost 5.
    EXPECT_EQ(p.takeLegendEncounter(zapdos, catalog), (PokemonIdentity{145, false}));
    EXPECT_EQ(p.trail(zapdos).encounters, 1);
    EXPECT_EQ(p.adventure.berries, 0);

    p.adventure.berries = 4;
    test::expectRefused(p, take);
    p.adventure.berries = 5;
    EXPECT_EQ(p.takeLegendEncounter(zapdos, catalog), (PokemonIdentity{145, false}));
    EXPECT_EQ(p.adventure.berries, 0);
    EXPECT_EQ(p.trail(zapdos), (PokemonLegendTrail{3, 2, false}));
    EXPECT_TRUE(test::validFor(p, catalog));

    // With berries to spare, the refusal comes from the encounter count having reached its limit
    // of 1,000,000.
    p.adventure.berries = 50;
    p.expansion.trails.insert(QStringLiteral("145"), PokemonLegendTrail{3, 1'000'000, false});
    test::expectRefused(p, take);
}

TEST_F(AlbumRules, CatchingTheLegendAtStageThreeCompletesItsTrail) {
    p.expansion.trails.insert(QStringLiteral("145"), PokemonLegendTrail{2, 0, false});
    test::addCatches(p, {145, true}, 1);
    // finishLegendCatch gives no result to pass on, so the callable returns false itself. Neither
    // call may change the record: 145 is caught but its trail is at stage 2, and 25 has no trail.
    test::expectRefused(p, [](PokemonProgress& q) {
        q.finishLegendCatch(145);
        q.finishLegendCatch(25);
        return false;
    });

    p.expansion.trails.insert(QStringLiteral("145"), PokemonLegendTrail{3, 1, false});
    p.finishLegendCatch(144); // another legend's trail is not stored
    p.finishLegendCatch(145); // a shiny catch counts too
    // Only the completed flag changes; the stage and the encounter count are kept.
    EXPECT_EQ(p.trail(PokemonLegend::zapdos), (PokemonLegendTrail{3, 1, true}));
    EXPECT_EQ(p.trail(PokemonLegend::articuno), PokemonLegendTrail());
    EXPECT_TRUE(test::validFor(p, catalog));
    test::expectRefused(p, [&](PokemonProgress& q) {
        return q.takeLegendEncounter(PokemonLegend::zapdos, catalog);
    });

    // Without a catch record of the legend the trail stays open: a completed trail needs one.
    p.expansion.trails.insert(QStringLiteral("146"), PokemonLegendTrail{3, 1, false});
    test::expectRefused(p, [](PokemonProgress& q) {
        q.finishLegendCatch(146);
        return false;
    });
}

} // namespace
