// The QML modules the settings window's views draw with, named once for this binary.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
