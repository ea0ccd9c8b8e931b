import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Dialogs
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Tools
import Nimbrel.Settings

// The quick-links pane: the live widget on top; its style, buttons per row and names; on
// the left the user's shortcuts not on the island yet (a click adds one), on the right the
// links on the island with their colour and a remove button.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind

    QuickLinksPaneModel {
        id: paneModel

        settings: pane.settings
        shortcuts: ShortcutsStore
    }

    Component.onCompleted: paneModel.appear()

    preview: WidgetPreviewBox {
        height: 150

        QuickLinksView {
            objectName: "previewLinks"
            anchors.fill: parent
            links: paneModel.previewLinks
            theme: pane.settings ? pane.settings.quickLinksTheme : 0 // qmllint disable type
            perRow: pane.settings ? pane.settings.quickLinksPerRow : 5 // qmllint disable type
            showName: pane.settings ? pane.settings.quickLinksShowName : true
        }
    }

    component ColumnHeader: Rectangle {
        id: header

        property string title
        property string symbol

        width: parent.width
        height: 30
        color: Qt.rgba(0.5, 0.5, 0.5, 0.12)

        Row {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: header.symbol
                size: 12
                color: SettingsTheme.secondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: header.title
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: SettingsTheme.secondary
            }
        }
    }

    form: Item {
        Column {
            id: options

            x: 16
            y: 12
            width: parent.width - 32
            spacing: 10

            Item {
                width: parent.width
                height: 28

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Loc.t("widgets.quicklinks.theme")
                    font.pixelSize: SettingsTheme.bodySize
                    color: SettingsTheme.secondary
                }
                PillSwitcher {
                    objectName: "themePicker"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    items: Array.from(paneModel.themes, t => ({ "tag": t.tag, "title": Loc.t(t.key) }))
                    selection: pane.settings ? pane.settings.quickLinksTheme : 0 // qmllint disable type
                    Accessible.name: Loc.t("widgets.quicklinks.theme")
                    onActivated: tag => pane.settings.quickLinksTheme = tag
                }
            }
            Item {
                width: parent.width
                height: 28

                Text {
                    id: perRowText

                    objectName: "perRowText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: { Loc.language; return paneModel.perRowText }
                    font.pixelSize: SettingsTheme.bodySize
                    color: SettingsTheme.primary
                }
                StepperButtons {
                    anchors.left: perRowText.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    canIncrement: pane.settings !== null && pane.settings.quickLinksPerRow < 10 // qmllint disable type
                    canDecrement: pane.settings !== null && pane.settings.quickLinksPerRow > 1 // qmllint disable type
                    accessibleName: perRowText.text
                    onIncrement: paneModel.stepPerRow(1)
                    onDecrement: paneModel.stepPerRow(-1)
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Loc.t("widgets.quicklinks.showName")
                        font.pixelSize: SettingsTheme.bodySize
                        color: SettingsTheme.primary
                    }
                    Switch {
                        objectName: "showName"
                        checked: pane.settings !== null && pane.settings.quickLinksShowName
                        Accessible.name: Loc.t("widgets.quicklinks.showName")
                        onToggled: pane.settings.quickLinksShowName = checked
                    }
                }
            }
        }

        Rectangle {
            id: divider

            anchors.top: options.bottom
            anchors.topMargin: 12
            width: parent.width
            height: 1
            color: SettingsTheme.separator
        }

        Item {
            anchors.top: divider.bottom
            anchors.bottom: parent.bottom
            width: parent.width

            // Left: the shortcuts not on the island yet.
            Column {
                id: left

                width: parent.width / 2
                height: parent.height

                ColumnHeader {
                    title: Loc.t("widgets.quicklinks.yourShortcuts")
                    symbol: "bolt.fill"
                }
                Item {
                    width: parent.width
                    height: parent.height - 30 - reload.height - folderHint.height

                    BusyIndicator {
                        anchors.centerIn: parent
                        running: ShortcutsStore.loading
                        visible: running
                    }
                    Text {
                        objectName: "shortcutsNote"
                        anchors.centerIn: parent
                        visible: !ShortcutsStore.loading && paneModel.available.length === 0
                        text: { Loc.language; return paneModel.emptyNote }
                        font.pixelSize: SettingsTheme.bodySize
                        color: SettingsTheme.secondary
                    }
                    ListView {
                        objectName: "availableList"
                        anchors.fill: parent
                        visible: !ShortcutsStore.loading
                        clip: true
                        model: paneModel.available

                        delegate: Item {
                            required property var modelData

                            width: ListView.view.width
                            height: 38

                            Row {
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 9

                                Rectangle {
                                    width: 22
                                    height: 22
                                    radius: 11
                                    color: modelData.color

                                    Icon {
                                        anchors.centerIn: parent
                                        name: modelData.symbol
                                        size: 10
                                        color: Ink.on(modelData.color)
                                    }
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData.name
                                    textFormat: Text.PlainText
                                    font.pixelSize: SettingsTheme.bodySize
                                    color: SettingsTheme.primary
                                }
                            }
                            Icon {
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow.right.circle.fill"
                                size: 14
                                color: SettingsTheme.accent
                            }
                            TapHandler {
                                onTapped: paneModel.addShortcut(modelData.name)
                            }
                        }
                    }
                }
                Text {
                    id: folderHint

                    x: 14
                    width: parent.width - 28
                    text: { Loc.language; return paneModel.folderHint }
                    wrapMode: Text.Wrap
                    font.pixelSize: SettingsTheme.captionSize
                    color: SettingsTheme.secondary
                }
                Button {
                    id: reload

                    objectName: "reloadShortcuts"
                    x: 10
                    flat: true
                    text: Loc.t("widgets.quicklinks.reload")
                    onClicked: ShortcutsStore.reload()
                }
            }

            Rectangle {
                anchors.left: left.right
                width: 1
                height: parent.height
                color: SettingsTheme.separator
            }

            // Right: the links on the island.
            Column {
                anchors.right: parent.right
                width: parent.width / 2 - 1
                height: parent.height

                ColumnHeader {
                    title: Loc.t("widgets.quicklinks.onIsland")
                    symbol: "square.grid.2x2.fill"
                }
                Item {
                    width: parent.width
                    height: parent.height - 30

                    Text {
                        anchors.centerIn: parent
                        visible: paneModel.links.length === 0
                        horizontalAlignment: Text.AlignHCenter
                        text: Loc.t("widgets.quicklinks.tapToAdd")
                        font.pixelSize: SettingsTheme.bodySize
                        color: SettingsTheme.secondary
                    }
                    ListView {
                        objectName: "linksList"
                        anchors.fill: parent
                        clip: true
                        model: paneModel.links

                        delegate: Item {
                            required property var modelData

                            width: ListView.view.width
                            height: 42

                            Row {
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 10

                                Rectangle {
                                    width: 26
                                    height: 26
                                    radius: 13
                                    color: modelData.color

                                    Icon {
                                        anchors.centerIn: parent
                                        name: modelData.symbol
                                        size: 11
                                        color: Ink.on(modelData.color)
                                    }
                                    TapHandler {
                                        onTapped: {
                                            colorDialog.linkId = modelData.id
                                            colorDialog.selectedColor = modelData.color
                                            colorDialog.open()
                                        }
                                    }
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData.name
                                    textFormat: Text.PlainText
                                    font.pixelSize: SettingsTheme.bodySize
                                    color: SettingsTheme.primary
                                }
                            }
                            Icon {
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow.left.circle.fill"
                                size: 14
                                color: SettingsTheme.destructive

                                TapHandler {
                                    onTapped: paneModel.removeLink(modelData.id)
                                }
                            }
                        }
                    }
                }
            }
        }

        ColorDialog {
            id: colorDialog

            property string linkId

            onAccepted: paneModel.setLinkColor(linkId, selectedColor)
        }
    }
}
