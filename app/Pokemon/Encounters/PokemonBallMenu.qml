import QtQuick
import Nimbrel.Pokemon

// The right-click menu of a wild Pokémon: its name and rarity, then one entry per ball with
// its stock and catch chance; choosing one throws that ball. It lives in a popup window of
// its own (PokemonBallMenuWindow), since the Pokémon's panel is only 120 × 100 points.
Item {
    id: menu

    property PokemonStore store: null
    property var bridge: null
    readonly property pokemonBallMenu m: encounter.ballMenu

    implicitWidth: 240
    implicitHeight: column.implicitHeight + 12

    PokemonEncounterModel {
        id: encounter
        store: menu.store
    }

    Rectangle {
        anchors.fill: parent
        radius: menu.bridge ? menu.bridge.menuCornerRadius : 8
        color: Qt.rgba(0.11, 0.115, 0.13, 1)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
    Column {
        id: column
        x: 6
        y: 6
        width: menu.width - 12
        Text {
            objectName: "menuHeader"
            visible: menu.m.header !== ""
            leftPadding: 8
            topPadding: 3
            bottomPadding: 5
            width: parent.width
            elide: Text.ElideRight
            text: menu.m.header
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        Rectangle {
            visible: menu.m.header !== ""
            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        Text {
            objectName: "menuTitle"
            leftPadding: 8
            topPadding: 5
            bottomPadding: 3
            text: menu.m.title
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 10
            font.weight: Font.DemiBold
        }
        Repeater {
            model: menu.m.balls
            delegate: Rectangle {
                id: entry
                required property pokemonBallChoice modelData
                objectName: "menuBall" + modelData.ball
                width: column.width
                height: 24
                radius: 5
                color: area.containsMouse && modelData.enabled ? Qt.rgba(0.48, 0.90, 0.77, 0.25) : "transparent"
                opacity: modelData.enabled ? 1 : 0.35
                Text {
                    id: label
                    objectName: "menuBallText"
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.menuTitle
                    color: "white"
                    font.pixelSize: 12
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: entry.modelData.enabled
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: entry.modelData.menuTitle
                    onClicked: {
                        menu.store.throwWith(entry.modelData.ball)
                        if (menu.bridge)
                            menu.bridge.dismiss()
                    }
                }
            }
        }
    }
}
