import QtQuick
import Nimbrel.Grid
import Nimbrel.Settings

// One tile outside the island, at the size it is framed to: on its card when the settings
// show tile cards, its contents, and a faint border. Only the developer sheets show tiles
// outside the island, always lifted: no editor offers the remove and resize controls.
Item {
    id: root

    property int widget
    property int size
    property Settings settings: null
    property var music: null
    property var weather: null

    readonly property bool cards: settings === null || settings.gridShowTileCards

    Rectangle {
        anchors.fill: parent
        visible: root.cards
        radius: 14
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.16, 0.16, 0.16, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.09, 0.09, 0.09, 1) }
        }
    }

    IslandTileContent {
        anchors.fill: parent
        widget: root.widget
        size: root.size
        settings: root.settings
        music: root.music
        weather: root.weather
        interactive: false
        fitArtToHeight: true
        enabled: false
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, root.cards ? 0.10 : 0.04)
    }
}
