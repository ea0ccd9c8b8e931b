// The rules behind the species detail sheet, the catch-rate card and the ball bag.
#include "app/Pokemon/Detail/PokemonDetailLogic.h"

#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <gtest/gtest.h>

using namespace nimbrel;
using nimbrel::test::SequentialUuidSource;

namespace {

// Builds a catalogue entry from the few values a row cares about. The defaults, capture rate 200
// and not legendary, fall in the 80% catch band, and an empty type list becomes "normal".
PokemonSpecies species(qint64 id, QList<qint64> family, std::optional<qint64> from,
                       qint64 captureRate = 200, bool legendary = false, QStringList types = {}) {
    PokemonSpecies s;
    s.id = id;
    s.name = QStringLiteral("S%1").arg(id);
    s.evolutionIDs = family;
    s.evolvesFrom = from;
    s.captureRate = captureRate;
    s.legendary = legendary;
    s.types = types.isEmpty() ? QStringList{QStringLiteral("normal")} : types;
    return s;
}

// Flattens the family into (number, depth) pairs, so one comparison covers membership, order and
// depth together.
QList<std::pair<qint64, int>> familyOf(qint64 shown, const PokemonCatalog& catalog) {
    QList<std::pair<qint64, int>> out;
    for (const PokemonFamilyMember& m : evolutionFamily(findSpecies(catalog, shown), catalog))
        out.append({m.species->id, m.depth});
    return out;
}

TEST(DetailRules, EvolutionFamilyOrder) {
    using Family = QList<std::pair<qint64, int>>;
    // Parent links decide the depth, not the listed order. In the cycle row 2 and 3 name each
    // other as parent, so neither hangs from root 1 and only 1 remains. In the last row the parent
    // of 2 is outside the list, so 2 becomes the root at depth 0.
    const struct Case {
        const char* name;
        PokemonCatalog catalog;
        qint64 shown;
        Family want;
    } cases[] = {
        {"two branches from one root",
         {species(1, {1, 2, 3}, {}), species(2, {1, 2, 3}, 1), species(3, {1, 2, 3}, 1)},
         2,
         {{1, 0}, {2, 1}, {3, 1}}},
        {"listed out of order",
         {species(1, {3, 1, 2}, {}), species(2, {3, 1, 2}, 1), species(3, {3, 1, 2}, 2)},
         3,
         {{1, 0}, {2, 1}, {3, 2}}},
        {"siblings by number whatever the list order",
         {species(10, {10, 12, 11}, {}), species(11, {10, 12, 11}, 10),
          species(12, {10, 12, 11}, 10)},
         10,
         {{10, 0}, {11, 1}, {12, 1}}},
        {"pre-evolution outside the members makes a root",
         {species(5, {5, 6}, 99), species(6, {5, 6}, 5)},
         6,
         {{5, 0}, {6, 1}}},
        {"a number listed twice occurs once",
         {species(1, {1, 2, 2}, {}), species(2, {1, 2, 2}, 1)},
         1,
         {{1, 0}, {2, 1}}},
        {"numbers the catalogue lacks are skipped",
         {species(1, {1, 404, 2}, {}), species(2, {1, 404, 2}, 1)},
         1,
         {{1, 0}, {2, 1}}},
        {"a cycle among members is dropped",
         {species(1, {1, 2, 3}, {}), species(2, {1, 2, 3}, 3), species(3, {1, 2, 3}, 2)},
         1,
         {{1, 0}}},
        {"the shown species is a member only when listed",
         {species(1, {2}, {}), species(2, {2}, 1)},
         1,
         {{2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(familyOf(c.shown, c.catalog), c.want);
    }
    EXPECT_TRUE(evolutionFamily(nullptr, {}).isEmpty());
}

TEST(DetailRules, RarityChanceAndNumbers) {
    const PokemonSpecies legend = species(144, {}, {}, 3, true);
    // A missing species is common with chance 0 even when shiny is set, and shiny wins over
    // legendary. Shiny changes the rarity alone: the chance is 20 in both legendary rows.
    const struct {
        const PokemonSpecies* s;
        bool shiny;
        PokemonRarity rarity;
        int percent;
    } cases[] = {
        {nullptr, true, PokemonRarity::common, 0},
        {&legend, true, PokemonRarity::shiny, 20},
        {&legend, false, PokemonRarity::legendary, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detailRarity(c.s, c.shiny), c.rarity);
        EXPECT_EQ(catchChancePercent(c.s), c.percent);
    }
    // Values on both sides of the band edges: up to 44 gives 35, 45 to 149 gives 55, from 150
    // gives 80. The legendary above has rate 3 and still gets 20, not 35, so that flag outranks
    // the rate.
    const std::pair<int, int> rates[] = {{44, 35}, {45, 55}, {149, 55}, {150, 80}};
    for (const auto& [rate, percent] : rates) {
        const PokemonSpecies s = species(1, {}, {}, rate);
        EXPECT_EQ(catchChancePercent(&s), percent) << rate;
    }
    const PokemonSpecies gen3 = [] {
        PokemonSpecies s = species(7, {}, {});
        s.generation = 3;
        return s;
    }();
    EXPECT_EQ(numberLine(7, &gen3), QStringLiteral("#0007 · GEN 3"));
    EXPECT_EQ(numberLine(25, nullptr), QStringLiteral("#0025 · GEN 1"));
    EXPECT_EQ(speciesNumber(10250), QStringLiteral("#10250"));
    EXPECT_EQ(heightText(0.7), QStringLiteral("0.7 m"));
    EXPECT_EQ(weightText(6.9), QStringLiteral("6.9 kg"));
    EXPECT_EQ(weightText(0), QStringLiteral("0 kg"));
    EXPECT_EQ(weightText(100), QStringLiteral("100 kg"));
}

TEST(DetailRules, CatchRateTable) {
    const PokemonSpecies common = species(1, {}, {}, 200);
    const PokemonSpecies rare = species(2, {}, {}, 100);
    const PokemonSpecies epic = species(3, {}, {}, 10);
    const PokemonSpecies legend = species(4, {}, {}, 3, true);
    const struct Case {
        const char* name;
        PokemonCatalog catalog;
        // The shares fit tier weights of 60, 32, 7 and 1, divided by the sum over the tiers
        // present. Without a legendary the sum is 99, so common gets 60 / 99 = 60.6%; with common
        // and rare alone it gets 60 / 92 = 65.2%. An empty pool must give zeros, not a division by
        // zero.
        QStringList shares;
    } cases[] = {
        {"all four tiers", {common, rare, epic, legend}, {"60.0%", "32.0%", "7.0%", "1.0%"}},
        {"no legendary", {common, rare, epic}, {"60.6%", "32.3%", "7.1%", "0.0%"}},
        {"common and rare", {common, rare}, {"65.2%", "34.8%", "0.0%", "0.0%"}},
        {"empty pool", {}, {"0.0%", "0.0%", "0.0%", "0.0%"}},
    };
    // One row per tier, one column per ball. The figures fit 1 − (1 − p)^k with k = 1, 1.5 and 2:
    // p = 0.55 gives 55.0%, 69.8% and 79.8%. They do not depend on the pool, so a tier with share
    // 0.0% keeps its chances.
    const QList<QStringList> chances = {{"80.0%", "91.1%", "96.0%"},
                                        {"55.0%", "69.8%", "79.8%"},
                                        {"35.0%", "47.6%", "57.7%"},
                                        {"20.0%", "28.4%", "36.0%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SequentialUuidSource uuids;
        PokemonProgress p(uuids);
        const QList<PokemonBalanceRow> rows = balanceRows(p, c.catalog);
        ASSERT_EQ(rows.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rows[i].share, c.shares[i]);
            EXPECT_EQ(QStringList(rows[i].ballChances), chances[i]);
        }
    }
}

struct BallBag : testing::Test {
    PokemonCatalog catalog{species(4, {}, {}), species(7, {}, {}), species(144, {}, {}, 3, true),
                           species(25, {}, {})};
    // Must stay above progress, which is constructed from it: members are initialised in the order
    // of their declaration.
    SequentialUuidSource uuids;
    PokemonProgress progress{uuids};
    void own(PokemonIdentity pokemon, int copies) {
        for (int i = 0; i < copies; ++i)
            progress.record(pokemon, true, PokemonDate(1000), PokemonCalendar::utc());
    }
};

TEST_F(BallBag, EligibleDonorsAndTheirDefaultTicks) {
    own({144, false}, 3);
    own({7, false}, 5);
    own({25, true}, 10); // shiny: never offered
    own({4, false}, 3);
    own({25, false}, 1); // one copy: nothing to spare
    const QList<PokemonIdentity> eligible = ballbag::eligible(progress, catalog);
    // The copies were recorded as 144, 7, 4, so the list does not follow the order of catching.
    // The exchange plans below take spares in this order.
    EXPECT_EQ(eligible, (QList<PokemonIdentity>{{4, false}, {7, false}, {144, false}}));
    const QSet<PokemonIdentity> donors = ballbag::defaultDonors(eligible, catalog);
    EXPECT_EQ(donors, (QSet<PokemonIdentity>{{4, false}, {7, false}}));
    // One copy of each donor stays behind: 3 − 1 from species 4 and 5 − 1 from species 7 make 6.
    // Ticking the legendary adds 3 − 1, which gives 8.
    EXPECT_EQ(ballbag::selectedSpareCount(progress, eligible, donors), 6);
    QSet<PokemonIdentity> all = donors;
    all.insert({144, false});
    EXPECT_EQ(ballbag::selectedSpareCount(progress, eligible, all), 8);

    // Donors give in list order: 2 from species 4, then 1 from species 7.
    const auto plan =
        progress.exchangePlan(PokemonBall::ultra, ballbag::donorList(eligible, donors), 1);
    // One ultra ball costs two spares and species 4 covers both, so species 7 is not in the plan
    // at all.
    EXPECT_EQ(plan, (QList<PokemonExchangeItem>{{{4, false}, 2}}));
    const auto three =
        progress.exchangePlan(PokemonBall::great, ballbag::donorList(eligible, donors), 3);
    EXPECT_EQ(three, (QList<PokemonExchangeItem>{{{4, false}, 2}, {{7, false}, 1}}));
}

TEST_F(BallBag, BatchLimitsAndClamping) {
    // Spares divided by the price, rounded down: great costs 1, ultra 2, master 50, so 3 spares
    // buy one ultra and 49 buy no master. The result is capped at 1,000,000, and the poke ball
    // gives 0 even with 10 spares.
    const struct {
        qint64 spares;
        PokemonBall offer;
        qint64 maximum;
    } limits[] = {
        {3, PokemonBall::great, 3},   {3, PokemonBall::ultra, 1},
        {49, PokemonBall::master, 0}, {50, PokemonBall::master, 1},
        {0, PokemonBall::great, 0},   {2'000'000, PokemonBall::great, 1'000'000},
        {10, PokemonBall::poke, 0},
    };
    for (const auto& l : limits)
        EXPECT_EQ(ballbag::maxBatches(l.spares, l.offer), l.maximum) << l.spares;
    // The count comes down to a lower maximum but does not rise with a higher one. It stays at 1
    // when the maximum is 0, so a count of 1 does not prove that an exchange can be paid for.
    const struct {
        qint64 batches, newMaximum, want;
    } clamps[] = {{5, 2, 2}, {2, 5, 2}, {1, 0, 1}, {3, 3, 3}};
    for (const auto& c : clamps)
        EXPECT_EQ(ballbag::clampBatches(c.batches, c.newMaximum), c.want);
}

} // namespace
