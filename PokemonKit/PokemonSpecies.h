#pragma once

#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonEnum.h"
#include "PokemonKit/PokemonJson.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nimbrel {

// Display rarity of a variant.
enum class PokemonRarity { common, rare, epic, legendary, shiny };
template <> struct PokemonTextEnum<PokemonRarity> {
    static constexpr std::array cases{
        std::pair{PokemonRarity::common, "common"}, std::pair{PokemonRarity::rare, "rare"},
        std::pair{PokemonRarity::epic, "epic"}, std::pair{PokemonRarity::legendary, "legendary"},
        std::pair{PokemonRarity::shiny, "shiny"}};
};
// The views draw sparkles for legendary and shiny variants.
bool sparkles(PokemonRarity rarity);

// The tier of the encounter draw. The weights sum to 100.
enum class PokemonEncounterTier { common, rare, epic, legendary };
template <> struct PokemonTextEnum<PokemonEncounterTier> {
    static constexpr std::array cases{std::pair{PokemonEncounterTier::common, "common"},
                                      std::pair{PokemonEncounterTier::rare, "rare"},
                                      std::pair{PokemonEncounterTier::epic, "epic"},
                                      std::pair{PokemonEncounterTier::legendary, "legendary"}};
};
int weight(PokemonEncounterTier tier);              // 60, 32, 7, 1
double catchProbability(PokemonEncounterTier tier); // 0.80, 0.55, 0.35, 0.20

// One entry of the species catalogue. Fields keep the catalogue's own names; the defaults
// below are those of a decoded entry that leaves the optional keys out (except `spriteID`
// and `evolutionIDs`, which default to the entry's own id when decoded).
struct PokemonSpecies {
    qint64 id = 0;
    QString name;
    QStringList types; // lower-case English type names
    qint64 captureRate = 0;
    bool legendary = false;
    qint64 generation = 1;
    qint64 spriteID = 0;
    double height = 0; // metres
    double weight = 0; // kilograms
    QString habitat = QStringLiteral("grassland");
    QString genus;
    QList<qint64> stats;
    QStringList abilities;
    QList<qint64> evolutionIDs;
    std::optional<qint64> evolvesFrom;
    QString evolutionCondition;

    // legendary; else epic below capture rate 45, rare below 150, common from 150 up.
    PokemonEncounterTier encounterTier() const;
    // The base chance every catch starts from: the tier's chance.
    double catchProbability() const;
    // The shiny flag wins over everything; otherwise as the tier.
    PokemonRarity rarity(bool shiny) const;
    // The key of the family's candy: the smallest of `evolutionIDs`, or `id` when empty.
    qint64 candyFamily() const;

    static PokemonSpecies fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;

    bool operator==(const PokemonSpecies&) const = default;
};

using PokemonCatalog = QList<PokemonSpecies>;

// The first entry with this id, as every lookup by id takes it; null when there is none.
const PokemonSpecies* findSpecies(const PokemonCatalog& catalog, qint64 id);

// One mega stone and the mega form it unlocks. Every key is required.
struct PokemonMegaStone {
    QString id;
    QString name;
    qint64 speciesID = 0;
    qint64 spriteID = 0;
    QString formName;
    QStringList types;
    QList<qint64> stats;
    QStringList abilities;
    double height = 0;
    double weight = 0;

    static PokemonMegaStone fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;

    bool operator==(const PokemonMegaStone&) const = default;
};

using PokemonMegaCatalog = QList<PokemonMegaStone>;

// The two catalogues as the bundle holds them: one JSON array of records. Any record that
// fails decoding fails the whole array (PokemonDecodingError); the store then works with an
// empty catalogue.
PokemonCatalog decodeSpeciesCatalog(const QByteArray& json);
PokemonMegaCatalog decodeMegaCatalog(const QByteArray& json);
QByteArray encodeSpeciesCatalog(const PokemonCatalog& catalog);
QByteArray encodeMegaCatalog(const PokemonMegaCatalog& catalog);

// A collected variant of a species.
struct PokemonIdentity {
    qint64 speciesID = 0;
    bool shiny = false;

    // The key of every per-variant dictionary: "25", or "25-shiny" for the shiny variant.
    QString id() const;

    static PokemonIdentity fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;

    auto operator<=>(const PokemonIdentity&) const = default;
};

inline size_t qHash(const PokemonIdentity& identity, size_t seed = 0) noexcept {
    return qHashMulti(seed, identity.speciesID, identity.shiny);
}

// The catch record of one variant.
struct PokemonCatch {
    PokemonIdentity pokemon;
    qint64 count = 1;
    PokemonDate firstCaught;
    PokemonDate latestCaught;

    QString id() const { return pokemon.id(); }

    // A missing (or null) "latestCaught" takes the value of "firstCaught".
    static PokemonCatch fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;

    bool operator==(const PokemonCatch&) const = default;
};

namespace pokemonjson {
// Identity lists are arrays of identity objects.
QList<PokemonIdentity> readIdentityList(const Value& value);
Value identityListValue(const QList<PokemonIdentity>& list);
} // namespace pokemonjson

} // namespace nimbrel
