import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings

// The Widgets tab: the kinds of the chosen group with their enable switches on the left,
// the pane of the selected kind on the right. The rules are WidgetsPageModel's; the panes
// come from the registry their features fill (WidgetPaneRegistry).
Item {
    id: page

    property alias settings: pageModel.settings
    property alias registry: pageModel.registry
    readonly property alias model: pageModel

    WidgetsPageModel {
        id: pageModel
    }

    Rectangle {
        id: column

        width: 290
        height: parent.height
        color: Qt.rgba(0, 0, 0, 0.04)

        PillSwitcher {
            id: groupSwitcher

            objectName: "groupSwitcher"
            x: 12
            y: 12
            width: parent.width - 24
            fillWidth: true
            items: Array.from(pageModel.groups, g => ({
                "tag": g.tag,
                "title": Loc.t(g.labelKey)
            }))
            selection: pageModel.group
            onActivated: tag => pageModel.selectGroup(tag)
        }

        Flickable {
            id: list

            anchors.top: groupSwitcher.bottom
            anchors.topMargin: 4
            anchors.bottom: parent.bottom
            width: parent.width
            contentHeight: rows.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {
                policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

            Column {
                id: rows

                x: 12
                y: 12
                width: list.width - 24
                spacing: 6

                Repeater {
                    model: pageModel.rows

                    Item {
                        id: row

                        required property var modelData
                        required property int index

                        objectName: "kindRow" + index
                        width: rows.width
                        height: 50
                        opacity: modelData.available ? 1 : 0.5
                        activeFocusOnTab: modelData.available
                        Accessible.role: Accessible.ListItem
                        Accessible.name: Loc.t(modelData.nameKey)
                        Keys.onSpacePressed: pageModel.select(modelData.kind)

                        HoverFill {
                            anchors.fill: parent
                            selected: row.modelData.selected
                            hoverEnabled: row.modelData.available
                            cornerRadius: 12
                            border.width: row.activeFocus ? 2 : 0
                            border.color: Qt.rgba(0.04, 0.52, 1, 0.5)
                            onTapped: pageModel.select(row.modelData.kind)
                        }

                        Rectangle {
                            id: tile

                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 32
                            height: 32
                            radius: 8
                            color: row.modelData.selected ? "white" : SettingsTheme.accent

                            Icon {
                                anchors.centerIn: parent
                                name: row.modelData.icon
                                size: 17
                                color: row.modelData.selected ? SettingsTheme.accent : "white"
                            }
                        }

                        Text {
                            anchors.left: tile.right
                            anchors.leftMargin: 12
                            anchors.right: toggle.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: Loc.t(row.modelData.nameKey)
                            // Long names take a second line in the row's height.
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: row.modelData.selected ? "white" : SettingsTheme.primary
                        }

                        Switch {
                            id: toggle

                            objectName: "kindSwitch"
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            scale: 0.8
                            checked: row.modelData.on
                            enabled: row.modelData.available
                            Accessible.name: Loc.t(row.modelData.nameKey)
                            onToggled: pageModel.setKindEnabled(row.modelData.kind, checked)
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        x: column.width
        width: 1
        height: parent.height
        color: SettingsTheme.separator
    }

    Loader {
        id: pane

        objectName: "widgetPane"
        x: column.width + 1
        width: parent.width - x
        height: parent.height

        function rebuild() {
            setSource(pageModel.paneUrl, pageModel.paneProperties)
        }

        Component.onCompleted: rebuild()

        Connections {
            target: pageModel

            function onPaneChanged() {
                pane.rebuild()
            }
        }
    }
}
