import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.LockScreen
import Nimbrel.Platform
import Nimbrel.WidgetSettings
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The lock screen's pane of the Widgets page: the clock over the locked screens and its
// look, the background scene, the quick lock (real lock or screensaver) with its hot key,
// and a full-screen preview. The rules are LockScreenPaneModel's.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    required property LockScreenPaneModel model

    readonly property bool ready: pane.settings !== null && pane.model !== null

    preview: WidgetPreviewBox {
        height: 170

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "black"
            clip: true

            LockScreenView {
                objectName: "previewView"
                anchors.fill: parent
                settings: pane.settings
                scenes: pane.model !== null ? pane.model.scenes : null
            }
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
                footer: Loc.t("lock.enableFooterLinux")

                FormRow {
                    label: Loc.t("lock.enable")

                    Switch {
                        objectName: "lockEnabled"
                        checked: pane.ready && pane.settings.lockScreenEnabled
                        Accessible.name: Loc.t("lock.enable")
                        onToggled: pane.settings.lockScreenEnabled = checked
                    }
                }
            }

            FormSection {
                objectName: "clockSection"
                width: sections.width
                header: Loc.t("widgets.kind.clock")
                enabled: pane.ready && pane.model.overlaySectionsEnabled

                FormRow {
                    label: Loc.t("widgets.clock.style")

                    PillSwitcher {
                        items: pane.ready ? Array.from(pane.model.styles).map(s => ({ "tag": s.value, "title": s.label })) : []
                        selection: pane.ready ? pane.model.styleValue : 0
                        onActivated: tag => pane.model.setStyle(tag)
                    }
                }
                FormRow {
                    label: Loc.t("widgets.clock.theme")

                    ComboBox {
                        objectName: "themePicker"
                        width: 200
                        model: RowChoices { rows: pane.ready ? pane.model.themes : [] }
                        textRole: "label"
                        currentIndex: pane.ready ? pane.model.themeIndex : 0
                        Accessible.name: Loc.t("widgets.clock.theme")
                        onActivated: index => pane.model.setThemeIndex(index)
                    }
                }
                FormRow {
                    label: Loc.t("widgets.clock.format24")

                    Switch {
                        checked: pane.ready && pane.settings.clock24Hour
                        Accessible.name: Loc.t("widgets.clock.format24")
                        onToggled: pane.settings.clock24Hour = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.clock.showSeconds")

                    Switch {
                        checked: pane.ready && pane.settings.lockScreenShowSeconds
                        Accessible.name: Loc.t("widgets.clock.showSeconds")
                        onToggled: pane.settings.lockScreenShowSeconds = checked
                    }
                }
                FormRow {
                    label: Loc.t("lock.showDate")

                    Switch {
                        checked: pane.ready && pane.settings.lockScreenShowDate
                        Accessible.name: Loc.t("lock.showDate")
                        onToggled: pane.settings.lockScreenShowDate = checked
                    }
                }
            }

            FormSection {
                objectName: "backgroundSection"
                width: sections.width
                footer: Loc.t("lock.bgSceneHint")
                enabled: pane.ready && pane.model.overlaySectionsEnabled

                FormRow {
                    label: Loc.t("lock.bgTitle")

                    PillSwitcher {
                        objectName: "backgroundSwitcher"
                        items: pane.ready ? Array.from(pane.model.backgrounds).map(s => ({ "tag": s.value, "title": s.label })) : []
                        selection: pane.ready ? pane.model.backgroundValue : 0
                        onActivated: tag => pane.model.setBackground(tag)
                    }
                }
                Loader {
                    objectName: "sceneGrid"
                    width: parent.width
                    active: pane.ready && pane.model.sceneGridShown
                    sourceComponent: LockSceneGrid {
                        width: parent ? parent.width : 0
                        model: pane.model
                    }
                }
            }

            FormSection {
                objectName: "triggerSection"
                width: sections.width
                header: Loc.t("lock.triggerHeader")
                footer: Loc.t("lock.triggerFooter")

                FormRow {
                    label: Loc.t("lock.triggerMode")

                    PillSwitcher {
                        items: pane.ready ? Array.from(pane.model.triggerModes).map(s => ({ "tag": s.value, "title": s.label })) : []
                        selection: pane.ready ? pane.model.triggerModeValue : 0
                        onActivated: tag => pane.model.setTriggerMode(tag)
                    }
                }
                FormRow {
                    label: ""

                    Button {
                        objectName: "triggerNow"
                        text: Loc.t("lock.triggerNow")
                        Accessible.name: Loc.t("lock.triggerNow")
                        onClicked: pane.model.triggerNow()

                        contentItem: Row {
                            spacing: 6
                            Icon {
                                objectName: "triggerSymbol"
                                anchors.verticalCenter: parent.verticalCenter
                                name: pane.ready ? pane.model.triggerSymbol : ""
                                size: 13
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Loc.t("lock.triggerNow")
                                font.pixelSize: SettingsTheme.bodySize
                                color: SettingsTheme.primary
                            }
                        }
                    }
                }
                FormRow {
                    label: Loc.t("widgets.translate.hotkeyEnable")

                    Switch {
                        checked: pane.ready && pane.settings.hotkeysEnabled
                        Accessible.name: Loc.t("widgets.translate.hotkeyEnable")
                        onToggled: pane.settings.hotkeysEnabled = checked
                    }
                }
                FormRow {
                    objectName: "hotkeyRow"
                    label: Loc.t("lock.triggerHotkey")
                    enabled: pane.ready && pane.settings.hotkeysEnabled

                    HotkeyRecorder {
                        settings: pane.settings
                        slot: HotkeyRecorderModel.LockScreen
                    }
                }
            }

            FormSection {
                width: sections.width
                footer: Loc.t("lock.previewFooter")

                FormRow {
                    label: ""

                    Button {
                        objectName: "previewButton"
                        text: Loc.t("lock.preview")
                        Accessible.name: Loc.t("lock.preview")
                        onClicked: pane.model.showPreview()
                    }
                }
            }
        }
    }
}
