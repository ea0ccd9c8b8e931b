import QtQuick
import Nimbrel.Platform
import Nimbrel.Weather
import Nimbrel.SystemControls

// The battery gauge of a compact slot: the battery symbol by level (a bolt over it while it
// charges) and the level, in `colors` (none: white; several: a leading-to-trailing gradient
// on the text). It reads the battery again every 15 s while it is shown.
Row {
    id: root

    property var colors: []
    property var powerSource: null // PowerSource

    spacing: 4

    MiniBatteryModel {
        id: battery

        source: root.powerSource
    }

    Timer {
        interval: 15000
        repeat: true
        running: root.visible
        onTriggered: battery.refresh()
    }

    Item {
        anchors.verticalCenter: parent.verticalCenter
        width: symbol.width
        height: symbol.height

        Icon {
            id: symbol

            objectName: "symbol"
            name: battery.symbol
            size: 14
            color: BatteryFmt.firstColor(root.colors)
        }
        ChargingBolt {
            objectName: "bolt"
            anchors.centerIn: parent
            ink: BatteryFmt.boltInk(battery.percent, symbol.color)
            visible: battery.showBolt
        }
    }
    ClockText {
        objectName: "level"
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        height: implicitHeight
        text: battery.text
        pixelSize: 12
        weight: Font.DemiBold
        design: ClockText.Rounded
        minimumScale: 0.4
        colors: root.colors.length > 0 ? root.colors : ["white"]
    }
}
