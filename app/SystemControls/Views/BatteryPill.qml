import QtQuick
import Nimbrel.Platform
import Nimbrel.SystemControls

// A device's battery: the symbol by level, red below 20 %, yellow below 50 %, else green,
// and the level in white.
Row {
    id: root

    property int percent: 0

    spacing: 4

    Icon {
        objectName: "symbol"
        anchors.verticalCenter: parent.verticalCenter
        name: BatteryFmt.pillSymbol(root.percent)
        size: 13
        color: BatteryFmt.pillColor(root.percent)
    }
    Text {
        objectName: "level"
        anchors.verticalCenter: parent.verticalCenter
        text: BatteryFmt.percentText(root.percent)
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "white"
    }
}
