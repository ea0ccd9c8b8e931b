#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nimbrel {

struct SceneLibrary;

// One video scene of the focus room: its slug (the scene file's stem on the host, on disk
// and in the stored selection) and the name shown when the interface language has none.
struct FocusScene {
    QString slug;
    QString name;

    friend bool operator==(const FocusScene&, const FocusScene&) = default;
};

namespace FocusScenes {

// The user defaults key of the room's chosen scene (empty for none).
inline constexpr const char* kSelectionKey = "focusSceneSlug";

// The fixed catalogue, in the order the scene library lists it.
const QList<FocusScene>& catalog();
QStringList slugs();
std::optional<FocusScene> find(const QString& slug);
bool isKnown(const QString& slug);
// The room's scene library: this catalogue, fetched from the host's
// "releases/download/focus-4k-v1/" as "vid-<slug>.mp4" into <data>/Nimbrel/focus-scenes.
// Nothing is chosen at first; choosing a scene on disk selects it at once, choosing one
// that is not downloads it, and the first download that lands while nothing is chosen
// becomes the choice. A file that does not play shows the poster again.
const SceneLibrary& library();

} // namespace FocusScenes

} // namespace nimbrel
