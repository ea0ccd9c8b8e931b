import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Dialogs
import Nimbrel.Localization
import Nimbrel.Weather
import Nimbrel.WidgetSettings
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The clock's pane of the Widgets page: on or off, the face and its theme, the 24-hour
// format, seconds and the colour, above a live clock. The rules are ClockPaneModel's.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    readonly property alias model: clockPane

    ClockPaneModel {
        id: clockPane

        settings: pane.settings
    }

    preview: WidgetPreviewBox {
        height: 150

        ClockView {
            objectName: "previewClock"
            anchors.fill: parent
            settings: pane.settings
            previewColor: clockPane.previewColor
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

                FormRow {
                    label: Loc.t("widgets.clock.enable")

                    Switch {
                        objectName: "clockEnabled"
                        checked: pane.settings !== null && pane.settings.clockEnabled
                        Accessible.name: Loc.t("widgets.clock.enable")
                        onToggled: pane.settings.clockEnabled = checked
                    }
                }
            }

            FormSection {
                objectName: "clockSection"
                width: sections.width
                header: Loc.t("widgets.kind.clock")
                enabled: clockPane.clockSectionsEnabled

                FormRow {
                    label: Loc.t("widgets.clock.style")

                    PillSwitcher {
                        objectName: "styleSwitcher"
                        items: Array.from(clockPane.styles, s => ({ "tag": s.value, "title": s.label }))
                        selection: clockPane.styleValue
                        onActivated: tag => clockPane.setStyle(tag)
                    }
                }

                FormRow {
                    label: Loc.t("widgets.clock.theme")

                    ComboBox {
                        objectName: "themePicker"
                        width: 200
                        model: RowChoices { rows: clockPane.themes }
                        textRole: "label"
                        currentIndex: clockPane.themeIndex
                        Accessible.name: Loc.t("widgets.clock.theme")
                        onActivated: index => clockPane.setThemeIndex(index)
                    }
                }

                FormRow {
                    label: Loc.t("widgets.clock.format24")

                    Switch {
                        checked: pane.settings !== null && pane.settings.clock24Hour
                        Accessible.name: Loc.t("widgets.clock.format24")
                        onToggled: pane.settings.clock24Hour = checked
                    }
                }

                FormRow {
                    label: Loc.t("widgets.clock.showSeconds")

                    Switch {
                        checked: pane.settings !== null && pane.settings.clockShowSeconds
                        Accessible.name: Loc.t("widgets.clock.showSeconds")
                        onToggled: pane.settings.clockShowSeconds = checked
                    }
                }
            }

            FormSection {
                objectName: "colorSection"
                width: sections.width
                header: Loc.t("widgets.clock.colorHeader")
                footer: Loc.t(clockPane.colorFooterKey)
                enabled: clockPane.clockSectionsEnabled

                FormRow {
                    label: Loc.t("widgets.clock.syncMusic")

                    Switch {
                        checked: pane.settings !== null && pane.settings.clockColorSyncMusic
                        Accessible.name: Loc.t("widgets.clock.syncMusic")
                        onToggled: pane.settings.clockColorSyncMusic = checked
                    }
                }

                FormRow {
                    label: Loc.t("widgets.clock.customColor")

                    Switch {
                        objectName: "customColor"
                        checked: pane.settings !== null && pane.settings.clockColorCustom
                        Accessible.name: Loc.t("widgets.clock.customColor")
                        onToggled: pane.settings.clockColorCustom = checked
                    }
                }

                FormRow {
                    objectName: "colorWell"
                    label: Loc.t("widgets.clock.color")
                    enabled: clockPane.colorWellEnabled

                    Rectangle {
                        width: 44
                        height: 24
                        radius: 6
                        color: clockPane.clockColor
                        border.width: 1
                        border.color: Qt.rgba(0, 0, 0, 0.25)
                        activeFocusOnTab: enabled
                        Accessible.role: Accessible.Button
                        Accessible.name: Loc.t("widgets.clock.color")
                        Keys.onSpacePressed: colorDialog.open()

                        MouseArea {
                            anchors.fill: parent
                            onClicked: colorDialog.open()
                        }
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.tipHeader")

                FormLabelRow {
                    symbol: "rectangle.3.group"
                    text: Loc.t("widgets.clock.tip")
                }
            }
        }
    }

    ColorDialog {
        id: colorDialog

        title: Loc.t("widgets.clock.color")
        selectedColor: clockPane.clockColor
        onAccepted: clockPane.setClockColor(selectedColor)
    }
}
