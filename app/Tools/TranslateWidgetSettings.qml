import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Tools
import Nimbrel.Settings

// The translator's pane of the Widgets page: a working translator of its own (nothing typed
// here reaches the island's), the island's tab, the default languages, and the hot key that
// translates the selected text, with why it does not work when the system refused it.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    // The application's hot keys (HotkeyManager); none outside the application.
    property var hotkeys: null

    readonly property bool hotkeysOn: settings !== null && settings.hotkeysEnabled

    TranslateController {
        id: demo
    }
    TranslatePaneModel {
        id: paneModel

        settings: pane.settings
        hotkeys: pane.hotkeys
    }

    preview: WidgetPreviewBox {
        height: 250

        TranslateView {
            objectName: "previewTranslator"
            anchors.fill: parent
            anchors.margins: 10
            settings: pane.settings
            translator: demo
        }
    }

    component LangPicker: ComboBox {
        id: picker

        property string code
        property bool includeAuto
        signal chosen(string code)

        readonly property var entries: { Loc.language; return TransLangs.entries(includeAuto) }

        width: 220
        model: RowChoices {
            valueField: "code"
            labelField: "text"
            rows: picker.entries
        }
        textRole: "label"
        currentIndex: entries.findIndex(entry => entry.code === code)
        onActivated: index => chosen(entries[index].code)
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
                footer: Loc.t("translate.sendsText")

                FormRow {
                    label: Loc.t("widgets.translate.enable")

                    Switch {
                        objectName: "translateEnabled"
                        checked: pane.settings !== null && pane.settings.translateEnabled
                        Accessible.name: Loc.t("widgets.translate.enable")
                        onToggled: pane.settings.translateEnabled = checked
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.translate.defaultLang")
                footer: Loc.t("widgets.translate.langFooter")

                FormRow {
                    label: Loc.t("widgets.translate.from")

                    LangPicker {
                        objectName: "fromPicker"
                        includeAuto: true
                        code: pane.settings ? pane.settings.translateFrom : ""
                        Accessible.name: Loc.t("widgets.translate.from")
                        onChosen: code => pane.settings.translateFrom = code
                    }
                }
                FormRow {
                    label: Loc.t("widgets.translate.to")

                    LangPicker {
                        objectName: "toPicker"
                        includeAuto: false
                        code: pane.settings ? pane.settings.translateTarget : ""
                        Accessible.name: Loc.t("widgets.translate.to")
                        onChosen: code => pane.settings.translateTo = code
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.translate.selectionHeader")
                footer: Loc.t("widgets.translate.selectionFooter")

                FormRow {
                    label: Loc.t("widgets.translate.hotkeyEnable")

                    Switch {
                        objectName: "hotkeysEnabled"
                        checked: pane.hotkeysOn
                        Accessible.name: Loc.t("widgets.translate.hotkeyEnable")
                        onToggled: pane.settings.hotkeysEnabled = checked
                    }
                }
                Item {
                    width: parent.width
                    height: Math.max(28, recorder.height)

                    FormLabelRow {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - recorder.width - 12
                        symbol: "character.bubble"
                        text: Loc.t("widgets.translate.quickHotkey")
                    }
                    HotkeyRecorder {
                        id: recorder

                        objectName: "translateRecorder"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        settings: pane.settings
                        slot: HotkeyRecorderModel.Translate
                        enabled: pane.hotkeysOn
                        opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1
                    }
                }
                Text {
                    objectName: "hotkeyFailure"
                    width: parent.width
                    visible: text !== ""
                    text: { Loc.language; return paneModel.hotkeyFailure }
                    wrapMode: Text.Wrap
                    font.pixelSize: SettingsTheme.captionSize
                    color: SettingsTheme.destructive
                }
                Item {
                    width: parent.width
                    height: Math.max(28, stepper.height)

                    FormLabelRow {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - value.width - stepper.width - 20
                        symbol: "timer"
                        text: Loc.t("widgets.translate.autoClose")
                    }
                    Text {
                        id: value

                        objectName: "autoCloseValue"
                        anchors.right: stepper.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: { Loc.language; return paneModel.autoCloseText }
                        font.pixelSize: SettingsTheme.bodySize
                        color: SettingsTheme.secondary
                    }
                    StepperButtons {
                        id: stepper

                        objectName: "autoCloseStepper"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        canIncrement: paneModel.canStepUp
                        canDecrement: paneModel.canStepDown
                        accessibleName: Loc.t("widgets.translate.autoClose")
                        onIncrement: paneModel.stepAutoClose(1)
                        onDecrement: paneModel.stepAutoClose(-1)
                    }
                }
            }
        }
    }
}
