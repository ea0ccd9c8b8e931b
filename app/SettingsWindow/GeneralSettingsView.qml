import QtQuick
import Nimbrel.BackgroundSheet
import QtQuick.Controls.Fusion
import Nimbrel.Island.Looks
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.SettingsWindow
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The General tab: the application-wide settings in a form on the left, the live mock of
// the island on the right. Every control writes the live settings at once; the rules are
// GeneralPaneModel's.
Item {
    id: pane

    property Settings settings: null
    property var controller: null
    // The video scenes of the background chooser (SceneStore).
    property var scenes: null
    // The charge limit's controller (BatteryCenter); without it no limit is offered.
    property var battery: null
    readonly property alias model: general

    GeneralPaneModel {
        id: general

        settings: pane.settings
        battery: pane.battery
    }

    readonly property bool islandOn: pane.settings !== null && pane.settings.enabled

    Flickable {
        id: form

        width: parent.width - 301
        height: parent.height
        contentHeight: sections.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: sections

            x: 20
            y: 20
            width: form.width - 40
            spacing: 18

            // The application's name, fading from top to bottom.
            Item {
                width: sections.width
                height: appTitle.implicitHeight + 4

                GradientText {
                    id: appTitle

                    objectName: "appTitle"
                    y: 2
                    width: implicitWidth
                    height: implicitHeight
                    text: "Nimbrel"
                    font.pixelSize: 24
                    font.weight: Font.Bold
                    topColor: SettingsTheme.primary
                    bottomColor: Qt.rgba(SettingsTheme.primary.r, SettingsTheme.primary.g,
                                         SettingsTheme.primary.b, 0.62)
                }
            }

            // The settings file could not be read at this start: where the old one is now.
            Text {
                objectName: "defaultsNotice"
                readonly property string notice: pane.controller && Localization.revision >= 0
                                                 ? pane.controller.defaultsNotice() : ""
                visible: notice !== ""
                width: sections.width
                text: notice
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: SettingsTheme.destructive
            }

            FormSection {
                width: sections.width
                footer: Loc.t("general.languageFooter")

                FormRow {
                    label: Loc.t("general.language")

                    ComboBox {
                        objectName: "languagePicker"
                        width: 220
                        model: general.languages
                        textRole: "label"
                        currentIndex: general.languageIndex
                        Accessible.name: Loc.t("general.language")
                        onActivated: index => general.setLanguageIndex(index)
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("general.activityHeader")
                footer: Loc.t(general.activityFooterKey)

                FormRow {
                    label: Loc.t("general.enableIsland")

                    Switch {
                        objectName: "enableIsland"
                        checked: pane.islandOn
                        Accessible.name: Loc.t("general.enableIsland")
                        onToggled: pane.settings.enabled = checked
                    }
                }

                FormRow {
                    label: Loc.t("general.activateMode")
                    enabled: pane.islandOn

                    ComboBox {
                        width: 220
                        objectName: "activateModePicker"
                        model: general.activateModeChoices
                        textRole: "label"
                        currentIndex: pane.settings
                                      ? general.activateModeChoices.indexOf(pane.settings.activateMode) : -1 // qmllint disable type
                        Accessible.name: Loc.t("general.activateMode")
                        onActivated: index => general.setActivateMode(general.activateModeChoices.valueAt(index))
                    }
                }

                // No "shake on hover" row: the island's shake is a trackpad's haptic tick,
                // which a Linux desktop has no way to play. The stored setting is kept.
            }

            FormSection {
                width: sections.width
                header: Loc.t("general.compactHeader")
                footer: Loc.t("general.compactFooter")
                enabled: pane.islandOn

                FormRow {
                    label: Loc.t("general.compactIsland")

                    Switch {
                        checked: pane.settings !== null && pane.settings.compactIslandEnabled
                        Accessible.name: Loc.t("general.compactIsland")
                        onToggled: pane.settings.compactIslandEnabled = checked
                    }
                }

                Repeater {
                    model: pane.settings !== null && pane.settings.compactIslandEnabled
                           ? [{ "key": "general.compactSlotLeft", "left": true },
                              { "key": "general.compactSlotRight", "left": false }] : []

                    FormRow {
                        required property var modelData

                        label: Loc.t(modelData.key)

                        ComboBox {
                            width: 220
                            objectName: modelData.left ? "compactSlotLeftPicker" : "compactSlotRightPicker"
                            model: general.compactSlotChoices
                            textRole: "label"
                            currentIndex: general.compactSlotChoices.indexOf(
                                              modelData.left ? pane.settings.compactSlotLeft
                                                             : pane.settings.compactSlotRight)
                            Accessible.name: Loc.t(modelData.key)
                            onActivated: index => {
                                const value = general.compactSlotChoices.valueAt(index)
                                if (modelData.left)
                                    general.setCompactSlotLeft(value)
                                else
                                    general.setCompactSlotRight(value)
                            }
                        }
                    }
                }

                Text {
                    objectName: "batterySlotNote"
                    visible: general.batterySlotEmpty
                    width: parent.width
                    text: Loc.t("general.batterySlotNoBattery")
                    wrapMode: Text.Wrap
                    font.pixelSize: SettingsTheme.captionSize
                    color: SettingsTheme.secondary
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("general.sizeHeader")
                footer: Loc.t("general.sizeFooter")
                enabled: pane.islandOn

                OffsetSlider {
                    objectName: "widthSlider"
                    width: parent.width
                    title: Loc.t("general.widthCollapsed")
                    value: pane.settings ? pane.settings.collapsedWidth : 0
                    readout: generalPreview.model.widthText
                    from: 235 - 130
                    to: 235 + 130
                    onMoved: v => pane.settings.collapsedWidth = v
                }

                OffsetSlider {
                    objectName: "heightSlider"
                    width: parent.width
                    title: Loc.t("general.heightCollapsed")
                    value: pane.settings ? pane.settings.collapsedHeight : 0
                    readout: generalPreview.model.heightText
                    from: 38 - 17
                    to: 38 + 17
                    onMoved: v => pane.settings.collapsedHeight = v
                }

                OffsetSlider {
                    objectName: "extraWidthSlider"
                    width: parent.width
                    title: Loc.t("general.widthExtra")
                    value: pane.settings ? pane.settings.panelWidth : 0
                    readout: general.offsetText(value, 200)
                    from: 200 - 350
                    to: 200 + 350
                    onMoved: v => pane.settings.panelWidth = v
                    onEditingChanged: editing => general.previewWhileEditing(editing)
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("general.appearanceHeader")
                enabled: pane.islandOn

                // The current background; a click opens the background sheet.
                Item {
                    objectName: "backgroundRow"
                    width: parent.width
                    height: 36

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -4
                        radius: 6
                        color: Qt.rgba(0, 0, 0, backgroundHover.hovered ? 0.05 : 0)
                    }

                    IslandFace {
                        id: sample

                        anchors.verticalCenter: parent.verticalCenter
                        width: 60
                        height: 28
                        settings: pane.settings
                        scenes: pane.scenes
                        bg: pane.settings ? pane.settings.islandBackground : 0 // qmllint disable type
                        applyCustom: true
                        topRadius: 6
                        bottomRadius: 12
                        ringInset: 10
                        playing: false
                    }

                    Column {
                        anchors.left: sample.right
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2

                        Text {
                            text: Loc.t("general.islandBackground")
                            font.pixelSize: SettingsTheme.bodySize
                            color: SettingsTheme.primary
                        }

                        Text {
                            text: Loc.t(general.backgroundNameKey)
                            font.pixelSize: SettingsTheme.captionSize
                            color: SettingsTheme.secondary
                        }
                    }

                    Icon {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.right"
                        size: 12
                        color: SettingsTheme.secondary
                    }

                    HoverHandler { id: backgroundHover }
                    TapHandler { onTapped: backgroundSheet.open() }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("general.batteryHeader")
                footer: Loc.t(general.batteryFooterKey)
                cardVisible: general.supportsChargeLimit

                FormRow {
                    visible: general.supportsChargeLimit
                    label: Loc.t("general.chargeLimit")

                    Switch {
                        checked: general.chargeLimitOn
                        Accessible.name: Loc.t("general.chargeLimit")
                        onToggled: general.setChargeLimitOn(checked)
                    }
                }

                FormRow {
                    visible: general.supportsChargeLimit && general.chargeLimitOn
                    label: Loc.t("general.chargeLimitLevel")

                    PillSwitcher {
                        items: Array.from(general.chargeLevels, (level, i) => ({
                            "tag": i,
                            "title": level.label
                        }))
                        selection: general.chargeLevelIndex
                        onActivated: tag => general.setChargeLevelIndex(tag)
                    }
                }
            }

            Item {
                width: sections.width
                height: Math.max(buttons.height, versionColumn.implicitHeight)

                Column {
                    id: versionColumn

                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - buttons.width - 12
                    spacing: 2

                    Text {
                        text: Loc.t("general.version")
                        font.pixelSize: SettingsTheme.bodySize
                        color: SettingsTheme.secondary
                    }

                    Text {
                        width: parent.width
                        text: Loc.t("general.updatesByPackageManager")
                        wrapMode: Text.Wrap
                        font.pixelSize: SettingsTheme.captionSize
                        color: SettingsTheme.tertiary
                    }
                }

                Row {
                    id: buttons

                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Button {
                        objectName: "resetButton"
                        text: Loc.t("common.reset")
                        palette.buttonText: SettingsTheme.destructive
                        onClicked: resetDialog.open()
                    }

                    Button {
                        objectName: "quitButton"
                        text: Loc.t("common.quit")
                        palette.buttonText: SettingsTheme.destructive
                        onClicked: if (pane.controller)
                            pane.controller.quit()
                    }
                }
            }
        }
    }

    Rectangle {
        x: form.width
        width: 1
        height: parent.height
        color: SettingsTheme.separator
    }

    Rectangle {
        x: form.width + 1
        width: 300
        height: parent.height
        color: SettingsTheme.material

        GeneralPreview {
            id: generalPreview

            anchors.fill: parent
            settings: pane.settings
            scenes: pane.scenes
            availW: 252
        }
    }

    Dialog {
        id: resetDialog

        objectName: "resetDialog"
        anchors.centerIn: parent
        width: 380
        modal: true
        title: Loc.t("general.resetTitle")

        contentItem: Text {
            text: Loc.t("general.resetMessage")
            wrapMode: Text.Wrap
            font.pixelSize: SettingsTheme.bodySize
            color: SettingsTheme.primary
        }

        footer: DialogButtonBox {
            Button {
                objectName: "confirmReset"
                text: Loc.t("common.reset")
                palette.buttonText: SettingsTheme.destructive
                DialogButtonBox.buttonRole: Dialog.DestructiveRole
                onClicked: {
                    general.resetToDefaults()
                    resetDialog.close()
                }
            }

            Button {
                text: Loc.t("common.cancel")
                DialogButtonBox.buttonRole: Dialog.RejectRole
            }
        }
    }

    IslandBackgroundSheet {
        id: backgroundSheet

        objectName: "backgroundSheet"
        settings: pane.settings
        scenes: pane.scenes
    }
}
