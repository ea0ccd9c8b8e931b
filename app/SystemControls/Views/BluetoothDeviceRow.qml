import QtQuick
import Nimbrel.Platform
import Nimbrel.SystemControls

// One connected Bluetooth device of the island's Bluetooth tab: its symbol, its name with
// the earbud and case levels below when there are any, and its battery at the end.
Rectangle {
    id: root

    // A BluetoothController device: id, name, symbol, detail, battery (when known).
    property var device: ({})
    readonly property bool hasBattery: device.battery !== undefined

    implicitWidth: 300
    implicitHeight: Math.max(30, texts.implicitHeight) + 16
    width: parent ? parent.width - 24 : implicitWidth
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.08)

    Icon {
        objectName: "symbol"
        x: 12
        width: 30
        anchors.verticalCenter: parent.verticalCenter
        name: root.device.symbol || ""
        size: 18
        color: "white"
    }

    Column {
        id: texts

        x: 54
        width: parent.width - x - 12 - (pill.visible ? pill.width + 6 : 0)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            objectName: "name"
            width: parent.width
            text: root.device.name || ""
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "white"
        }
        Text {
            objectName: "detail"
            visible: text !== ""
            width: parent.width
            text: root.device.detail || ""
            elide: Text.ElideRight
            font.pixelSize: 10
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }

    BatteryPill {
        id: pill

        objectName: "pill"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: root.hasBattery
        percent: root.hasBattery ? root.device.battery : 0
    }
}
