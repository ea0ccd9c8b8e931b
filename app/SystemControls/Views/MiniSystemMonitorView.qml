import QtQuick
import Nimbrel.Platform
import Nimbrel.SystemControls

// The system monitor of a compact slot: one metric at a time, the next every 3 seconds, the
// same one on every screen.
Row {
    id: root

    property var monitor: null // SystemMonitorController

    spacing: 4

    readonly property var items: SysFmt.miniItems(root.monitor ? root.monitor.metrics : undefined)
    property double now: Date.now()
    readonly property var item: items[SysFmt.miniIndex(now, items.length)]

    SystemMonitorViewer {
        monitor: root.monitor
        active: root.visible
    }

    // Wakes at the next 3-second boundary, only while shown.
    Timer {
        running: root.visible
        repeat: false
        interval: SysFmt.msToNextItem(root.now)
        onTriggered: {
            root.now = Date.now()
            restart()
        }
    }

    Icon {
        objectName: "symbol"
        anchors.verticalCenter: parent.verticalCenter
        name: root.item.symbol
        size: 12
        color: "white"
    }
    Text {
        objectName: "text"
        anchors.verticalCenter: parent.verticalCenter
        text: root.item.text
        font.family: Fonts.roundedFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "white"
    }
}
