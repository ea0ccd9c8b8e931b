#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace nimbrel {

struct SceneLibrary;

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
// The user defaults key of the island's chosen scene.
inline constexpr const char* kSelectionKey = "islandSceneSlug";

// The built-in catalogue, in the order the picker lists it.
const QList<IslandScene>& catalog();
std::optional<IslandScene> find(const QString& slug);
bool isKnown(const QString& slug);
// The island's scene library: this catalogue, fetched from the host's "island-v1/" as
// "vid-<slug>.mov" into <data>/Nimbrel/island-scenes. Without a stored choice the usual
// scene is chosen (without a scene host the first of our own); a scene the user asked for
// becomes the choice when it lands, and a chosen file that does not play is fetched again,
// once per run. The store removes the folder's leftover temporaries when start-up asks.
const SceneLibrary& library();

} // namespace IslandScenes

} // namespace nimbrel
