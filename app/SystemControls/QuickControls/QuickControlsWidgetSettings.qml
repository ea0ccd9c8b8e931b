import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Dialogs
import Nimbrel.Localization
import Nimbrel.QuickControls
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Settings

// The quick controls' pane: the real dial and HUD drawn at a fixed 65 % volume above the
// switches of the dial and the HUD, the HUD's style and its level colour.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    required property SystemControlsCenter center

    readonly property bool hudOn: settings !== null && settings.quickControlsHUD

    preview: WidgetPreviewBox {
        height: 150

        Row {
            anchors.centerIn: parent
            width: 300
            height: 132
            spacing: 26

            Item {
                width: 208
                height: 132

                CornerArcSlider {
                    objectName: "previewDial"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    settings: pane.settings
                    center: pane.center
                    sheetValue: 0.65
                    sheetMode: QcLook.volumeMode
                    sheetCollapsed: false
                    sheetNoScrim: true
                }
            }

            Item {
                width: 44
                height: 132

                QcHudView {
                    objectName: "previewHud"
                    anchors.centerIn: parent
                    scale: 0.8
                    center: pane.center
                    settings: pane.settings
                    sheetValue: 0.65
                    sheetMode: QcLook.volumeMode
                    forceOn: true
                }
            }
        }
    }

    form: Flickable {
        contentHeight: sections.implicitHeight + 32
        clip: true

        Column {
            id: sections

            x: 18
            y: 16
            width: parent.width - 36
            spacing: 18

            FormSection {
                width: sections.width
                footer: Loc.t("qc.enableFooter")

                FormRow {
                    label: Loc.t("qc.enable")

                    Switch {
                        objectName: "enableDial"
                        checked: pane.settings !== null && pane.settings.quickControlsEnabled
                        Accessible.name: Loc.t("qc.enable")
                        onToggled: pane.settings.quickControlsEnabled = checked
                    }
                }
            }

            FormSection {
                width: sections.width

                FormRow {
                    label: Loc.t("qc.hud")

                    Switch {
                        objectName: "enableHud"
                        checked: pane.hudOn
                        Accessible.name: Loc.t("qc.hud")
                        onToggled: pane.settings.quickControlsHUD = checked
                    }
                }

                FormRow {
                    label: Loc.t("qc.hudStyle")
                    enabled: pane.hudOn

                    PillSwitcher {
                        objectName: "hudStyle"
                        items: [{ "tag": "pill", "title": Loc.t("qc.style.pill") },
                                { "tag": "bars", "title": Loc.t("qc.style.bars") },
                                { "tag": "slim", "title": Loc.t("qc.style.slim") }]
                        selection: pane.settings ? pane.settings.qcHudStyle : "pill"
                        onActivated: tag => pane.settings.qcHudStyle = tag
                    }
                }

                FormRow {
                    label: Loc.t("qc.hudColor")
                    enabled: pane.hudOn

                    Rectangle {
                        objectName: "hudColor"
                        width: 44
                        height: 22
                        radius: 6
                        color: pane.settings ? pane.settings.qcHudColor : "white"
                        border.width: 1
                        border.color: Qt.rgba(0, 0, 0, 0.2)
                        Accessible.role: Accessible.Button
                        Accessible.name: Loc.t("qc.hudColor")

                        TapHandler {
                            onTapped: {
                                colorDialog.selectedColor = pane.settings.qcHudColor
                                colorDialog.open()
                            }
                        }
                    }
                }
            }

            Column {
                width: sections.width
                spacing: 4

                Text {
                    width: parent.width
                    x: 4
                    wrapMode: Text.Wrap
                    text: Loc.t("qc.hudFooter")
                    font.pixelSize: SettingsTheme.captionSize
                    color: SettingsTheme.secondary
                }

                Text {
                    objectName: "volumeWarning"
                    width: parent.width
                    x: 4
                    visible: pane.center !== null && !pane.center.volumeOK
                    wrapMode: Text.Wrap
                    text: pane.center !== null ? Loc.t(pane.center.volumeProblemKey) : ""
                    font.pixelSize: SettingsTheme.captionSize
                    color: SettingsTheme.warning
                }

                Text {
                    objectName: "ddcWarning"
                    width: parent.width
                    x: 4
                    visible: pane.center !== null && pane.center.externalBlocked
                    wrapMode: Text.Wrap
                    text: Loc.t("qc.ddcNoAccess")
                    font.pixelSize: SettingsTheme.captionSize
                    color: SettingsTheme.warning
                }
            }
        }
    }

    ColorDialog {
        id: colorDialog

        title: Loc.t("qc.hudColor")
        onAccepted: pane.settings.qcHudColor = selectedColor
    }
}
