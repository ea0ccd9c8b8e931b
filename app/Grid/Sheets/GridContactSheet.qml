import QtQuick
import Nimbrel.Grid
import Nimbrel.Settings

// "--grid-sheet": five captioned sample boards at the editor's cell geometry, two a row.
// The geometry and texts come from GridSheetData; this file lays them out.
Rectangle {
    id: root

    property Settings settings: null
    property var music: null
    property var weather: null
    property var model: []

    implicitWidth: column.implicitWidth + 36
    implicitHeight: column.implicitHeight + 36
    color: Qt.rgba(0.1, 0.1, 0.1, 1)

    Column {
        id: column

        x: 18
        y: 18
        spacing: 14

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Bố cục lưới — bảng kiểm"
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }

        Grid {
            columns: 2
            columnSpacing: 16
            rowSpacing: 16
            horizontalItemAlignment: Grid.AlignHCenter

            Repeater {
                model: root.model

                delegate: Column {
                    id: sample

                    required property var modelData

                    spacing: 6

                    Rectangle {
                        width: 616 + 16
                        height: 126 + 16
                        radius: 22
                        color: "black"

                        Item {
                            x: 8
                            y: 8
                            width: 616
                            height: 126

                            Repeater {
                                model: 12

                                delegate: Rectangle {
                                    required property int index

                                    x: (index % 6) * (96 + 8)
                                    y: Math.floor(index / 6) * (59 + 8)
                                    width: 96
                                    height: 59
                                    radius: 10
                                    color: Qt.rgba(1, 1, 1, 0.05)
                                }
                            }

                            Repeater {
                                model: sample.modelData.tiles

                                delegate: GridTileView {
                                    required property var modelData

                                    x: modelData.x
                                    y: modelData.y
                                    width: modelData.w
                                    height: modelData.h
                                    widget: modelData.widget
                                    size: modelData.size
                                    settings: root.settings
                                    music: root.music
                                    weather: root.weather
                                }
                            }
                        }
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: sample.modelData.caption
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.pixelSize: 11
                    }
                }
            }
        }
    }
}
