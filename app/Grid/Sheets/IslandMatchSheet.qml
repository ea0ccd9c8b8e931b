import QtQuick
import Nimbrel.Grid
import Nimbrel.Localization
import Nimbrel.Settings

// "--island-match": mocks of the open island in grid mode (panel, notch, tab bar, status
// corner) with the tiles at their natural size, centred, and the numbers measured for each.
// The geometry and the info line come from GridSheetData; this file lays them out.
Rectangle {
    id: root

    property Settings settings: null
    property var music: null
    property var weather: null
    property var model: []

    implicitWidth: column.implicitWidth + 44
    implicitHeight: column.implicitHeight + 44
    color: Qt.rgba(0.1, 0.1, 0.1, 1)

    Column {
        id: column

        x: 22
        y: 22
        spacing: 22

        Text {
            text: "Đảo LƯỚI: hiện THANH TAB + TRẠNG THÁI GÓC (2 bên tai thỏ); ô cỡ TỰ NHIÊN (nhỏ gọn), căn giữa"
            color: "white"
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }

        Repeater {
            model: root.model

            delegate: Rectangle {
                id: matchRow

                required property var modelData

                width: rowColumn.implicitWidth + 20
                height: rowColumn.implicitHeight + 20
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.04)

                Column {
                    id: rowColumn

                    x: 10
                    y: 10
                    spacing: 6

                    Text {
                        text: matchRow.modelData.caption
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 12
                        font.weight: Font.Medium
                    }

                    // The open island.
                    Rectangle {
                        id: panel

                        width: matchRow.modelData.panelWidth
                        height: matchRow.modelData.panelHeight
                        radius: 24
                        color: "black"

                        Item {
                            // Centred across between the margins of 44 and 54, 50 from the top.
                            x: 44 + (panel.width - 98 - width) / 2
                            y: 50
                            width: matchRow.modelData.boardWidth
                            height: matchRow.modelData.boardHeight
                            clip: true

                            Repeater {
                                model: matchRow.modelData.tiles

                                delegate: Item {
                                    required property var modelData

                                    x: modelData.x
                                    y: modelData.y
                                    width: modelData.w
                                    height: modelData.h

                                    IslandTileContent {
                                        anchors.fill: parent
                                        widget: parent.modelData.widget
                                        size: parent.modelData.size
                                        settings: root.settings
                                        music: root.music
                                        weather: root.weather
                                        interactive: false
                                        fitArtToHeight: true
                                        enabled: false
                                    }
                                }
                            }
                        }

                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 4
                            width: matchRow.modelData.notchWidth
                            height: 26
                            radius: 8
                            color: Qt.rgba(1, 1, 1, 0.12)
                        }

                        Row {
                            x: 44
                            y: 8
                            width: panel.width - 88
                            spacing: 8

                            Rectangle {
                                width: pill.implicitWidth + 18
                                height: pill.implicitHeight + 6
                                radius: height / 2
                                color: Qt.rgba(1, 1, 1, 0.16)

                                Text {
                                    id: pill

                                    anchors.centerIn: parent
                                    text: Loc.t("notchui.tabNook")
                                    color: "white"
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                }
                            }

                            Repeater {
                                model: [Loc.t("notchui.tabTray"), Loc.t("notchui.tabCalculator"),
                                        Loc.t("notchui.tabTranslate"), Loc.t("notchui.tabMirror")]

                                delegate: Text {
                                    required property string modelData

                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData
                                    color: Qt.rgba(1, 1, 1, 0.5)
                                    font.pixelSize: 11
                                }
                            }
                        }

                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 44
                            y: 11
                            text: matchRow.modelData.status
                            color: Qt.rgba(1, 1, 1, 0.85)
                            font.pixelSize: 11
                        }
                    }

                    Text {
                        text: matchRow.modelData.info
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 9
                    }
                }
            }
        }
    }
}
