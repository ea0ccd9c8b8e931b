#pragma once

// The QML modules of the island view, for a test binary that loads NotchView.qml.
// Include in exactly one source of the binary.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlaceholdersPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandLooksPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPagerPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandStatusPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandWelcomePlugin)
Q_IMPORT_QML_PLUGIN(NimbrelEqualizerPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelAgentPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicPlayerPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)
