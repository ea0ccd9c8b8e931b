#pragma once

#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonEnum.h"
#include "PokemonKit/PokemonJson.h"
#include "PokemonKit/PokemonRandom.h"
#include "PokemonKit/PokemonSpecies.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <set>

namespace nimbrel {

// The four biomes of the journey, each favouring some species types.
enum class PokemonBiome { forest, coast, mountain, cave };
template <> struct PokemonTextEnum<PokemonBiome> {
    static constexpr std::array cases{
        std::pair{PokemonBiome::forest, "forest"}, std::pair{PokemonBiome::coast, "coast"},
        std::pair{PokemonBiome::mountain, "mountain"}, std::pair{PokemonBiome::cave, "cave"}};
};
QStringList types(PokemonBiome biome);
// Trip length in whole hours: 1, 2, 3, 2.
qint64 hours(PokemonBiome biome);
// True when the species shares at least one type with the biome.
bool matches(PokemonBiome biome, const PokemonSpecies& species);

// An egg that hatches into a fixed variant after some wild catches in the incubator.
struct PokemonEgg {
    QUuid id;
    PokemonIdentity pokemon;
    qint64 requiredCatches = 5; // 5 or 10
    qint64 caughtCount = 0;

    PokemonEgg() = default;
    // A new egg with a new identifier and nothing counted yet.
    PokemonEgg(const PokemonIdentity& pokemon, qint64 requiredCatches, UuidSource& uuids);

    bool ready() const { return caughtCount >= requiredCatches; }

    // Also reads the retired form that counted focus seconds ("requiredSeconds" 3000 or 6000,
    // "focusSeconds"); a retired egg outside those values throws PokemonProgressError.
    static PokemonEgg fromJson(const pokemonjson::Value& value);
    // Always the current form.
    pokemonjson::Value toJson() const;

    bool operator==(const PokemonEgg&) const = default;
};

// The reward of a trip, fixed when the trip starts.
struct PokemonTripReward {
    qint64 greatBalls = 0;
    qint64 ultraBalls = 0;
    qint64 berries = 0;
    qint64 candyFamily = 0;
    qint64 candy = 0;
    qint64 stone = 0;
    std::optional<PokemonEgg> egg;

    static PokemonTripReward fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonTripReward&) const = default;
};

// A running trip.
struct PokemonExpedition {
    QUuid id;
    PokemonBiome biome = PokemonBiome::forest;
    QList<PokemonIdentity> party;
    PokemonDate startedAt;
    PokemonDate readyAt;
    PokemonTripReward reward;
    qint64 matchingCount = 0;

    static PokemonExpedition fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonExpedition&) const = default;
};

// What a research card counts. `focus` survives only in old saves until they are migrated.
enum class PokemonResearch { catches, types, focus, expedition, friendship, evolution };
template <> struct PokemonTextEnum<PokemonResearch> {
    static constexpr std::array cases{std::pair{PokemonResearch::catches, "catches"},
                                      std::pair{PokemonResearch::types, "types"},
                                      std::pair{PokemonResearch::focus, "focus"},
                                      std::pair{PokemonResearch::expedition, "expedition"},
                                      std::pair{PokemonResearch::friendship, "friendship"},
                                      std::pair{PokemonResearch::evolution, "evolution"}};
};
// The kinds of a research round: catches, types, expedition, friendship, evolution.
template <> QList<PokemonResearch> allCases<PokemonResearch>();
// Progress that completes a card: 5, 3, 2, 1, 3, 1.
qint64 target(PokemonResearch kind);

struct PokemonResearchCard {
    PokemonResearch kind = PokemonResearch::catches;
    qint64 progress = 0;
    bool claimed = false;

    QString id() const { return rawValue(kind); }
    bool complete() const { return progress >= target(kind); }

    // One card per kind of a round, in order, at 0 and not claimed.
    static QList<PokemonResearchCard> freshSet();

    static PokemonResearchCard fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonResearchCard&) const = default;
};

// The journey part of the save record. A default-constructed adventure is the new one.
struct PokemonAdventure {
    bool initialized = false;
    PokemonBiome biome = PokemonBiome::forest;
    PokemonDate biomeChangesAt = PokemonDate::distantPast();
    std::optional<PokemonExpedition> expedition;
    qint64 tripsCompleted = 0;
    std::set<PokemonBiome> visited;
    QList<PokemonEgg> eggs;
    std::optional<QUuid> incubating;
    qint64 hatched = 0;
    QMap<QString, qint64> candy; // by family key: the family's smallest species id in decimal
    qint64 berries = 0;
    qint64 evolutionStones = 0;
    std::optional<PokemonIdentity> buddy;
    QMap<QString, QString> nicknames;      // by variant id
    QMap<QString, qint64> hearts;          // by variant id
    QMap<QString, PokemonDate> lastFed;    // by variant id
    QMap<QString, PokemonDate> lastPlayed; // by variant id
    std::optional<PokemonDate> buddyGiftAt;
    qint64 bonusObtained = 0;            // copies obtained other than by a wild catch
    QMap<QString, qint64> evolvedCopies; // by variant id
    QMap<QString, qint64> rewardBalls;   // balls granted by rewards, by ball raw value
    QList<QUuid> focusReceipts;
    qint64 focusSessions = 0;
    QList<PokemonResearchCard> research = PokemonResearchCard::freshSet();
    std::set<QString> researchTypes;
    qint64 stamps = 0;
    qint64 researchRound = 1;
    std::optional<PokemonIdentity> specialEncounter;

    // Strict: every key is required except the five optional fields; nothing is filled in.
    static PokemonAdventure fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonAdventure&) const = default;
};

// The candy key of a family id ("1" for the family whose smallest member is species 1).
inline QString candyKey(qint64 family) {
    return QString::number(family);
}

} // namespace nimbrel
