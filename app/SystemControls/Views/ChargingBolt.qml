import QtQuick
import Nimbrel.Platform

// The small bolt laid over a battery symbol while it charges, with a faint dark edge; `ink`
// is what reads on the symbol under it (BatteryFmt.boltInk): white on the empty battery, the
// dark ink on a light fill.
Item {
    property color ink: "white"

    implicitWidth: 8
    implicitHeight: 8

    Icon {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -1.5
        anchors.verticalCenterOffset: 0.5
        name: "bolt.fill"
        size: 8
        color: Qt.rgba(0, 0, 0, 0.55)
    }
    Icon {
        objectName: "bolt"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -1.5
        name: "bolt.fill"
        size: 7
        color: parent.ink
    }
}
