#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace nimbrel {

// One downloadable video scene: its slug (the asset name on the scene host and the stored
// selection), a short title, and where the picture's vertical centre of interest lies
// (0 top, 1 bottom) for cropping it into the wide island.
struct IslandScene {
    QString slug;
    QString name;
    double anchorY = 0.38;

    friend bool operator==(const IslandScene&, const IslandScene&) = default;
};

namespace IslandScenes {

inline constexpr const char* kDefaultSlug = "2b-midnight-bloom";

// The built-in catalogue, in the order the picker lists it.
const QList<IslandScene>& catalog();
std::optional<IslandScene> find(const QString& slug);
bool isKnown(const QString& slug);

} // namespace IslandScenes

} // namespace nimbrel
