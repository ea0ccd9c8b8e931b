#include "app/Aquarium/AquariumTexts.h"

#include "app/Localization/L10n.h"

#include <cmath>

namespace nimbrel::AquariumTexts {

QString price(qint64 coins) {
    return QString::number(coins) + QStringLiteral(" 🪙");
}

QString coinRate(FishSpecies species) {
    const SpeciesInfo& info = speciesInfo(species);
    // The coin value is passed twice, as the count for the plural and as the first number in the
    // text.
    return Lplural(QStringLiteral("aqua.coinRate"), double(info.coinValue),
                   {info.coinValue, qint64(info.spawnInterval)});
}

QString buyLabel(FishSpecies species, bool full) {
    return full ? L(QStringLiteral("aqua.full")) : price(speciesInfo(species).price);
}

QString sellLabel(const Fish& fish) {
    return L(QStringLiteral("aqua.sell"), {AquariumRules::salePayout(fish.species, fish.growth)});
}

// Hunger is tested first, so a hungry adult reads as hungry. Exactly kHungerSeconds is not yet
// hungry, and a feeding time after now gives a negative span, which also is not. Truncation keeps
// a growth of 0.999 at 99 percent, so 100 is not shown before adulthood.
QString growthLabel(const Fish& fish, const QDateTime& now) {
    if (double(fish.fed.msecsTo(now)) / 1000.0 > AquariumRules::kHungerSeconds)
        return L(QStringLiteral("aqua.growth.hungry"));
    if (fish.growth >= 1)
        return L(QStringLiteral("aqua.growth.adult"));
    return L(QStringLiteral("aqua.growth.baby"), {qint64(std::trunc(fish.growth * 100))});
}

QString fleetHeader(qsizetype fish, qint64 capacity) {
    return L(QStringLiteral("aqua.section.fleet"), {qint64(fish), capacity});
}

QString expandDescription(qint64 capacity) {
    return L(QStringLiteral("aqua.expand.desc"), {capacity});
}

QString fishCount(qsizetype fish, qint64 capacity) {
    return QStringLiteral("%1/%2").arg(fish).arg(capacity);
}

QList<Fish> demoFish(const QDateTime& now) {
    const struct {
        FishSpecies species;
        double growth, seed;
    } rows[] = {{FishSpecies::goldfish, 0.7, 0.2},
                {FishSpecies::koi, 1.0, 0.55},
                {FishSpecies::angel, 0.5, 0.85}};
    QList<Fish> out;
    for (const auto& row : rows) {
        Fish f;
        // Ids differ on each call, so fish from two calls cannot be matched by id.
        f.id = QUuid::createUuid();
        f.species = row.species;
        f.birth = now;
        f.fed = now;
        f.growth = row.growth;
        f.seed = row.seed;
        out.append(f);
    }
    return out;
}

QList<Fish> previewFish(const QList<Fish>& tank, const QDateTime& now) {
    return tank.isEmpty() ? demoFish(now) : tank;
}

} // namespace nimbrel::AquariumTexts
