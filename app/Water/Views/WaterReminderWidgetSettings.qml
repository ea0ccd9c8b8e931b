import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Water
import Nimbrel.Settings

// The water widget's settings pane: the live cup and the reminder's preview on top, the
// reminder, cup, theme, character, goal, interval and sound settings below. Every control
// writes the one Settings at once; there is nothing to apply.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    // The reminder's sound (WaterSound), for the preview button; none hides that button.
    property WaterSound waterSound: null

    readonly property bool reminderOn: settings !== null && settings.waterReminderEnabled
    readonly property bool soundOn: settings !== null && settings.waterSoundEnabled

    WaterPaneModel {
        id: paneModel

        settings: pane.settings
    }

    preview: Row {
        id: band

        height: 150 + 6 + 14
        spacing: 12

        Repeater {
            model: [
                { title: "water.previewCup", cup: true },
                { title: "water.previewNotif", cup: false }
            ]

            Column {
                required property var modelData

                width: (band.width - band.spacing) / 2
                spacing: 6

                Text {
                    width: parent.width
                    text: Loc.t(modelData.title)
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    color: SettingsTheme.secondary
                }
                Rectangle {
                    width: parent.width
                    height: 150
                    radius: 16
                    color: "black"

                    Loader {
                        anchors.fill: parent
                        anchors.margins: 14
                        sourceComponent: modelData.cup ? previewCup : previewPeek
                    }
                }
            }
        }
    }

    Component {
        id: previewCup
        WaterCupView { objectName: "previewCup"; settings: pane.settings }
    }
    Component {
        id: previewPeek
        WaterPeekView { objectName: "previewPeek"; settings: pane.settings; vertical: true }
    }

    form: Flickable {
        contentHeight: sections.implicitHeight + 36
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sections

            x: 18
            y: 18
            width: parent.width - 36
            spacing: 18

            FormSection {
                width: sections.width
                footer: Loc.t("water.reminderFooter")

                FormRow {
                    label: Loc.t("water.enableReminder")
                    Switch {
                        objectName: "enableReminder"
                        checked: pane.reminderOn
                        Accessible.name: Loc.t("water.enableReminder")
                        onToggled: pane.settings.waterReminderEnabled = checked
                    }
                }
                FormRow {
                    label: Loc.t("water.autoLog")
                    enabled: pane.reminderOn
                    Switch {
                        objectName: "autoLog"
                        checked: pane.settings !== null && pane.settings.waterAutoLog
                        Accessible.name: Loc.t("water.autoLog")
                        onToggled: pane.settings.waterAutoLog = checked
                    }
                }
                Button {
                    objectName: "testNow"
                    text: Loc.t("water.testNotifNow")
                    Accessible.name: Loc.t("water.testNotifNow")
                    onClicked: paneModel.testNow()
                }
            }

            FormSection {
                width: sections.width
                footer: Loc.t("water.showCupFooter")

                FormRow {
                    label: Loc.t("water.showCupOnLarge")
                    Switch {
                        objectName: "showCup"
                        checked: pane.settings !== null && pane.settings.waterWidgetEnabled
                        Accessible.name: Loc.t("water.showCupOnLarge")
                        onToggled: pane.settings.waterWidgetEnabled = checked
                    }
                }
            }

            FormSection {
                width: sections.width
                header: paneModel.themeHeader
                footer: Loc.t("water.themeFooter")

                Row {
                    objectName: "themes"
                    topPadding: 4
                    bottomPadding: 4
                    spacing: 12

                    Repeater {
                        model: paneModel.themes

                        Item {
                            required property var modelData

                            width: 30
                            height: 30
                            scale: modelData.selected ? 1.12 : 1
                            Behavior on scale { SpringAnimation { spring: 4; damping: 0.4 } }

                            Rectangle {
                                visible: modelData.selected
                                anchors.centerIn: parent
                                width: 38
                                height: 38
                                radius: 19
                                color: Qt.rgba(modelData.accent.r, modelData.accent.g, modelData.accent.b, 0.35)
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: 15
                                gradient: Gradient {
                                    GradientStop { position: 0; color: modelData.accent }
                                    GradientStop { position: 1; color: modelData.deep }
                                }
                                border.width: modelData.selected ? 2.5 : 1
                                border.color: modelData.selected ? "white" : Qt.rgba(0, 0, 0, 0.15)
                            }
                            MouseArea {
                                anchors.fill: parent
                                hoverEnabled: true
                                IslandToolTip {
                                    visible: parent.containsMouse
                                    text: modelData.name
                                }
                                onClicked: paneModel.chooseTheme(modelData.theme)
                            }
                        }
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("water.characterHeader")
                footer: Loc.t("water.characterFooter")

                Row {
                    objectName: "characters"
                    topPadding: 2
                    bottomPadding: 2
                    spacing: 16

                    Repeater {
                        model: paneModel.characters

                        Column {
                            required property var modelData

                            spacing: 4

                            Rectangle {
                                width: 56
                                height: 56
                                radius: 10
                                color: modelData.selected
                                       ? Qt.rgba(SettingsTheme.accent.r, SettingsTheme.accent.g, SettingsTheme.accent.b, 0.25)
                                       : Qt.rgba(0, 0, 0, 0.25)
                                border.width: modelData.selected ? 2 : 0
                                border.color: SettingsTheme.accent

                                WaterDropIcon {
                                    visible: modelData.style === 0
                                    anchors.centerIn: parent
                                    width: 22
                                    height: 22
                                    progress: 1
                                    color: dayColour.accent
                                }
                                WaterCharacter {
                                    visible: modelData.style !== 0
                                    anchors.centerIn: parent
                                    width: modelData.style === 3 ? 50 : 48
                                    height: width
                                    peekStyle: Math.max(1, modelData.style)
                                    tint: "white"
                                }
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.caption
                                font.pixelSize: 9
                                color: modelData.selected ? SettingsTheme.primary : SettingsTheme.secondary
                            }
                            TapHandler { onTapped: paneModel.choosePeekStyle(modelData.style) }
                        }
                    }
                }
                WaterDay { id: dayColour; settings: pane.settings }
            }

            FormSection {
                width: sections.width
                header: Loc.t("water.goalHeader")
                footer: Loc.t("water.goalFooter")
                enabled: pane.reminderOn

                WaterPaneStepper {
                    objectName: "goal"
                    label: Loc.t("water.dailyGoal")
                    valueText: paneModel.goalText
                    onStep: direction => paneModel.stepGoal(direction)
                }
                WaterPaneStepper {
                    objectName: "perDrink"
                    label: Loc.t("water.perDrink")
                    valueText: paneModel.perDrinkText
                    onStep: direction => paneModel.stepPerDrink(direction)
                }
                FormRow {
                    label: Loc.t("water.drinksNeeded")
                    Text {
                        objectName: "drinks"
                        text: paneModel.drinksText
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        font.family: Fonts.roundedFamily
                        color: SettingsTheme.primary
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("water.intervalHeader")
                footer: Loc.t("water.intervalFooter")
                enabled: pane.reminderOn

                WaterPaneStepper {
                    objectName: "interval"
                    label: Loc.t("water.remindEvery")
                    valueText: paneModel.intervalLabel
                    onStep: direction => paneModel.stepInterval(direction)
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("water.soundHeader")
                enabled: pane.reminderOn

                FormRow {
                    label: Loc.t("water.soundToggle")
                    Switch {
                        objectName: "soundToggle"
                        checked: pane.soundOn
                        Accessible.name: Loc.t("water.soundToggle")
                        onToggled: pane.settings.waterSoundEnabled = checked
                    }
                }
                FormRow {
                    visible: pane.soundOn
                    label: Loc.t("water.systemSound")
                    ComboBox {
                        objectName: "soundPicker"
                        width: 180
                        model: SoundChoices { names: paneModel.soundNames }
                        textRole: "label"
                        currentIndex: paneModel.soundIndex
                        Accessible.name: Loc.t("water.systemSound")
                        onActivated: index => paneModel.chooseSound(index)
                    }
                }
                Button {
                    objectName: "previewSound"
                    visible: pane.soundOn && pane.waterSound !== null
                    text: Loc.t("water.previewSound")
                    onClicked: pane.waterSound.preview()
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("water.howHeader")

                Repeater {
                    model: ["water.howRow1", "water.howRow2"]

                    Text {
                        required property string modelData

                        width: sections.width - 28
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: Loc.t(modelData)
                        font.pixelSize: 12
                        color: SettingsTheme.secondary
                    }
                }
            }
        }
    }
}
