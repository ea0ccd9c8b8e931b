#include "PokemonKit/PokemonGymRules.h"
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonRuleChecks.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestPrinters.h"
#include "tests/PokemonKit/support/PokemonTestRandom.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nimbrel;

namespace {

constexpr std::uint64_t kRollSteps = std::uint64_t(1) << 53;

// Scripts `count` rolls of exactly `roll` steps of the 2^53 between 0.9 and 1.1.
void pushRolls(test::ScriptedRandom& random, int count, std::uint64_t step = kRollSteps / 2) {
    for (int i = 0; i < count; ++i)
        random.pushDraw(step, kRollSteps + 1);
}

PokemonSpecies fighter(qint64 id, QList<qint64> stats,
                       QStringList types = {QStringLiteral("normal")}) {
    PokemonSpecies s = test::makeSpecies(id, types, 100);
    s.stats = std::move(stats);
    return s;
}

// The rock gym's opponents (74, 95, 111) and three challengers 1, 2, 3, all with the given stats.
PokemonCatalog rockGymCatalog(QList<qint64> challengerStats, QStringList challengerTypes,
                              QList<QList<qint64>> opponentStats) {
    PokemonCatalog c;
    for (qint64 id : {1, 2, 3})
        c.append(fighter(id, challengerStats, challengerTypes));
    const qint64 rivals[] = {74, 95, 111};
    for (int i = 0; i < 3; ++i)
        c.append(fighter(rivals[i], opponentStats[i]));
    return c;
}

struct GymRules : testing::Test {
    test::SequentialUuidSource uuids;
    PokemonProgress p{uuids};
    const QList<PokemonIdentity> party{{1, false}, {2, true}, {3, false}};

    void ownParty() {
        for (const PokemonIdentity& member : party)
            test::addCatches(p, member, 1);
    }
};

TEST(PokemonGymBattle, FightersComeFromClampedBaseStats) {
    const struct {
        QList<qint64> stats;
        qint64 hp, speed, attack, defence;
    } cases[] = {
        {{}, 110, 50, 31, 8},
        {{300}, 315, 50, 31, 8},
        {{0, -5, 255}, 61, 50, 15, 42},
        {{45, 49, 49, 65, 65, 45}, 105, 45, 31, 8},
        {{1, 255, 6, 1, 1, 999}, 61, 255, 100, 1},
    };
    for (const auto& c : cases) {
        const PokemonGymFighter f = PokemonGymFighter::from(fighter(9, c.stats));
        EXPECT_EQ(f.maxHP, c.hp);
        EXPECT_EQ(f.speed, c.speed);
        EXPECT_EQ(f.attackTerm, c.attack);
        EXPECT_EQ(f.defenceTerm, c.defence);
    }
}

TEST(PokemonGymBattle, DamageIsTruncatedAndAtLeastFive) {
    const PokemonGymFighter plain = PokemonGymFighter::from(fighter(9, {})); // 31 against 8
    const PokemonGymFighter wall = PokemonGymFighter::from(fighter(9, {100, 1, 255}));
    const struct {
        const PokemonGymFighter& attacker;
        const PokemonGymFighter& defender;
        bool bonus;
        double roll;
        qint64 damage;
    } cases[] = {
        {plain, plain, false, 0.9, 20}, {plain, plain, false, 1.1, 25},
        {plain, plain, false, 1.0, 23}, {plain, plain, true, 0.9, 31},
        {plain, plain, true, 1.1, 37},  {plain, wall, false, 1.1, 5}, // 31 - 42 < 0
        {wall, wall, true, 1.0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bonus << " " << c.roll);
        EXPECT_EQ(gymDamage(c.attacker, c.defender, c.bonus, c.roll), c.damage);
    }
}

TEST(PokemonGymBattle, RollsCoverTheClosedRangeInOneDraw) {
    test::ScriptedRandom random;
    random.pushDraw(0, kRollSteps + 1)
        .pushDraw(kRollSteps, kRollSteps + 1)
        .pushDraw(kRollSteps / 2, kRollSteps + 1);
    EXPECT_DOUBLE_EQ(gymRoll(random), 0.9);
    EXPECT_DOUBLE_EQ(gymRoll(random), 1.1);
    EXPECT_DOUBLE_EQ(gymRoll(random), 1.0);
    EXPECT_EQ(random.reads(), 3u);

    test::SplitMix64Random seeded(3);
    for (int i = 0; i < 1000; ++i) {
        const double r = gymRoll(seeded);
        ASSERT_GE(r, 0.9);
        ASSERT_LE(r, 1.1);
    }
}

TEST_F(GymRules, ChallengesNeedThreeOwnedSpeciesAndOpenOpponents) {
    const PokemonCatalog catalog = rockGymCatalog({}, {QStringLiteral("normal")}, {{}, {}, {}});
    ownParty();
    test::addCatches(p, {1, true}, 1);
    test::addCatches(p, {4, false}, 1);
    p.adventure.evolvedCopies.insert(QStringLiteral("4"), 1); // caught once, owned 0 times
    test::addCatches(p, {5, false}, 1);                       // owned, but not in the catalogue
    PokemonCatalog withFour = catalog;
    withFour.append(fighter(4, {}));

    PokemonCatalog withoutOpponent = catalog;
    withoutOpponent.removeIf([](const PokemonSpecies& s) { return s.id == 111; });
    PokemonCatalog lockedOpponent = catalog;
    lockedOpponent.last().generation = 3;
    PokemonCatalog lockedMember = catalog;
    lockedMember.first().generation = 3;

    const struct {
        const char* name;
        QList<PokemonIdentity> party;
        const PokemonCatalog* catalog;
    } cases[] = {
        {"two members", {{1, false}, {2, true}}, &catalog},
        {"four members", {{1, false}, {2, true}, {3, false}, {1, true}}, &catalog},
        {"a species twice, plain and shiny", {{1, false}, {2, true}, {1, true}}, &catalog},
        {"a variant never caught", {{1, false}, {2, false}, {3, false}}, &catalog},
        {"a variant owned 0 times", {{1, false}, {2, true}, {4, false}}, &withFour},
        {"a member missing from the catalogue", {{1, false}, {2, true}, {5, false}}, &catalog},
        {"a member of a locked generation", party, &lockedMember},
        {"an opponent missing from the catalogue", party, &withoutOpponent},
        {"an opponent of a locked generation", party, &lockedOpponent},
    };
    // A refused challenge keeps the previous result too.
    test::SplitMix64Random random(1);
    ASSERT_TRUE(p.challengeGym(PokemonGym::rock, party, catalog, random, uuids));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(p.canChallenge(PokemonGym::rock, c.party, *c.catalog));
        test::ScriptedRandom none;
        test::expectRefused(p, [&](PokemonProgress& q) {
            return q.challengeGym(PokemonGym::rock, c.party, *c.catalog, none, uuids);
        });
    }
}

