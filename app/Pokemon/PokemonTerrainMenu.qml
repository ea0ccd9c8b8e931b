import QtQuick
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Pokemon

// Chooses the terrain of the next wild encounters; the only change it makes is that choice,
// through the store.
Item {
    id: menuButton

    property var store: null
    readonly property int revision: store ? store.revision : 0
    // The menu, made the first time it opens (PokemonTerrainPopup).
    property QtObject menu: null

    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight

    Row {
        id: face
        spacing: 4
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: menuButton.store ? (menuButton.revision, menuButton.store.terrainSymbolNow()) : ""
            size: 11
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: menuButton.store ? (menuButton.revision, Loc.language, menuButton.store.terrainTitleNow()) : ""
            font.pixelSize: 10
            font.weight: Font.Medium
            color: "white"
            elide: Text.ElideRight
            width: Math.min(implicitWidth, menuButton.width - 16)
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: menuButton.enabled
        onClicked: menuButton.openMenu()
    }
    IslandToolTip {
        objectName: "terrainHelp"
        visible: area.containsMouse
        text: menuButton.store ? (Loc.language, menuButton.store.terrainHelp()) : ""
    }

    function openMenu() {
        if (!menu) {
            menu = Qt.createComponent("PokemonTerrainPopup.qml").createObject(menuButton)
            if (menu)
                menu.game = Qt.binding(() => menuButton.store)
        }
        if (menu)
            menu.popup()
    }
}
