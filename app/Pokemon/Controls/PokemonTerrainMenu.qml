import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// Chooses the terrain of the next wild encounters; the only change it makes is that choice,
// through the store.
Item {
    id: menuButton

    property PokemonStore store: null
    // The menu, made the first time it opens (PokemonTerrainPopup).
    property QtObject menu: null

    PokemonTerrainModel {
        id: terrain
        store: menuButton.store
    }

    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight

    Row {
        id: face
        spacing: 4
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: terrain.symbol
            size: 11
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: terrain.title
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
        text: terrain.help
    }

    function openMenu() {
        if (!menu) {
            menu = Qt.createComponent("PokemonTerrainPopup.qml").createObject(menuButton)
            if (menu)
                menu.terrain = terrain
        }
        if (menu)
            menu.popup()
    }
}
