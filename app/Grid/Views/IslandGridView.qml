import QtQuick
import Nimbrel.Drawing
import Nimbrel.Grid
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Settings

// The nook in grid mode: one page of tiles at a time, page dots under it when there are
// several pages, paged by a dot click or a two-finger swipe. The board's geometry and the
// page rules live in IslandGridBoard.
Item {
    id: root

    property Settings settings: null
    property var music: null
    property var weather: null
    property var agents: null
    property var systemMonitor: null // SystemMonitorController
    property var pokemon: null // PokemonStore

    signal openPokemon(bool journey)

    readonly property IslandGridBoard board: board
    readonly property var spring: IslandSprings.make(0.4, 0.84)

    IslandGridBoard {
        id: board

        settings: root.settings
    }

    // Empty state: no page has a tile.
    Column {
        objectName: "empty"
        anchors.centerIn: parent
        visible: board.pageCount === 0
        spacing: 8

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "square.grid.2x2"
            size: 26
            color: Qt.rgba(1, 1, 1, 0.4)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("grid.islandEmpty")
            color: Qt.rgba(1, 1, 1, 0.65)
            font.pixelSize: 12
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("grid.islandEmptyHint")
            color: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 10
        }
    }

    Column {
        anchors.centerIn: parent
        visible: board.pageCount > 0
        spacing: 6

        Item {
            id: boardItem

            objectName: "board"
            width: board.boardWidth
            height: board.boardHeight
            anchors.horizontalCenter: parent.horizontalCenter

            // A page change by the user fades the new page in; a correction does not.
            NumberAnimation {
                id: pageFade

                target: boardItem
                property: "opacity"
                from: 0.2
                to: 1
                duration: root.spring.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: root.spring.curve
            }

            Repeater {
                model: board.tiles

                delegate: Item {
                    id: tile

                    required property var modelData

                    x: modelData.x
                    y: modelData.y
                    width: modelData.w
                    height: modelData.h

                    Rectangle {
                        anchors.fill: parent
                        radius: 14
                        visible: root.settings !== null && root.settings.gridShowTileCards
                        color: Qt.rgba(1, 1, 1, 0.06)
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, 0.06)
                    }

                    IslandTileContent {
                        anchors.fill: parent
                        clip: true
                        widget: tile.modelData.widget
                        size: tile.modelData.size
                        settings: root.settings
                        music: root.music
                        weather: root.weather
                        agents: root.agents
                        systemMonitor: root.systemMonitor
                        pokemon: root.pokemon
                        interactive: true
                        onOpenPokemon: journey => root.openPokemon(journey)
                    }
                }
            }
        }

        Row {
            objectName: "dots"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: board.pageCount >= 2
            height: 8
            spacing: 6

            Repeater {
                model: board.pageCount >= 2 ? board.pageCount : 0

                delegate: Rectangle {
                    required property int index

                    anchors.verticalCenter: parent.verticalCenter
                    width: index === board.currentPage ? 16 : 6
                    height: 6
                    radius: 3
                    color: "white"
                    opacity: index === board.currentPage ? 0.95 : 0.3

                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -5
                        onClicked: root.goTo(parent.index)
                    }
                }
            }
        }
    }

    TrackpadSwipe {
        objectName: "swipe"
        anchors.fill: parent
        visible: board.pageCount > 0
        onSwipe: step => root.goTo(board.currentPage + step)
    }

    function goTo(index) {
        if (board.go(index))
            pageFade.restart()
    }
}
