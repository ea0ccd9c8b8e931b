import QtQuick
import Nimbrel.Weather

// The weather sky's contact sheet: a title over the cells, two to a row, each the
// weather's gradient and sky at one moment with its label in a capsule.
Rectangle {
    id: root

    property var cells: [] // {label, code, day}
    property real cellWidth: 520
    property real cellHeight: 150
    property string title
    property double time: 0

    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32
    color: Qt.rgba(0.1, 0.1, 0.1, 1)

    Column {
        id: column

        x: 16
        y: 16
        spacing: 10

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.title
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }

        Grid {
            objectName: "cells"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 2
            rowSpacing: 12
            columnSpacing: 12

            Repeater {
                model: root.cells

                Item {
                    required property var modelData

                    width: root.cellWidth
                    height: root.cellHeight

                    WeatherScene {
                        anchors.fill: parent
                        code: modelData.code
                        isDay: modelData.day
                        field: Qt.size(root.cellWidth, root.cellHeight)
                        cornerRadius: 16
                        time: root.time
                    }

                    Rectangle {
                        x: 8
                        y: 8
                        width: label.implicitWidth + 14
                        height: label.implicitHeight + 6
                        radius: height / 2
                        color: Qt.rgba(0, 0, 0, 0.28)

                        Text {
                            id: label

                            anchors.centerIn: parent
                            text: modelData.label
                            color: Qt.rgba(1, 1, 1, 0.85)
                            font.pixelSize: 11
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
    }
}
