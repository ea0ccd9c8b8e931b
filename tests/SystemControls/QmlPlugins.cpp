// The QML modules the quick controls draw with (and the island and settings window they sit in).
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
