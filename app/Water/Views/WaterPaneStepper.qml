import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.SettingsWindow.Controls

// A stepper row of the water pane: its label, the value, and a minus and a plus button.
// The model keeps the value within its range.
Item {
    id: stepper

    property string label
    property string valueText

    signal step(int direction)

    width: parent ? parent.width : 300
    implicitHeight: 30
    opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1

    Text {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: stepper.label
        font.pixelSize: SettingsTheme.bodySize
        color: SettingsTheme.primary
    }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Text {
            objectName: "value"
            anchors.verticalCenter: parent.verticalCenter
            text: stepper.valueText
            font.pixelSize: SettingsTheme.bodySize
            color: SettingsTheme.secondary
        }
        Button {
            objectName: "down"
            width: 28
            height: 24
            text: "−"
            Accessible.name: stepper.label + " −"
            onClicked: stepper.step(-1)
        }
        Button {
            objectName: "up"
            width: 28
            height: 24
            text: "+"
            Accessible.name: stepper.label + " +"
            onClicked: stepper.step(1)
        }
    }
}
