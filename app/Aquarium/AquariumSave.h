#pragma once

#include "app/Aquarium/AquariumModel.h"

#include <QByteArray>

#include <optional>

namespace nimbrel {

// The aquarium's lasting state: one compact JSON record under "aquarium.save.v1". Dates
// are seconds since 2001-01-01 UTC.
struct AquariumSaveData {
    qint64 coins = 50;
    QList<Fish> fish;
    qint64 capacity = 4;
    bool autoCollect = false;
    QDateTime lastSeen;
    bool seeded = true;
    double coinAccrual = 0;
};

namespace AquariumSave {

inline constexpr char kKey[] = "aquarium.save.v1";
inline constexpr char kCorruptSuffix[] = ".corrupt";

// Empty when some number cannot be written (not finite).
QByteArray encode(const AquariumSaveData& data);
// None for a record that cannot be used: not JSON, a required key missing or of the wrong
// type, an unknown species, or not seeded. Values out of the game's ranges are brought
// back into them (coins and accrual not negative, growth 0 … 1, seed 0 … 1, capacity at
// least 1), so a damaged or edited record cannot break the game.
std::optional<AquariumSaveData> decode(const QByteArray& bytes);

double toReferenceSeconds(const QDateTime& date);
QDateTime fromReferenceSeconds(double seconds);

} // namespace AquariumSave
} // namespace nimbrel
