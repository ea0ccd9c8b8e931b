import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Focus

// The room's timer presets: one row per preset; the one matching the timer's lengths is
// marked. Choosing one sets the timer's lengths (which stops it and refills the period).
Column {
    id: presets

    property var timer: null
    property color accent: "white"

    spacing: 10

    Repeater {
        model: presets.timer ? presets.timer.presets : []

        Rectangle {
            id: row

            required property var modelData
            required property int index
            readonly property bool active: presets.timer !== null
                                           && presets.timer.focusMinutes === modelData.focus
                                           && presets.timer.restMinutes === modelData.rest
            signal clicked()

            objectName: "preset" + index
            width: presets.width
            height: labels.implicitHeight + 24
            radius: 12
            color: Qt.rgba(1, 1, 1, active ? 0.14 : 0.06)
            border.color: active ? presets.accent : Qt.rgba(1, 1, 1, 0.1)
            border.width: active ? 2 : 1
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            onClicked: presets.timer.setDurations(modelData.focus, modelData.rest)

            Column {
                id: labels

                x: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    text: row.modelData.title
                    color: "white"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                Text {
                    text: Loc.format("focus.presetSub", [row.modelData.focus, row.modelData.rest])
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 11
                }
            }
            Icon {
                objectName: "activeMark"
                visible: row.active
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark.circle.fill"
                size: 16
                color: presets.accent
            }
            MouseArea {
                anchors.fill: parent
                onClicked: row.clicked()
            }
        }
    }
}
