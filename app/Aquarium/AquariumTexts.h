#pragma once

#include "app/Aquarium/AquariumModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace nimbrel::AquariumTexts {

// A price as the shop's buttons show it: "480 🪙".
QString price(qint64 coins);
// "≈ 3 coins every 11s".
QString coinRate(FishSpecies species);
// What a buy button says: "Full" when the tank is full, else the price.
QString buyLabel(FishSpecies species, bool full);
// "Sell · 6 🪙" with what selling the fish pays.
QString sellLabel(const Fish& fish);
// Hungry (fed more than 100 s before `now`), adult, or how far grown (truncated percent).
QString growthLabel(const Fish& fish, const QDateTime& now);
// "YOUR FISH (3/4) — SELL TO FREE SPACE".
QString fleetHeader(qsizetype fish, qint64 capacity);
QString expandDescription(qint64 capacity);
// The fish-count pill: "3/4".
QString fishCount(qsizetype fish, qint64 capacity);

// The three fish a preview swims when the tank is empty, new each time (fresh ids, fed
// `now`).
QList<Fish> demoFish(const QDateTime& now);
// What a preview shows: the player's fish, or the demonstration fish for an empty tank.
QList<Fish> previewFish(const QList<Fish>& tank, const QDateTime& now);

} // namespace nimbrel::AquariumTexts
