#pragma once

#include "PokemonKit/PokemonBall.h"
#include "PokemonKit/PokemonEnum.h"
#include "PokemonKit/PokemonExpansion.h"
#include "PokemonKit/PokemonJson.h"
#include "PokemonKit/PokemonTerrain.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <set>

namespace nimbrel {

enum class PokemonGoalKind { catches, terrain, focus, hatch, trip, buddy };
template <> struct PokemonTextEnum<PokemonGoalKind> {
    static constexpr std::array cases{std::pair{PokemonGoalKind::catches, "catches"},
                                      std::pair{PokemonGoalKind::terrain, "terrain"},
                                      std::pair{PokemonGoalKind::focus, "focus"},
                                      std::pair{PokemonGoalKind::hatch, "hatch"},
                                      std::pair{PokemonGoalKind::trip, "trip"},
                                      std::pair{PokemonGoalKind::buddy, "buddy"}};
};

struct PokemonGoalTask {
    PokemonGoalKind kind = PokemonGoalKind::catches;
    PokemonTerrain terrain = PokemonTerrain::all;
    qint64 target = 0;
    qint64 progress = 0;
    bool claimed = false;

    QString id() const { return rawValue(kind); }
    bool complete() const { return progress >= target; }

    static PokemonGoalTask fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonGoalTask&) const = default;
};

enum class PokemonBerry { razz, pinap };
template <> struct PokemonTextEnum<PokemonBerry> {
    static constexpr std::array cases{std::pair{PokemonBerry::razz, "razz"},
                                      std::pair{PokemonBerry::pinap, "pinap"}};
};
// The catch chance with the berry: with q the ball's own chance for `base`, razz gives
// 1 - (1 - q)^1.25 and pinap leaves q (its effect is on the catch reward).
double probability(PokemonBerry berry, PokemonBall ball, double base);

// Buddy ranks; the raw value is the hearts at which the rank starts. (`new` is a C++ keyword.)
enum class PokemonBuddyRank : qint64 { new_ = 0, good = 5, great = 30, best = 100 };
template <> struct PokemonIntegerEnum<PokemonBuddyRank> {
    static constexpr std::array cases{PokemonBuddyRank::new_, PokemonBuddyRank::good,
                                      PokemonBuddyRank::great, PokemonBuddyRank::best};
};
// The following rank; nothing after best.
std::optional<PokemonBuddyRank> next(PokemonBuddyRank rank);

// One day of the catch journal.
struct PokemonDailySummary {
    QString day; // "%04d-%02d-%02d"
    qint64 catches = 0;
    qint64 shiny = 0;
    std::set<qint64> newSpecies;  // caught that day for the first time ever
    QMap<qint64, qint64> species; // catches per species id that day
    std::set<PokemonAlbum> albums;

    static PokemonDailySummary fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonDailySummary&) const = default;
};

// The goals part of the save record. A default-constructed value is that of a new save.
struct PokemonGoals {
    std::optional<PokemonAlbum> rewardAlbum;
    std::optional<PokemonAlbum> trackedAlbum;
    std::optional<PokemonAlbum> lureAlbum;
    qint64 lureRemaining = 0;
    QList<PokemonGoalTask> tasks;
    QMap<QString, qint64> berries;                // by berry raw value
    QMap<QString, std::set<qint64>> buddyRewards; // by variant id: hearts thresholds paid
    QList<PokemonDailySummary> summaries;         // at most 7 days, ascending

    static PokemonGoals fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;
    bool operator==(const PokemonGoals&) const = default;
};

} // namespace nimbrel
