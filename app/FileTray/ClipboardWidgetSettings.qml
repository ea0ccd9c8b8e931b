import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.FileTray
import Nimbrel.WidgetSettings
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The clipboard history's pane of the Widgets page: on or off and how many entries it
// keeps, above three sample entries (never the real history). The store follows the two
// settings through the application's own observers.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    readonly property alias model: clipboardPane

    ClipboardPaneModel {
        id: clipboardPane

        settings: pane.settings
    }

    preview: WidgetPreviewBox {
        height: 120

        Column {
            objectName: "samples"
            anchors.centerIn: parent
            width: parent.width - 20
            spacing: 6

            Repeater {
                model: clipboardPane.samples

                Rectangle {
                    required property string modelData

                    width: parent.width
                    height: sample.implicitHeight + 14
                    radius: 8
                    color: Qt.rgba(1, 1, 1, 0.06)

                    Item {
                        id: mark

                        x: 10
                        width: 14
                        height: parent.height

                        Icon {
                            anchors.centerIn: parent
                            name: "doc.on.doc"
                            size: 11
                            color: Qt.rgba(1, 1, 1, 0.55)
                        }
                    }
                    Text {
                        id: sample

                        anchors.left: mark.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                        color: Qt.rgba(1, 1, 1, 0.9)
                    }
                }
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
                header: Loc.t("clipboard.title")
                footer: Loc.t("clipboard.note")

                FormRow {
                    label: Loc.t("clipboard.enable")

                    Switch {
                        objectName: "clipboardEnabled"
                        checked: pane.settings !== null && pane.settings.clipboardEnabled
                        Accessible.name: Loc.t("clipboard.enable")
                        onToggled: pane.settings.clipboardEnabled = checked
                    }
                }
            }

            FormSection {
                width: sections.width

                Item {
                    objectName: "limitRow"
                    width: parent.width
                    height: Math.max(28, limitStepper.height)
                    enabled: clipboardPane.stepperEnabled
                    opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1

                    FormLabelRow {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - limitValue.width - limitStepper.width - 20
                        symbol: "tray.full"
                        text: Loc.t("clipboard.maxItems")
                    }
                    Text {
                        id: limitValue

                        objectName: "limitValue"
                        anchors.right: limitStepper.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: clipboardPane.maxItemsText
                        font.pixelSize: SettingsTheme.bodySize
                        color: SettingsTheme.secondary
                    }
                    StepperButtons {
                        id: limitStepper

                        objectName: "limitStepper"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        canIncrement: clipboardPane.canStepUp
                        canDecrement: clipboardPane.canStepDown
                        accessibleName: Loc.t("clipboard.maxItems")
                        onIncrement: clipboardPane.stepMaxItems(1)
                        onDecrement: clipboardPane.stepMaxItems(-1)
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.howToUse")

                FormLabelRow {
                    symbol: "hand.tap"
                    text: Loc.t("clipboard.help2")
                }
            }
        }
    }
}
