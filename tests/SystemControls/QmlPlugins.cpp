// The QML modules the system controls' views and panes draw with, named once for this binary.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
