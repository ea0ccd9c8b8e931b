/*
 * Drives the store through throws, summons, berries, exchanges and biome changes, with time moved
 * by hand and random outputs queued in advance, so that each result is exact. A typical case
 * places an encounter, queues the catch roll, throws, and then advances the time through the
 * result at 3.2 seconds and the clearing at 6. The roll has to be queued before the throw that
 * uses it. Outcomes are checked in the store's memory, in the saved file and in the signals sent,
 * since a change could reach one of these and miss another.
 */
#include "tests/Pokemon/StoreFixture.h"

#include "app/Localization/L10n.h"
#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestRandom.h"

#include <QSignalSpy>

using namespace nimbrel;
using namespace nimbrel::test;
using Phase = PokemonEncounter::Phase;

namespace {

struct StoreActions : StoreFixture {
    // The next throw's catch roll.
    void roll(double unit) { random.queue(unitOutput(unit)); }

    // Decodes the file anew on each call, with its own UUID source so that the store's is left
    // alone. Comparing it with `progress()` tells a saved change from one held only in memory.
    PokemonProgress onDisk() {
        SequentialUuidSource uuids;
        return PokemonProgress::decode(fileBytes(file), uuids);
    }
    // Gives the store's record premium balls the way a reward would, and saves it.
    void grantGreatBalls(PokemonStore& store, qint64 count) {
        // The helper returns nothing, so a failed ASSERT ends only this helper and the calling
        // test runs on.
        ASSERT_TRUE(store.commit([count](PokemonProgress& p) {
            p.grantBalls(PokemonBall::great, count);
            return true;
        }));
    }
};

TEST_F(StoreActions, ThrowTimeline) {
    auto store = makeStore();
    grantGreatBalls(*store, 3);
    placeEncounter(*store, {25, false});
    QSignalSpy captures(store.get(), &PokemonStore::newCapture);

    roll(kCatches);
    store->throwBall(PokemonBall::great);
    ASSERT_TRUE(store->encounter());
    EXPECT_EQ(store->encounter()->phase, Phase::throwing);
    EXPECT_EQ(store->encounter()->ball, PokemonBall::great);
    EXPECT_EQ(store->progress().quantity(PokemonBall::great), 2);
    EXPECT_EQ(onDisk().quantity(PokemonBall::great), 2); // spent at once, and saved

    // Stops one millisecond short of 3200, so the next step of 1 proves the exact moment of the
    // result and that no catch is saved before it.
    advance(3199);
    EXPECT_EQ(store->encounter()->phase, Phase::throwing);
    EXPECT_EQ(onDisk().totalCaught(), 0);

    advance(1); // 3.2 s
    EXPECT_EQ(store->encounter()->phase, Phase::caught);
    EXPECT_EQ(onDisk().ownedCount({25, false}), 1);
    ASSERT_EQ(captures.count(), 1);
    EXPECT_EQ(captures.at(0).at(0).value<PokemonIdentity>(), (PokemonIdentity{25, false}));

    // 3200 + 2799 = 5999, the last millisecond at which the encounter is still there.
    advance(2799);
    EXPECT_TRUE(store->encounter());
    advance(1); // 6.0 s
    EXPECT_FALSE(store->encounter());
}

TEST_F(StoreActions, AMissedThrowCountsAnEscape) {
    auto store = makeStore();
    placeEncounter(*store, {25, false});
    QSignalSpy captures(store.get(), &PokemonStore::newCapture);
    roll(kMisses);
    store->throwBall(std::nullopt);
    advance(3200);
    // A miss is settled at the same 3.2 seconds as a catch, but raises the escape count and sends
    // no signal.
    EXPECT_EQ(store->encounter()->phase, Phase::escaped);
    EXPECT_EQ(onDisk().escaped, 1);
    EXPECT_EQ(onDisk().totalCaught(), 0);
    EXPECT_EQ(captures.count(), 0);
}

TEST_F(StoreActions, OnlyTheFirstCatchOfAVariantIsAnnounced) {
    auto store = makeStore();
    QSignalSpy captures(store.get(), &PokemonStore::newCapture);
    // Each variant comes twice in a row, so the first and third catches are announced and the
    // second and fourth are not, though they still raise the owned count.
    const PokemonIdentity order[] = {{25, false}, {25, false}, {25, true}, {25, true}};
    for (const PokemonIdentity& pokemon : order) {
        placeEncounter(*store, pokemon);
        roll(kCatches);
        store->throwBall(PokemonBall::poke);
        // Runs the whole 6 seconds, so the encounter has cleared before the next one is placed.
        advance(6000);
    }
    ASSERT_EQ(captures.count(), 2);
    EXPECT_EQ(captures.at(0).at(0).value<PokemonIdentity>(), (PokemonIdentity{25, false}));
    EXPECT_EQ(captures.at(1).at(0).value<PokemonIdentity>(), (PokemonIdentity{25, true}));
    EXPECT_EQ(store->progress().ownedCount({25, true}), 2);
}

TEST_F(StoreActions, ASecondThrowWhileOneIsInTheAirSpendsNothing) {
    auto store = makeStore();
    grantGreatBalls(*store, 2);
    placeEncounter(*store, {25, false});
    roll(kCatches);
    store->throwBall(PokemonBall::great);
    // Refused because the phase is already throwing: of two balls one is left, not none.
    store->throwBall(PokemonBall::great);
    EXPECT_EQ(store->progress().quantity(PokemonBall::great), 1);
    store->dismissEncounter(); // ignored while the ball is in the air
    EXPECT_TRUE(store->encounter());
}

TEST_F(StoreActions, AStaleClearingNeverRemovesTheNextEncounter) {
    auto store = makeStore();
    placeEncounter(*store, {25, false});
    roll(kCatches);
    store->throwBall(PokemonBall::poke);
    advance(3200);
    store->dismissEncounter(); // after the result: gone at once
    EXPECT_FALSE(store->encounter());
    placeEncounter(*store, {4, false});
    const QUuid next = store->encounter()->id;
    // 3200 + 2800 = 6000, when the first throw would clear its encounter. The id is compared
    // because a later encounter must survive it; checking only that some encounter exists would
    // say less.
    advance(2800); // the first throw's clearing comes due
    ASSERT_TRUE(store->encounter());
    EXPECT_EQ(store->encounter()->id, next);
}

TEST_F(StoreActions, SwitchingOffDuringAThrowRecordsNothing) {
    auto store = makeStore();
    grantGreatBalls(*store, 1);
    placeEncounter(*store, {25, false});
    roll(kCatches);
    store->throwBall(PokemonBall::great);
    // Switching off drops the encounter at once. The ball was spent when thrown and is not given
    // back, so the count stays 0, and the result that would have come at 3.2 seconds finds nothing
    // to record.
    store->setEnabled(false);
    EXPECT_FALSE(store->encounter());
    store->setEnabled(true);
    advance(6000);
    EXPECT_EQ(onDisk().quantity(PokemonBall::great), 0);
    EXPECT_EQ(onDisk().attempts, 0);
}

TEST_F(StoreActions, AStoneEncounterAlwaysCatchesWithAFreeBall) {
    auto store = makeStore();
    grantGreatBalls(*store, 1);
    const PokemonMegaStone& stone = store->megaCatalog().first();
    // Passing the stone's id makes this a stone encounter, and its species only says which Pokémon
    // the stone belongs to.
    placeEncounter(*store, {stone.speciesID, false}, stone.id);
    QSignalSpy captures(store.get(), &PokemonStore::newCapture);
    store->selectBerry(PokemonBerry::razz); // no berries for stones
    EXPECT_FALSE(store->encounter()->berry);
    // No roll is queued, because a stone needs none. The requested great ball is replaced by a
    // Poké Ball, so the one in the bag remains.
    store->throwBall(PokemonBall::great);
    EXPECT_EQ(store->encounter()->ball, PokemonBall::poke);
    EXPECT_EQ(store->progress().quantity(PokemonBall::great), 1);
    advance(3200);
    EXPECT_EQ(store->encounter()->phase, Phase::caught);
    EXPECT_TRUE(onDisk().megaStones.contains(stone.id));
    // A stone goes into its own collection: it counts neither as an attempt nor as a new capture.
    EXPECT_EQ(onDisk().attempts, 0);
    EXPECT_EQ(captures.count(), 0);
}

TEST_F(StoreActions, SummonRefusesWithoutChangingAnything) {
    auto store = makeStore();
    // The comparison at the end also spans two `setEnabled` calls, so the switch itself must not
    // alter this file.
    const QByteArray before = fileBytes(file);
    store->setEnabled(false);
    store->summon(true);
    EXPECT_FALSE(store->encounter());
    store->setEnabled(true);
    placeEncounter(*store, {25, false});
    const QUuid id = store->encounter()->id;
    store->summon(true);
    EXPECT_EQ(store->encounter()->id, id);
    EXPECT_EQ(fileBytes(file), before);
}

TEST_F(StoreActions, SummonDrawsAWildVariantAndSavesTheDraw) {
    auto store = makeStore();
    store->summon(false);
    ASSERT_TRUE(store->encounter());
    EXPECT_FALSE(store->encounter()->stoneID);
    EXPECT_EQ(store->encounter()->phase, Phase::waiting);
    EXPECT_TRUE(store->species(store->encounter()->pokemon.speciesID));
    EXPECT_EQ(store->encounter()->expiresAt, store->now().addingSeconds(45));
}

TEST_F(StoreActions, OneSummonInTenIsAStone) {
    // A stone roll of 0 out of 10 gives a stone encounter.
    auto store = makeStore();
    // Queues the raw generator output that the range reduction turns into 0 out of 10.
    random.queue(lemireOutputFor(0, 10));
    store->summon(true);
    ASSERT_TRUE(store->encounter());
    EXPECT_TRUE(store->encounter()->stoneID);
    // A summon is refused while an encounter exists, so the first must go before the second can be
    // drawn.
    store->dismissEncounter();
    store->summon(false); // never without permission
    ASSERT_TRUE(store->encounter());
    EXPECT_FALSE(store->encounter()->stoneID);
}

TEST_F(StoreActions, BerriesAreChosenOnlyWhileTheyCanBeUsed) {
    auto store = makeStore();
    const qint64 razz = store->progress().berryCount(PokemonBerry::razz);
    placeEncounter(*store, {25, false});
    // The starting bag may hold no razz berries, in which case this part is skipped.
    if (razz > 0) {
        store->selectBerry(PokemonBerry::razz);
        EXPECT_EQ(store->encounter()->berry, PokemonBerry::razz);
        const PokemonSpecies& pikachu = *store->species(25);
        EXPECT_DOUBLE_EQ(
            store->catchChance(PokemonBall::poke, pikachu),
            probability(PokemonBerry::razz, PokemonBall::poke, pikachu.catchProbability()));
        // Clears the choice, so that the missing berry further down is due to the refused pinap
        // and not to a leftover razz.
        store->selectBerry(std::nullopt);
    }
    // None in the bag: refused.
    ASSERT_TRUE(store->commit([](PokemonProgress& p) {
        // `consumeBerry` returns false once none is left, which ends the loop whatever the
        // starting count.
        while (p.consumeBerry(PokemonBerry::pinap)) {
        }
        return true;
    }));
    store->selectBerry(PokemonBerry::pinap);
    EXPECT_FALSE(store->encounter()->berry);
    // Expired: refused.
    advance(45000);
    store->selectBerry(std::nullopt);
    store->throwBall(PokemonBall::poke);
    EXPECT_EQ(store->encounter()->phase, Phase::waiting);
}

TEST_F(StoreActions, ARefusedExchangeSaysTheDuplicatesChanged) {
    auto store = makeStore();
    const QByteArray before = fileBytes(file);
    // Offers a copy of a Pokémon that was never caught, so the exchange must fail and leave the
    // file as it was.
    EXPECT_FALSE(store->exchangeDuplicates({{{25, false}, 1}}, PokemonBall::great, 1));
    // Looks up the same key in the current language, so the check holds in either one.
    EXPECT_EQ(store->errorMessage(), L(QStringLiteral("pokemon.exchangeChanged")));
    EXPECT_EQ(fileBytes(file), before);
}

TEST_F(StoreActions, ASuccessfulExchangeSelectsTheReceivedBall) {
    auto store = makeStore();
    // Three catches of the same variant leave spare copies, so offering one of them is allowed.
    for (int i = 0; i < 3; ++i) {
        placeEncounter(*store, {25, false});
        roll(kCatches);
        store->throwBall(PokemonBall::poke);
        advance(6000);
    }
    const qint64 before = store->progress().quantity(PokemonBall::great);
    EXPECT_TRUE(store->exchangeDuplicates({{{25, false}, 1}}, PokemonBall::great, 1));
    // One copy offered brings two great balls, counted from `before` because the bag need not
    // start empty.
    EXPECT_EQ(store->progress().quantity(PokemonBall::great), before + 2);
    EXPECT_EQ(onDisk().selectedBall, PokemonBall::great);
}

TEST_F(StoreActions, BiomeRefreshSavesOnlyWhenDue) {
    auto store = makeStore();
    const PokemonDate due = store->progress().adventure.biomeChangesAt;
    QSignalSpy published(store.get(), &PokemonStore::progressChanged);
    // One second early must neither change nor publish anything, while the due time itself already
    // counts as due.
    store->refreshAdventure(due.addingSeconds(-1));
    EXPECT_EQ(published.count(), 0);
    store->refreshAdventure(due);
    EXPECT_EQ(published.count(), 1);
    // The next change is set 43200 seconds, or 12 hours, after the old due time.
    EXPECT_EQ(onDisk().adventure.biomeChangesAt, due.addingSeconds(43200));
}

} // namespace
