#pragma once

// The static QML modules of the settings window, each pulled in by naming its plugin
// (docs/qml-modules.md). Included by the application library and by the test binaries that
// load the settings window, which link the matching targets through nimbrel_settings_qml
// (app/Application/CMakeLists.txt). Include in exactly one source of a binary; the window
// also draws with modules of the island (IslandQmlPlugins.h).
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NimbrelSettingsWindowControlsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWidgetSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicPanePlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsWindowPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelBackgroundSheetPlugin)
