#pragma once

#include "app/FeatureKit/FeatureServices.h"

#include <memory>

class QQmlEngine;

namespace nimbrel {

class BatteryCenter;
class SceneStore;
class SettingsWindowController;

// Starts the settings window in the application: makes the window the islands' gear opens,
// built on its first opening from `engine`, over the panes the features have registered and
// register from now on; its background chooser offers `scenes`, its general pane the charge
// limit of `battery`.
std::unique_ptr<SettingsWindowController> startSettingsWindow(const FeatureServices& services,
                                                              QQmlEngine& engine,
                                                              SceneStore* scenes,
                                                              BatteryCenter* battery);

} // namespace nimbrel
