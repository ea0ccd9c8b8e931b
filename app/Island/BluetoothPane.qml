import QtQuick
import QtQuick.Controls
import Nimbrel.Localization
import Nimbrel.SystemControls
import Nimbrel.Island.Status

// The connected Bluetooth devices with their batteries, or a note that there are none.
Item {
    id: btPane

    property var devices: []

    ScrollView {
        anchors.fill: parent
        visible: btPane.devices.length > 0
        // Shown only when the devices do not fit.
        ScrollBar.vertical.policy: ScrollBar.AsNeeded
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        Column {
            width: btPane.width
            spacing: 8

            Repeater {
                model: btPane.devices
                BluetoothDeviceRow {
                    required property var modelData
                    anchors.horizontalCenter: parent.horizontalCenter
                    device: modelData
                }
            }
        }
    }

    Column {
        anchors.centerIn: parent
        visible: btPane.devices.length === 0
        spacing: 10

        BluetoothGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 18
            height: 30
            color: Qt.rgba(1, 1, 1, 0.5)
            lineWidth: 2.4
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("notchui.noBluetooth")
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 11
        }
    }
}
