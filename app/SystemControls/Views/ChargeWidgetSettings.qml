import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Dialogs
import Nimbrel.SystemControls
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Settings

// The charge notifications' pane of the Widgets page: the extra peeks, the test button and
// the plug-in sound (a bundled one or the user's own WAV file). Rules: ChargePaneModel.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    required property ChargePaneModel model

    readonly property bool ready: pane.settings !== null && pane.model !== null
    readonly property bool soundOn: pane.ready && pane.settings.chargeSoundEnabled

    preview: WidgetPreviewBox {
        height: 110

        Rectangle {
            anchors.centerIn: parent
            width: 300
            height: 38
            radius: 19
            color: "black"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.14)

            ChargeCompactView {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                percent: 80
                full: false
                unplugged: false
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
            enabled: pane.ready

            FormSection {
                width: sections.width
                header: Loc.t("widgets.charge.whenHeader")
                footer: Loc.t("widgets.charge.whenFooter")

                FormRow {
                    label: Loc.t("widgets.charge.notifyFull")
                    Switch {
                        objectName: "notifyFull"
                        checked: pane.ready && pane.settings.chargeNotifyOnFull
                        Accessible.name: Loc.t("widgets.charge.notifyFull")
                        onToggled: pane.settings.chargeNotifyOnFull = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.charge.notifyUnplug")
                    Switch {
                        checked: pane.ready && pane.settings.chargeNotifyOnUnplug
                        Accessible.name: Loc.t("widgets.charge.notifyUnplug")
                        onToggled: pane.settings.chargeNotifyOnUnplug = checked
                    }
                }
                Button {
                    objectName: "chargeTest"
                    text: Loc.t("widgets.charge.testNow")
                    rightPadding: 28
                    onClicked: pane.model.testNotification()
                    Icon {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        name: "bell.badge"
                        size: 13
                        color: SettingsTheme.secondary
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.charge.soundHeader")
                footer: Loc.t("widgets.charge.soundFooter")

                FormRow {
                    label: Loc.t("widgets.charge.soundEnable")
                    Switch {
                        objectName: "chargeSound"
                        checked: pane.soundOn
                        Accessible.name: Loc.t("widgets.charge.soundEnable")
                        onToggled: pane.settings.chargeSoundEnabled = checked
                    }
                }
                FormRow {
                    visible: pane.soundOn
                    enabled: pane.ready && pane.settings.chargeSoundPath === ""
                    label: Loc.t("widgets.charge.systemSound")
                    ComboBox {
                        objectName: "chargeSoundName"
                        width: 160
                        model: SoundChoices { names: pane.ready ? pane.model.soundNames : [] }
                        textRole: "label"
                        currentIndex: pane.ready
                                      ? Array.from(pane.model.soundNames).indexOf(pane.settings.chargeSoundName)
                                      : -1
                        Accessible.name: Loc.t("widgets.charge.systemSound")
                        onActivated: index => pane.settings.chargeSoundName = pane.model.soundNames[index]
                    }
                }
                FormRow {
                    visible: pane.soundOn
                    label: Loc.t("widgets.charge.customFile")
                    Row {
                        spacing: 8
                        Text {
                            objectName: "customFileName"
                            visible: text !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, 150)
                            text: pane.ready ? pane.model.customFileName : ""
                            elide: Text.ElideMiddle
                            horizontalAlignment: Text.AlignRight
                            font.pixelSize: 11
                            color: SettingsTheme.secondary
                        }
                        ToolButton {
                            objectName: "clearCustomFile"
                            visible: pane.ready && pane.model.customFileName !== ""
                            width: 24
                            height: 24
                            Accessible.name: Loc.t("widgets.music.delete")
                            onClicked: pane.model.clearCustomFile()
                            Icon {
                                anchors.centerIn: parent
                                name: "xmark.circle.fill"
                                size: 14
                                color: SettingsTheme.secondary
                            }
                        }
                        Button {
                            text: Loc.t("widgets.charge.chooseFile")
                            onClicked: chooser.open()
                        }
                    }
                }
                Button {
                    visible: pane.soundOn
                    text: Loc.t("widgets.charge.listen")
                    rightPadding: 28
                    onClicked: pane.model.previewSound()
                    Icon {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        name: "speaker.wave.2.fill"
                        size: 13
                        color: SettingsTheme.secondary
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.howItWorks")

                Repeater {
                    model: [{ key: "widgets.charge.how1", symbol: "bolt.badge.clock" },
                            { key: "widgets.charge.how2", symbol: "lock.open" }]

                    Row {
                        required property var modelData

                        width: parent.width
                        spacing: 8

                        Icon {
                            name: modelData.symbol
                            size: 13
                            color: SettingsTheme.secondary
                        }
                        Text {
                            width: parent.width - 24
                            text: Loc.t(modelData.key)
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            color: SettingsTheme.secondary
                        }
                    }
                }
            }
        }
    }

    FileDialog {
        id: chooser

        title: Loc.t("widgets.charge.chooseFile")
        fileMode: FileDialog.OpenFile
        nameFilters: pane.ready ? pane.model.fileFilters : []
        onAccepted: pane.model.chooseCustomFile(selectedFile)
    }
}