TEST_F(GymRules, BattleRunsBoutByBoutAndPaysTheFirstBadge) {
    // Every fighter has default stats (110 hit points, 31 against 8, speed 50); the water-type
    // challengers hit the rock gym 1.5 times as hard. With every roll 1.0 a challenger takes
    // 34 hit points and an opponent 23.
    const PokemonCatalog catalog = rockGymCatalog({}, {QStringLiteral("water")}, {{}, {}, {}});
    ownParty();
    p.adventure.berries = 1;
    test::ScriptedRandom random;
    pushRolls(random, 21);
    ASSERT_TRUE(p.challengeGym(PokemonGym::rock, party, catalog, random, uuids));
    EXPECT_EQ(random.remaining(), 0u); // one roll per attack, nothing else drawn

    ASSERT_TRUE(p.expansion.gymResult);
    const PokemonGymResult& result = *p.expansion.gymResult;
    EXPECT_TRUE(result.won);
    EXPECT_TRUE(result.firstBadge);
    EXPECT_EQ(result.gym, PokemonGym::rock);
    EXPECT_EQ(result.party, party);
    ASSERT_EQ(result.turns.size(), 21);
    using T = PokemonGymTurn;
    // Ties in speed go to the challenger; hit points carry over from bout to bout.
    EXPECT_EQ(result.turns[0], (T{1, 74, true, 34, 76}));
    EXPECT_EQ(result.turns[1], (T{74, 1, false, 23, 87}));
    // 74 falls to the first attack of a bout: it does not strike back, and 95 starts a new
    // bout in which the challenger, at 41 hit points, attacks first again.
    EXPECT_EQ(result.turns[6], (T{1, 74, true, 34, 0}));
    EXPECT_EQ(result.turns[7], (T{1, 95, true, 34, 76}));
    // The first challenger falls to the second attack of a bout; the next one comes in.
    EXPECT_EQ(result.turns[10], (T{95, 1, false, 23, 0}));
    EXPECT_EQ(result.turns[11], (T{2, 95, true, 34, 8}));
    EXPECT_EQ(result.turns[13], (T{2, 95, true, 34, 0}));
    EXPECT_EQ(result.turns[14], (T{2, 111, true, 34, 76}));
    EXPECT_EQ(result.turns[20], (T{2, 111, true, 34, 0}));

    EXPECT_EQ(p.expansion.badges, std::set<PokemonGym>{PokemonGym::rock});
    EXPECT_EQ(p.adventure.berries, 6);
    EXPECT_TRUE(test::validFor(p, catalog));

    // A second win gives no badge and no berries.
    const QUuid firstID = result.id;
    pushRolls(random, 21);
    ASSERT_TRUE(p.challengeGym(PokemonGym::rock, party, catalog, random, uuids));
    EXPECT_TRUE(p.expansion.gymResult->won);
    EXPECT_FALSE(p.expansion.gymResult->firstBadge);
    EXPECT_NE(p.expansion.gymResult->id, firstID);
    EXPECT_EQ(p.adventure.berries, 6);
}

