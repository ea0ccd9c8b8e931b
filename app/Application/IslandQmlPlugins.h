#pragma once

// The static QML modules the island is drawn with, each pulled in by naming its plugin
// (docs/qml-modules.md). Included by the application library and by the test binaries that
// load the whole island, which link the matching targets through nimbrel_island_qml
// (app/Application/CMakeLists.txt). Include in exactly one source of a binary.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandLooksPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPagerPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandStatusPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandWelcomePlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandStatePlugin)
Q_IMPORT_QML_PLUGIN(NimbrelEqualizerPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelAgentPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicPlayerPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWeatherPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWaterPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelAquariumPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPetsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSystemControlsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelFileTrayPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelQuickControlsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelGridPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelScenesPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelGridSheetsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPokemonPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMirrorPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLockScreenPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelFocusPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelToolsPlugin)
