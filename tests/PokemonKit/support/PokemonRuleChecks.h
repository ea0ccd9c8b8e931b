#pragma once

#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonValidation.h"
#include "tests/PokemonKit/support/PokemonTestPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <utility>

namespace nimbrel::test {

// Equality of two save records that names the fields that differ, so that a rule which
// should have changed nothing shows what it touched.
inline testing::AssertionResult sameRecord(const PokemonProgress& actual,
                                           const PokemonProgress& expected) {
    QStringList differ;
    auto check = [&](const char* name, bool same) {
        if (!same)
            differ.append(QString::fromLatin1(name));
    };
    check("version", actual.version == expected.version);
    check("gifts", actual.gifts == expected.gifts);
    check("goals", actual.goals == expected.goals);
    check("terrain", actual.terrain == expected.terrain);
    check("caught", actual.caught == expected.caught);
    check("companions", actual.companions == expected.companions);
    check("attempts", actual.attempts == expected.attempts);
    check("escaped", actual.escaped == expected.escaped);
    check("megaStones", actual.megaStones == expected.megaStones);
    check("activeMega", actual.activeMega == expected.activeMega);
    check("exchangedDuplicates", actual.exchangedDuplicates == expected.exchangedDuplicates);
    check("ballInventory", actual.ballInventory == expected.ballInventory);
    check("ballsUsed", actual.ballsUsed == expected.ballsUsed);
    check("legacyMasterBalls", actual.legacyMasterBalls == expected.legacyMasterBalls);
    check("selectedBall", actual.selectedBall == expected.selectedBall);
    check("expansion", actual.expansion == expected.expansion);
    check("adventure", actual.adventure == expected.adventure);
    if (differ.isEmpty() && actual == expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "records differ in: " << differ.join(QStringLiteral(", ")).toStdString();
}

// Whether the record passes the whole-record check against this species catalogue and no mega
// stones (records that hold a stone need test::passesValidation). A failure names the parts
// that fail, which the check itself does not.
inline testing::AssertionResult validFor(const PokemonProgress& p, const PokemonCatalog& catalog) {
    const std::set<qint64> species = validSpeciesIDs(catalog);
    try {
        p.validated(species, {});
        return testing::AssertionSuccess();
    } catch (const PokemonProgressError&) {
        auto failure = testing::AssertionFailure() << "the record fails validation";
        if (!p.validGoals(species))
            failure << " (goals)";
        if (!p.validExpansion(species))
            failure << " (expansion)";
        if (!p.validAdventure(species))
            failure << " (adventure)";
        if (!p.validBallEconomy())
            failure << " (ball economy)";
        return failure;
    }
}

// Applies a rule that must refuse: it answers false (or nothing) and leaves the record
// exactly as it was.
template <typename Rule> void expectRefused(PokemonProgress& p, Rule&& rule) {
    const PokemonProgress before = p;
    const auto answer = std::forward<Rule>(rule)(p);
    EXPECT_FALSE(static_cast<bool>(answer)) << "the rule applied";
    EXPECT_TRUE(sameRecord(p, before));
}

} // namespace nimbrel::test
