#pragma once

#include "app/FeatureKit/FeatureServices.h"

#include <memory>

class QQmlEngine;

namespace nimbrel {

class FocusModeWindowController;
class SceneStore;
class MusicController;

// What the focus room holds in the application.
struct FocusFeature {
    // Takes the room's opener back from the focus launcher first.
    ~FocusFeature();

    // The room's scene library, made when the room first opens.
    std::unique_ptr<SceneStore> scenes;
    // The full-screen focus room; its view comes from the islands' engine.
    std::unique_ptr<FocusModeWindowController> room;
};

// Makes the focus room, which the island's focus panel, the focus pane and its hot key open
// through the focus launcher (the room plays `music`'s now playing), and registers the focus
// pane.
std::unique_ptr<FocusFeature> startFocus(const FeatureServices& services, QQmlEngine& engine,
                                         MusicController& music);

} // namespace nimbrel
