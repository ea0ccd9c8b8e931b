#pragma once

#include "PokemonKit/PokemonAdventure.h"
#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonEnum.h"
#include "PokemonKit/PokemonJson.h"
#include "PokemonKit/PokemonSpecies.h"

#include <QList>
#include <QMap>
#include <QUuid>

#include <optional>
#include <set>

namespace nimbrel {

// Themed albums with fixed species lists (independent of the catalogue).
enum class PokemonAlbum { starters, eevee, forest, ocean, mountain, volcano, cave, meadow };
template <> struct PokemonTextEnum<PokemonAlbum> {
    static constexpr std::array cases{
        std::pair{PokemonAlbum::starters, "starters"}, std::pair{PokemonAlbum::eevee, "eevee"},
        std::pair{PokemonAlbum::forest, "forest"},     std::pair{PokemonAlbum::ocean, "ocean"},
        std::pair{PokemonAlbum::mountain, "mountain"}, std::pair{PokemonAlbum::volcano, "volcano"},
        std::pair{PokemonAlbum::cave, "cave"},         std::pair{PokemonAlbum::meadow, "meadow"}};
};
// The album's species ids in the album's own order.
QList<qint64> species(PokemonAlbum album);

// The legends whose trails the player follows; the raw value is the species id.
enum class PokemonLegend : qint64 { articuno = 144, zapdos = 145, moltres = 146 };
template <> struct PokemonIntegerEnum<PokemonLegend> {
    static constexpr std::array cases{PokemonLegend::articuno, PokemonLegend::zapdos,
                                      PokemonLegend::moltres};
};
// The key of the legend's trail in `PokemonExpansion::trails`: its species id in decimal.
inline QString trailKey(PokemonLegend legend) {
    return QString::number(rawValue(legend));
}

struct PokemonLegendTrail {
    qint64 stage = 0; // 0 to 3; at 3 the legend can be met
    qint64 encounters = 0;
    bool completed = false;

    static PokemonLegendTrail fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonLegendTrail&) const = default;
};

// A running lure or outbreak.
struct PokemonEncounterBoost {
    PokemonBiome biome = PokemonBiome::forest;
    qint64 remaining = 0;

    static PokemonEncounterBoost fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonEncounterBoost&) const = default;
};

// The fork offered after a claimed trip.
struct PokemonTripEvent {
    QUuid id; // the claimed trip's id
    PokemonBiome biome = PokemonBiome::forest;
    qint64 family = 0;
    bool canExplore = false;

    static PokemonTripEvent fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonTripEvent&) const = default;
};

enum class PokemonDecoration { leaves, flowers, stars };
template <> struct PokemonTextEnum<PokemonDecoration> {
    static constexpr std::array cases{std::pair{PokemonDecoration::leaves, "leaves"},
                                      std::pair{PokemonDecoration::flowers, "flowers"},
                                      std::pair{PokemonDecoration::stars, "stars"}};
};

enum class PokemonGym { rock, water, electric };
template <> struct PokemonTextEnum<PokemonGym> {
    static constexpr std::array cases{std::pair{PokemonGym::rock, "rock"},
                                      std::pair{PokemonGym::water, "water"},
                                      std::pair{PokemonGym::electric, "electric"}};
};
// The three opponents in battle order.
QList<qint64> opponents(PokemonGym gym);
// Challenger types that hit 1.5 times as hard at this gym.
QStringList bonusTypes(PokemonGym gym);

struct PokemonGymTurn {
    qint64 attacker = 0;
    qint64 defender = 0;
    bool playerAttacks = false;
    qint64 damage = 0;
    qint64 hpLeft = 0;

    static PokemonGymTurn fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonGymTurn&) const = default;
};

struct PokemonGymResult {
    QUuid id;
    PokemonGym gym = PokemonGym::rock;
    QList<PokemonIdentity> party;
    bool won = false;
    bool firstBadge = false;
    QList<PokemonGymTurn> turns;

    static PokemonGymResult fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonGymResult&) const = default;
};

// The later features of the save record. A default-constructed expansion is the new one.
// Reading checks no ranges (a trail at stage 7 reads as it is); the validation does.
struct PokemonExpansion {
    std::optional<qint64> target;
    std::set<PokemonAlbum> albums;
    QMap<QString, PokemonLegendTrail> trails; // by trailKey()
    std::optional<PokemonEncounterBoost> lure;
    std::optional<PokemonEncounterBoost> outbreak;
    std::optional<PokemonDate> outbreakAvailableAt;
    std::optional<PokemonTripEvent> tripEvent;
    PokemonBiome background = PokemonBiome::forest;
    PokemonDecoration decoration = PokemonDecoration::leaves;
    std::set<PokemonGym> badges;
    std::optional<PokemonGymResult> gymResult;

    static PokemonExpansion fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonExpansion&) const = default;
};

} // namespace nimbrel
