import QtQuick
import Nimbrel.SettingsWindow.Controls

// The two small buttons of a stepper, "−" and "+". The owner decides what a step does and
// whether one is possible (its model keeps the range); each button is dimmed at its end.
Row {
    id: stepper

    property bool canDecrement: true
    property bool canIncrement: true
    property string accessibleName

    signal decrement
    signal increment

    spacing: 1
    opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1

    Repeater {
        model: [{ "label": "−", "up": false }, { "label": "+", "up": true }]

        Rectangle {
            id: button

            required property var modelData
            required property int index
            readonly property bool possible: modelData.up ? stepper.canIncrement
                                                          : stepper.canDecrement

            objectName: modelData.up ? "stepUp" : "stepDown"
            width: 24
            height: 22
            radius: 5
            color: press.pressed && possible ? Qt.rgba(0, 0, 0, 0.16) : SettingsTheme.controlBackground
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.15)
            activeFocusOnTab: stepper.enabled && possible
            Accessible.role: Accessible.Button
            Accessible.name: stepper.accessibleName + " " + modelData.label

            Text {
                anchors.centerIn: parent
                text: button.modelData.label
                font.pixelSize: 14
                color: button.possible ? SettingsTheme.primary : SettingsTheme.tertiary
            }

            function step() {
                if (!possible)
                    return
                if (modelData.up)
                    stepper.increment()
                else
                    stepper.decrement()
            }

            MouseArea {
                id: press

                anchors.fill: parent
                onClicked: button.step()
            }

            Keys.onSpacePressed: step()
        }
    }
}
