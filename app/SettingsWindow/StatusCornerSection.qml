import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Island.Status
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.SettingsWindow
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings

// The Layout tab's "Status corner" section: a miniature of the expanded island's top bar,
// the status cluster's switch, its items (shown or not, in order) and the order of the
// enabled tool tabs. The rules are StatusSectionModel's.
Column {
    id: section

    property alias settings: status.settings
    readonly property alias model: status
    // The model holds the settings as a plain QObject, whose members QML tooling cannot see;
    // they are read through this untyped handle.
    readonly property var handedSettings: status.settings
    readonly property bool clusterOn: handedSettings !== null && handedSettings.statusCornerEnabled

    StatusSectionModel {
        id: status
    }

    component Heading: Text {
        font.pixelSize: SettingsTheme.captionSize
        font.weight: Font.Bold
        color: SettingsTheme.secondary
    }

    component Note: Text {
        x: 2
        width: parent.width - 4
        wrapMode: Text.Wrap
        font.pixelSize: SettingsTheme.captionSize
        color: SettingsTheme.secondary
    }

    component SwitchRow: Rectangle {
        id: switchRow

        property string label
        property bool checked
        signal toggled(bool on)

        width: parent.width
        height: 44
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.05)

        Text {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28 - toggle.width
            elide: Text.ElideRight
            text: switchRow.label
            font.pixelSize: SettingsTheme.bodySize
            color: SettingsTheme.primary
        }

        Switch {
            id: toggle

            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            checked: switchRow.checked
            Accessible.name: switchRow.label
            onToggled: switchRow.toggled(checked)
        }
    }

    component Pill: Rectangle {
        property string title
        property string symbol
        property bool current: false

        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: (symbol !== "" ? glyph.width + 14 : caption.implicitWidth + 18)
        height: Math.max(glyph.height, caption.implicitHeight) + 6
        radius: height / 2
        color: current ? Qt.rgba(1, 1, 1, 0.16) : "transparent"

        Text {
            id: caption

            anchors.centerIn: parent
            visible: parent.symbol === ""
            text: parent.title
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: parent.current ? "white" : Qt.rgba(1, 1, 1, 0.45)
        }

        Icon {
            id: glyph

            anchors.centerIn: parent
            visible: parent.symbol !== ""
            name: parent.symbol
            size: 12
            color: Qt.rgba(1, 1, 1, 0.45)
        }
    }

    Item {
        width: 1
        height: 18
    }

    Heading {
        x: 20
        text: Loc.t("common.preview")
    }

    Item {
        width: 1
        height: 6
    }

    WidgetPreviewBox {
        objectName: "topBarMiniature"
        x: 20
        width: parent.width - 40
        height: 96

        // The tabs take what the status cluster leaves, 12 points from it: tabs beyond that
        // are cut at its edge, never drawn under the cluster.
        Item {
            objectName: "tabsArea"
            width: Math.max(0, parent.width - statusCluster.width - 12)
            height: parent.height
            clip: true

            Row {
                id: tabsCluster

                objectName: "tabsCluster"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Pill {
                    title: Loc.t("notchui.tabNook")
                    current: true
                }

                Repeater {
                    model: status.tabRows

                    Pill {
                        required property var modelData

                        title: modelData.label
                        symbol: section.settings !== null && section.settings.toolTabIconMode
                                ? modelData.symbol : ""
                    }
                }
            }

            // Where tabs are cut, they fade into the box.
            Rectangle {
                visible: tabsCluster.width > parent.width
                anchors.right: parent.right
                width: 28
                height: parent.height
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: "transparent"
                    }
                    GradientStop {
                        position: 1
                        color: "black"
                    }
                }
            }
        }

        Row {
            id: statusCluster

            objectName: "statusCluster"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 11
            opacity: section.clusterOn ? 1 : 0.35

            Text {
                visible: !status.anyShown
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t("widgets.status.noneOn")
                font.pixelSize: 11
                color: Qt.rgba(1, 1, 1, 0.5)
            }

            Repeater {
                model: status.samples

                Row {
                    id: sample

                    required property var modelData

                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: sample.modelData.view === "battery" || sample.modelData.view === "water"
                        name: sample.modelData.view === "battery" ? "battery.75" : "drop"
                        size: 12
                        color: sample.modelData.view === "water" ? Qt.rgba(0.2, 0.7, 1, 1)
                                                                 : Qt.rgba(1, 1, 1, 0.92)
                    }

                    BluetoothGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: sample.modelData.view === "bluetooth"
                        width: 7
                        height: 12
                        color: "white"
                        lineWidth: 1.6
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: sample.modelData.text !== ""
                        text: sample.modelData.text
                        font.pixelSize: sample.modelData.view === "clock" ? 12 : 11
                        font.weight: sample.modelData.view === "clock" ? Font.DemiBold : Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.92)
                    }
                }
            }
        }
    }

    Item {
        width: 1
        height: 12
    }

    Column {
        x: 20
        width: parent.width - 40
        spacing: 12

        SwitchRow {
            objectName: "clusterSwitch"
            label: Loc.t("widgets.status.enable")
            checked: section.clusterOn
            onToggled: on => section.settings.statusCornerEnabled = on
        }

        Note {
            text: Loc.t("widgets.status.enableNote")
        }

        Heading {
            topPadding: 6
            text: Loc.t("widgets.status.displayOrder")
        }

        ReorderableVStack {
            objectName: "statusList"
            width: parent.width
            items: status.statusRows
            enabled: section.clusterOn
            opacity: section.clusterOn ? 1 : 0.5
            row: Component {
                StatusReorderRow {
                    onToggled: on => status.setShown(item.id, on)
                }
            }
            onMoved: (from, to) => status.moveStatus(from, to)
        }

        Note {
            text: Loc.t("widgets.status.dragNote")
        }

        Rectangle {
            width: parent.width
            height: 1
            color: SettingsTheme.separator
        }

        Heading {
            topPadding: 2
            text: Loc.t("layout.tabOrderTitle")
        }

        SwitchRow {
            label: Loc.t("widgets.status.tabIconMode")
            checked: section.handedSettings !== null && section.handedSettings.toolTabIconMode
            onToggled: on => section.handedSettings.toolTabIconMode = on
        }

        Text {
            x: 2
            width: parent.width - 4
            visible: status.tabRows.length === 0
            wrapMode: Text.Wrap
            text: Loc.t("layout.tabOrderEmpty")
            font.pixelSize: 12
            color: SettingsTheme.secondary
        }

        ReorderableVStack {
            objectName: "tabList"
            width: parent.width
            visible: status.tabRows.length > 0
            items: status.tabRows
            row: Component {
                TabReorderRow {}
            }
            onMoved: (from, to) => status.moveTab(from, to)
        }

        Note {
            text: Loc.t("layout.tabOrderHint")
        }

        Item {
            width: 1
            height: 4
        }
    }
}
