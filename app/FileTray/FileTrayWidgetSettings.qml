import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Dialogs
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.FileTray
import Nimbrel.WidgetSettings
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The file tray's pane of the Widgets page: the tray and its upload zone on or off, what
// happens to new screenshots and where they are looked for, above a still mock of the
// island's drop zones. The rules are FileTrayPaneModel's.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    readonly property alias model: trayPane

    FileTrayPaneModel {
        id: trayPane

        settings: pane.settings
    }

    preview: WidgetPreviewBox {
        height: 120

        FileTrayPreview {
            objectName: "trayPreview"
            anchors.fill: parent
            zones: trayPane.zones
        }
    }

    form: Flickable {
        contentHeight: sections.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: sections

            x: 20
            y: 20
            width: parent.width - 40
            spacing: 18

            FormSection {
                width: sections.width
                header: Loc.t("widgets.fileTray.title")

                FormRow {
                    label: Loc.t("widgets.fileTray.enable")

                    Switch {
                        objectName: "fileTrayEnabled"
                        checked: pane.settings !== null && pane.settings.fileTrayEnabled
                        Accessible.name: Loc.t("widgets.fileTray.enable")
                        onToggled: pane.settings.fileTrayEnabled = checked
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.fileTray.uploadSection")
                footer: Loc.t("widgets.fileTray.uploadNote")

                FormRow {
                    objectName: "uploadRow"
                    label: Loc.t("widgets.fileTray.uploadEnable")
                    enabled: trayPane.uploadToggleEnabled

                    Switch {
                        checked: pane.settings !== null && pane.settings.uploadLinkEnabled
                        Accessible.name: Loc.t("widgets.fileTray.uploadEnable")
                        onToggled: pane.settings.uploadLinkEnabled = checked
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.fileTray.screenshotSection")

                FormRow {
                    objectName: "screenshotToTrayRow"
                    label: Loc.t("widgets.fileTray.screenshotToTray")
                    enabled: trayPane.screenshotToTrayToggleEnabled

                    Switch {
                        checked: pane.settings !== null && pane.settings.screenshotToTrayEnabled
                        Accessible.name: Loc.t("widgets.fileTray.screenshotToTray")
                        onToggled: pane.settings.screenshotToTrayEnabled = checked
                    }
                }

                Column {
                    objectName: "folderRow"
                    width: parent.width
                    topPadding: 2
                    bottomPadding: 2
                    spacing: 4

                    Item {
                        width: parent.width
                        height: Math.max(folderButtons.height, folderTitle.implicitHeight)

                        FormLabelRow {
                            id: folderTitle

                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - folderButtons.width - 8
                            symbol: "folder"
                            text: Loc.t("widgets.fileTray.screenshotFolder")
                        }

                        Row {
                            id: folderButtons

                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6

                            Button {
                                objectName: "autoFolderButton"
                                visible: !trayPane.folderAutomatic
                                flat: true
                                text: Loc.t("widgets.fileTray.autoFolder")
                                onClicked: trayPane.useAutomaticFolder()
                            }
                            Button {
                                objectName: "chooseFolderButton"
                                text: Loc.t("widgets.fileTray.chooseFolder")
                                onClicked: {
                                    folderDialog.currentFolder = trayPane.folderUrl
                                    folderDialog.open()
                                }
                            }
                        }
                    }

                    Row {
                        width: parent.width
                        spacing: 6

                        Text {
                            objectName: "folderPath"
                            width: Math.min(implicitWidth, parent.width
                                            - (autoTag.visible ? autoTag.width + 6 : 0))
                            text: trayPane.shownFolder
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            font.pixelSize: 11
                            color: SettingsTheme.secondary
                        }
                        Text {
                            id: autoTag

                            objectName: "autoTag"
                            visible: trayPane.folderAutomatic
                            text: "· " + Loc.t("widgets.fileTray.folderAutoTag")
                            font.pixelSize: 11
                            color: SettingsTheme.tertiary
                        }
                    }

                    FormLabelRow {
                        objectName: "folderStatus"
                        symbol: trayPane.folderStatusSymbol
                        symbolColor: trayPane.folderOk ? "#34c759"
                                     : trayPane.folderWaiting ? SettingsTheme.secondary : SettingsTheme.warning
                        text: Loc.t(trayPane.folderStatusKey)
                        textColor: SettingsTheme.secondary
                        pixelSize: 11
                    }

                    Text {
                        width: parent.width
                        text: Loc.t("widgets.fileTray.screenshotFolderNote")
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: SettingsTheme.tertiary
                    }
                }

                FormRow {
                    objectName: "autoUploadRow"
                    label: Loc.t("widgets.fileTray.screenshotAutoUpload")
                    enabled: trayPane.autoUploadToggleEnabled

                    Switch {
                        checked: pane.settings !== null && pane.settings.screenshotAutoUpload
                        Accessible.name: Loc.t("widgets.fileTray.screenshotAutoUpload")
                        onToggled: pane.settings.screenshotAutoUpload = checked
                    }
                }

                Text {
                    objectName: "autoUploadNote"
                    visible: trayPane.autoUploadNoteShown
                    width: parent.width
                    text: Loc.t("widgets.fileTray.screenshotAutoUploadNote")
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: SettingsTheme.secondary
                }

                Item {
                    objectName: "expandRow"
                    width: parent.width
                    height: Math.max(28, expandStepper.height)
                    enabled: trayPane.stepperEnabled
                    opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1

                    FormLabelRow {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - expandValue.width - expandStepper.width - 20
                        symbol: "timer"
                        text: Loc.t("widgets.fileTray.expandIsland")
                    }
                    Text {
                        id: expandValue

                        objectName: "expandValue"
                        anchors.right: expandStepper.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: trayPane.secondsText
                        font.pixelSize: SettingsTheme.bodySize
                        color: SettingsTheme.secondary
                    }
                    StepperButtons {
                        id: expandStepper

                        objectName: "expandStepper"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        canIncrement: trayPane.canStepUp
                        canDecrement: trayPane.canStepDown
                        accessibleName: Loc.t("widgets.fileTray.expandIsland")
                        onIncrement: trayPane.stepSeconds(1)
                        onDecrement: trayPane.stepSeconds(-1)
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.howToUse")

                // No third line on sharing the whole tray: Linux has no AirDrop.
                FormLabelRow {
                    symbol: "hand.draw"
                    text: Loc.t("widgets.fileTray.help1")
                }
                FormLabelRow {
                    symbol: "tray.and.arrow.down"
                    text: Loc.t("widgets.fileTray.help2")
                }
            }
        }
    }

    FolderDialog {
        id: folderDialog

        objectName: "folderDialog"

        onAccepted: trayPane.chooseFolder(selectedFolder)
    }
}
