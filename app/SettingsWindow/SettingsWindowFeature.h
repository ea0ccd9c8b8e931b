#pragma once

#include "app/Shell/FeatureServices.h"

#include <memory>

class QQmlEngine;

namespace nimbrel {

class IslandSceneStore;
class SettingsWindowController;

// The settings window's part of the application.
struct SettingsWindowFeature {
    SettingsWindowFeature();
    ~SettingsWindowFeature();

    // Built on its first opening; its views come from the islands' engine.
    std::unique_ptr<SettingsWindowController> controller;
};

// Makes the settings window, which the islands' gear opens, over the panes the features have
// registered and register from now on; its background chooser offers `scenes`.
std::unique_ptr<SettingsWindowFeature> startSettingsWindow(const FeatureServices& services,
                                                           QQmlEngine& engine,
                                                           IslandSceneStore* scenes);

} // namespace nimbrel
