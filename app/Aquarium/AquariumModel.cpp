/*
 * Holds the species table and the arithmetic of earnings, prices and durations. The functions keep
 * no game state: results follow from species, growth and the numbers passed in.
 */
#include "app/Aquarium/AquariumModel.h"

#include "app/Localization/L10n.h"

#include <cmath>

namespace nimbrel {

const SpeciesInfo& speciesInfo(FishSpecies species) {
    static const SpeciesInfo table[] = {
        {"aqua.fish.guppy", 1, 12, 15},     {"aqua.fish.goldfish", 3, 11, 70},
        {"aqua.fish.koi", 9, 10, 280},      {"aqua.fish.angel", 24, 9, 900},
        {"aqua.fish.arowana", 65, 8, 3000}, {"aqua.fish.dragon", 180, 7, 9000},
    };
    // The enum's order is the table's order, so a new species needs its row at the same place; a
    // value outside the table reads as the first row.
    const auto i = static_cast<std::size_t>(species);
    return i < std::size(table) ? table[i] : table[0];
}

const QList<FishSpecies>& allSpecies() {
    static const QList<FishSpecies> all{FishSpecies::guppy,   FishSpecies::goldfish,
                                        FishSpecies::koi,     FishSpecies::angel,
                                        FishSpecies::arowana, FishSpecies::dragon};
    return all;
}

namespace AquariumRules {

double rate(FishSpecies species, double growth) {
    const SpeciesInfo& s = speciesInfo(species);
    return (1 + 0.6 * growth) * double(s.coinValue) / double(s.spawnInterval);
}

qint64 coinValue(FishSpecies species, double growth) {
    // A grown goldfish: 1.6 * 3 = 4.8, so 5.
    return std::max<qint64>(
        1, qint64(std::round((1 + 0.6 * growth) * double(speciesInfo(species).coinValue))));
}

qint64 salePayout(FishSpecies species, double growth) {
    // A guppy costs 15 and pays 6 new-born or 13 grown (13.5 truncated), so selling never returns
    // the full price.
    return qint64(std::trunc((0.4 + 0.5 * growth) * double(speciesInfo(species).price)));
}

// The price of the next place: 480 at capacity 4, then 600 at 5.
qint64 capacityPrice(qint64 capacity) {
    return capacity * 120;
}

// Counts each fish as fed throughout, at half rate: a new-born guppy earns about 150 coins an
// hour.
qint64 offlineEarnings(const QList<Fish>& fish, double seconds) {
    double sum = 0;
    for (const Fish& f : fish)
        sum += rate(f.species, f.growth) * seconds * 0.5;
    return qint64(std::trunc(sum));
}

QString durationText(qint64 minutes) {
    if (minutes < 60)
        return L(QStringLiteral("aqua.dur.m"), {minutes});
    const qint64 hours = minutes / 60, rest = minutes % 60;
    if (rest != 0)
        return L(QStringLiteral("aqua.dur.hm"), {hours, rest});
    return L(QStringLiteral("aqua.dur.h"), {hours});
}

} // namespace AquariumRules
} // namespace nimbrel
