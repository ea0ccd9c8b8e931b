import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The hover panel beside a wild Pokémon: its name, types and rarity, the terrain of wild
// encounters, one row per ball with its stock and catch chance (a click throws that ball),
// the berry choice and short hints. Everything it shows comes from the encounter model's
// details.
Item {
    id: info

    property PokemonStore store: null
    property var bridge: null
    readonly property pokemonEncounterDetails d: encounter.details
    // The ball row under the pointer (-1: none).
    property int hoveredBall: -1

    width: 282
    implicitWidth: 282
    implicitHeight: d.shown ? content.implicitHeight + 28 : 0
    visible: d.shown

    PokemonEncounterModel {
        id: encounter
        store: info.store
    }
    // Each encounter's panel starts without a hovered ball.
    onVisibleChanged: hoveredBall = -1

    Rectangle {
        anchors.fill: parent
        radius: info.bridge ? info.bridge.infoCornerRadius : 16
        color: Qt.rgba(0.065, 0.07, 0.09, 1)
        border.width: 1
        border.color: info.d.shown ? Qt.rgba(info.d.tint.r, info.d.tint.g, info.d.tint.b, 0.45) : "transparent"
    }
    HoverHandler {
        onHoveredChanged: if (info.bridge) info.bridge.hover(hovered)
    }

    Column {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(header.implicitHeight, badge.height)
            Column {
                id: header
                width: parent.width - badge.width - 6
                spacing: 4
                Text {
                    objectName: "infoName"
                    width: parent.width
                    text: info.d.name
                    color: "white"
                    font.pixelSize: 16
                    font.bold: true
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "infoTypes"
                    text: info.d.types
                    color: Qt.rgba(1, 1, 1, 0.65)
                    font.pixelSize: 10
                }
            }
            Rectangle {
                id: badge
                anchors.right: parent.right
                width: rarity.implicitWidth + 16
                height: rarity.implicitHeight + 10
                radius: height / 2
                color: info.d.shown ? Qt.rgba(info.d.tint.r, info.d.tint.g, info.d.tint.b, 0.15) : "transparent"
                Text {
                    id: rarity
                    objectName: "infoRarity"
                    anchors.centerIn: parent
                    text: info.d.rarityTitle
                    color: info.d.tint
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
            }
        }
        Text {
            objectName: "infoLegendary"
            visible: info.d.legendaryLine
            text: info.d.legendaryText
            color: Qt.rgba(1.0, 0.79, 0.36, 1)
            font.pixelSize: 10
        }
        Row {
            spacing: 4
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: info.d.terrainSymbol
                size: 10
                color: info.d.biomeColor
            }
            Text {
                objectName: "infoTerrain"
                anchors.verticalCenter: parent.verticalCenter
                text: info.d.terrainTitle
                color: info.d.biomeColor
                font.pixelSize: 9
            }
        }
        Text {
            text: info.d.chooseThrow
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 9
            font.weight: Font.DemiBold
        }
        Column {
            width: parent.width
            spacing: 5
            Repeater {
                model: info.d.balls
                delegate: Item {
                    id: row
                    required property pokemonBallChoice modelData
                    objectName: "ballRow" + modelData.ball
                    width: parent.width
                    height: 34
                    opacity: modelData.opacity
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: info.hoveredBall === row.modelData.ball
                               ? Qt.rgba(info.d.tint.r, info.d.tint.g, info.d.tint.b, 0.22)
                               : Qt.rgba(1, 1, 1, 0.065)
                    }
                    Row {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 9
                        PokeballArt {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            ball: row.modelData.ball
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.name
                            color: "white"
                            font.pixelSize: 11
                            font.weight: Font.Medium
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.panelStock
                            color: Qt.rgba(1, 1, 1, 0.55)
                            font.pixelSize: 10
                        }
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.percent + "%"
                        color: info.d.tint
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                    MouseArea {
                        objectName: "ballArea"
                        anchors.fill: parent
                        hoverEnabled: true
                        enabled: row.modelData.enabled
                        Accessible.role: Accessible.Button
                        Accessible.name: row.modelData.accessibleName
                        onContainsMouseChanged: info.hoveredBall = containsMouse ? row.modelData.ball : -1
                        onClicked: info.store.throwWith(row.modelData.ball)
                    }
                }
            }
        }
        Row {
            visible: info.d.showBerries
            spacing: 6
            Repeater {
                model: info.d.showBerries ? info.d.berries : []
                delegate: PokemonSmallButton {
                    required property pokemonBerryChoice modelData
                    objectName: "berry" + modelData.berry
                    store: info.store
                    text: modelData.title
                    prominent: modelData.prominent
                    enabled: modelData.enabled
                    onClicked: info.store.chooseBerry(modelData.berry)
                }
            }
        }
        Text {
            objectName: "infoBerryHint"
            visible: info.d.showBerries
            text: info.d.berryHint
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 9
        }
        Text {
            objectName: "infoMaster"
            width: parent.width
            visible: info.d.masterHint
            text: info.d.masterText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 9
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            text: info.d.hoverText
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 9
            wrapMode: Text.WordWrap
        }
    }
}
