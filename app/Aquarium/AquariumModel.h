#pragma once

#include "platform/Storage/RawValue.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

namespace nimbrel {

// The six fish of the aquarium, cheapest first. Raw values are stored in the save record.
enum class FishSpecies { guppy, goldfish, koi, angel, arowana, dragon };

template <> struct RawValues<FishSpecies> {
    static constexpr std::array table{
        RawCase<FishSpecies>{FishSpecies::guppy, "guppy"},
        RawCase<FishSpecies>{FishSpecies::goldfish, "goldfish"},
        RawCase<FishSpecies>{FishSpecies::koi, "koi"},
        RawCase<FishSpecies>{FishSpecies::angel, "angel"},
        RawCase<FishSpecies>{FishSpecies::arowana, "arowana"},
        RawCase<FishSpecies>{FishSpecies::dragon, "dragon"},
    };
};

struct SpeciesInfo {
    const char* nameKey;
    qint64 coinValue;  // one dropped coin of a new-born fish
    int spawnInterval; // fed seconds between two coins
    qint64 price;      // coins
};
const SpeciesInfo& speciesInfo(FishSpecies species);
const QList<FishSpecies>& allSpecies();

struct Fish {
    QUuid id;
    FishSpecies species = FishSpecies::guppy;
    QDateTime birth;
    QDateTime fed;
    double growth = 0; // 0 new-born … 1 adult
    double seed = 0;   // [0, 1), read by the tank's drawing only

    friend bool operator==(const Fish&, const Fish&) = default;
};

struct FloatingCoin {
    QUuid id;
    double x = 0; // fractions of the tank
    double y = 0;
    qint64 value = 0;
    QDateTime born;

    friend bool operator==(const FloatingCoin&, const FloatingCoin&) = default;
};

// The game's numbers, shared by the model and the shop.
namespace AquariumRules {

inline constexpr double kHungerSeconds = 100;
inline constexpr double kGrowthPerSecond = 0.0016;
inline constexpr double kFeedGrowth = 0.015;
inline constexpr int kMaxFloating = 16;
inline constexpr double kOfflineCapSeconds = 8 * 3600;
inline constexpr double kOfflineMinSeconds = 60;
inline constexpr qint64 kAutoCollectCost = 1500;
inline constexpr double kAutoCollectAge = 2.5;
inline constexpr double kCoinLifetime = 16;
inline constexpr double kMaxTickSeconds = 5;

// Coins a second of a fed fish.
double rate(FishSpecies species, double growth);
// The value of one coin it drops: rounded, at least 1.
qint64 coinValue(FishSpecies species, double growth);
// What selling it pays.
qint64 salePayout(FishSpecies species, double growth);
qint64 capacityPrice(qint64 capacity);
// Coins earned while away for `seconds` (already capped), truncated.
qint64 offlineEarnings(const QList<Fish>& fish, double seconds);
// "1m", "2h 5m", "8h" (in English), from whole minutes.
QString durationText(qint64 minutes);

} // namespace AquariumRules
} // namespace nimbrel
