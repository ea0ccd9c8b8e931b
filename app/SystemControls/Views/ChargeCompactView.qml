import QtQuick
import Nimbrel.Platform
import Nimbrel.SystemControls

// The charge peek inside the closed island: the state symbol at the leading edge, the level
// and a battery at the trailing edge; green with a bolt on plug-in or when full, orange with
// a plug when the charger was removed.
Item {
    id: root

    property int percent: 0
    property bool full: false
    property bool unplugged: false

    readonly property color tint: BatteryFmt.chargeTint(unplugged)

    implicitWidth: 120
    implicitHeight: 18

    Icon {
        objectName: "state"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        name: BatteryFmt.chargeSymbol(root.unplugged)
        size: 13
        color: root.tint
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Text {
            objectName: "level"
            anchors.verticalCenter: parent.verticalCenter
            text: BatteryFmt.percentText(root.percent)
            font.family: Fonts.roundedFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: root.tint
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: battery.width
            height: battery.height

            Icon {
                id: battery

                objectName: "battery"
                name: BatteryFmt.levelSymbol(root.percent)
                size: 15
                color: root.tint
            }
            ChargingBolt {
                objectName: "bolt"
                anchors.centerIn: parent
                ink: BatteryFmt.boltInk(root.percent, root.tint)
                visible: !root.unplugged
            }
        }
    }
}