TEST_F(GymRules, FasterOpponentsStrikeFirstAndALossKeepsTheBadges) {
    // Plain challengers (no bonus at the rock gym) against faster opponents: each side takes
    // 23 a hit, the opponent first, so the challenger always falls first.
    const QList<qint64> fast{50, 50, 50, 50, 50, 60};
    const PokemonCatalog catalog =
        rockGymCatalog({}, {QStringLiteral("normal")}, {fast, fast, fast});
    ownParty();
    p.expansion.badges.insert(PokemonGym::rock);
    test::ScriptedRandom random;
    pushRolls(random, 200);
    ASSERT_TRUE(p.challengeGym(PokemonGym::rock, party, catalog, random, uuids));
    const PokemonGymResult& result = *p.expansion.gymResult;
    EXPECT_FALSE(result.won);
    EXPECT_FALSE(result.firstBadge);
    EXPECT_EQ(result.turns.first(), (PokemonGymTurn{74, 1, false, 23, 87}));
    EXPECT_EQ(result.turns.last().defender, 3);
    EXPECT_EQ(result.turns.last().hpLeft, 0);
    EXPECT_EQ(p.expansion.badges, std::set<PokemonGym>{PokemonGym::rock});
    EXPECT_EQ(p.adventure.berries, 0);
    EXPECT_TRUE(test::validFor(p, catalog));
}

TEST_F(GymRules, TheHundredAndTwentiethAttackDecides) {
    // Every attack does the least damage, 5: each side has 315-hit-point challengers (attack
    // 15 against defence 42), and the faster opponents strike first in every bout, so attack
    // 120 is the challenger's 60th. Opponents of 61, 61 and 170 hit points fall to exactly
    // 60 of them; with 175 hit points the third needs a 61st.
    const QList<qint64> wall{255, 1, 255, 1, 1, 1};
    for (const auto& [lastHPStat, won] : {std::pair{110, true}, std::pair{115, false}}) {
        SCOPED_TRACE(lastHPStat);
        const QList<qint64> small{1, 1, 255, 1, 1, 2};
        const QList<qint64> last{lastHPStat, 1, 255, 1, 1, 2};
        const PokemonCatalog catalog =
            rockGymCatalog(wall, {QStringLiteral("normal")}, {small, small, last});
        p = PokemonProgress(uuids);
        ownParty();
        test::SplitMix64Random random(17);
        ASSERT_TRUE(p.challengeGym(PokemonGym::rock, party, catalog, random, uuids));
        const PokemonGymResult& result = *p.expansion.gymResult;
        EXPECT_EQ(result.won, won);
        EXPECT_EQ(result.turns.size(), 120);
        EXPECT_TRUE(result.turns.last().playerAttacks);
        EXPECT_EQ(result.turns.last().hpLeft, won ? 0 : 5);
        EXPECT_EQ(p.expansion.badges.contains(PokemonGym::rock), won);
        EXPECT_TRUE(test::validFor(p, catalog));
    }
}

TEST_F(GymRules, ASeededGeneratorReplaysTheBattle) {
    const PokemonCatalog catalog = rockGymCatalog(
        {45, 49, 49, 65, 65, 45}, {QStringLiteral("grass")},
        {{40, 80, 100, 30, 30, 20}, {35, 45, 160, 30, 45, 70}, {80, 85, 95, 30, 30, 25}});
    ownParty();
    PokemonProgress again = p;
    test::SplitMix64Random first(2024), second(2024);
    ASSERT_TRUE(p.challengeGym(PokemonGym::rock, party, catalog, first, uuids));
    ASSERT_TRUE(again.challengeGym(PokemonGym::rock, party, catalog, second, uuids));
    EXPECT_EQ(p.expansion.gymResult->turns, again.expansion.gymResult->turns);
    EXPECT_EQ(p.expansion.gymResult->won, again.expansion.gymResult->won);
    EXPECT_EQ(first.next(), second.next());
}

} // namespace
