import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.SystemControls
import Nimbrel.Settings

// The system monitor widget: a bar row each for CPU, GPU, RAM and disk, text rows for the
// network rates and the temperature, as the settings' show switches allow.
Item {
    id: root

    property Settings settings: null
    property SystemMonitorController monitor: null

    implicitWidth: 250
    implicitHeight: column.implicitHeight + 16

    readonly property var rows: SysFmt.rows(root.monitor ? root.monitor.metrics : undefined,
                                            root.settings ? root.settings.sysmonShowGPU : true,
                                            root.settings ? root.settings.sysmonShowDisk : true,
                                            root.settings ? root.settings.sysmonShowNet : true,
                                            root.settings ? root.settings.sysmonShowTemp : true,
                                            Loc.language)

    // The names' column is as wide as the longest name in the language shown.
    FontMetrics {
        id: labelMetrics

        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
    readonly property real labelWidth: {
        let widest = 40
        for (const row of root.rows)
            widest = Math.max(widest, Math.ceil(labelMetrics.advanceWidth(row.label)) + 1)
        return widest
    }

    SystemMonitorViewer {
        monitor: root.monitor
        active: root.visible
    }

    Column {
        id: column

        objectName: "rows"
        x: 14
        width: parent.width - 28
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Repeater {
            model: root.rows

            delegate: Item {
                id: row

                required property var modelData

                objectName: "row_" + modelData.icon
                width: column.width
                height: 16

                Icon {
                    id: icon

                    width: 18
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.modelData.icon
                    size: 12
                    color: "white"
                }
                Text {
                    id: label

                    x: 26
                    width: root.labelWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.label
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "white"
                }

                // A bar with its value at the end.
                Item {
                    id: bar

                    objectName: "bar"
                    visible: row.modelData.kind === "bar"
                    x: 34 + root.labelWidth
                    width: Math.max(0, row.width - x - 8 - value.implicitWidth)
                    height: 5
                    anchors.verticalCenter: parent.verticalCenter

                    Rectangle {
                        width: parent.width
                        height: parent.height
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, 0.18)
                    }
                    Rectangle {
                        objectName: "fill"
                        width: SysFmt.barFill(bar.width, row.modelData.fraction)
                        height: parent.height
                        radius: height / 2
                        color: row.modelData.color
                    }
                }
                Text {
                    id: value

                    objectName: "value"
                    visible: row.modelData.kind === "bar"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.value
                    font.family: Fonts.roundedFamily
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.9)
                }

                // The network rates.
                Row {
                    visible: row.modelData.kind === "net"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    Repeater {
                        model: [{ "symbol": "arrow.down", "text": row.modelData.down, "tint": "#34C759" },
                                { "symbol": "arrow.up", "text": row.modelData.up, "tint": "#FF9500" }]

                        delegate: Row {
                            required property var modelData

                            spacing: 2

                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: parent.modelData.symbol
                                size: 11
                                color: parent.modelData.tint
                            }
                            Text {
                                objectName: "rate"
                                anchors.verticalCenter: parent.verticalCenter
                                text: parent.modelData.text
                                font.family: Fonts.roundedFamily
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                                color: parent.modelData.tint
                            }
                        }
                    }
                }

                // The temperature.
                Text {
                    objectName: "temperature"
                    visible: row.modelData.kind === "temp"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.value
                    font.family: Fonts.roundedFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: row.modelData.color
                }
            }
        }
    }
}
