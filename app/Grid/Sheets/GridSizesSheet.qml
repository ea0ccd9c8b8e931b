import QtQuick
import Nimbrel.Grid
import Nimbrel.Settings

// "--grid-sizes": every nook widget in every size it allows, at the editor's cell
// geometry. The rows come from GridSheetData; this file lays them out.
Rectangle {
    id: root

    property Settings settings: null
    property var music: null
    property var weather: null
    property var model: []

    implicitWidth: column.implicitWidth + 40
    implicitHeight: column.implicitHeight + 40
    color: Qt.rgba(0.1, 0.1, 0.1, 1)

    Column {
        id: column

        x: 20
        y: 20
        spacing: 20

        Text {
            text: "Ma trận tiện ích × cỡ (ô = GridGeo như trình sửa)"
            color: "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }

        Repeater {
            model: root.model

            delegate: Rectangle {
                id: widgetRow

                required property var modelData

                implicitWidth: rowColumn.implicitWidth + 20
                implicitHeight: rowColumn.implicitHeight + 20
                width: implicitWidth
                height: implicitHeight
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.04)

                Column {
                    id: rowColumn

                    x: 10
                    y: 10
                    spacing: 6

                    Text {
                        text: widgetRow.modelData.name
                        color: Qt.rgba(0.2, 0.68, 0.9, 1)
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }

                    Row {
                        spacing: 16

                        Repeater {
                            model: widgetRow.modelData.cells

                            delegate: Column {
                                id: cell

                                required property var modelData

                                spacing: 4

                                Rectangle {
                                    width: cell.modelData.w
                                    height: cell.modelData.h
                                    radius: 14
                                    color: "black"

                                    GridTileView {
                                        anchors.fill: parent
                                        widget: cell.modelData.widget
                                        size: cell.modelData.size
                                        settings: root.settings
                                        music: root.music
                                        weather: root.weather
                                    }
                                }

                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: cell.modelData.label
                                    color: Qt.rgba(1, 1, 1, 0.7)
                                    font.pixelSize: 10
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
