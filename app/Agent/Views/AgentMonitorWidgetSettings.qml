import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Agent
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Settings

// The agent monitor's pane of the Widgets page: what the island shows of each agent, when
// it alerts and with which sounds, and one switch per agent that installs or removes our
// hooks in that agent's own configuration (model: AgentPaneModel).
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    required property AgentPaneModel model

    readonly property bool ready: pane.settings !== null && pane.model !== null

    Component.onCompleted: {
        if (pane.model) {
            pane.model.clearError()
            pane.model.refresh()
        }
    }

    preview: WidgetPreviewBox {
        height: 180

        AgentMonitorPreview {
            anchors.fill: parent
            anchors.margins: 8
            settings: pane.settings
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
                header: Loc.t("widgets.agent.islandHeader")
                footer: Loc.t("widgets.agent.islandFooter")

                FormRow {
                    label: Loc.t("widgets.agent.showModel")
                    Switch {
                        objectName: "showModel"
                        checked: pane.ready && pane.settings.agentShowModel
                        Accessible.name: Loc.t("widgets.agent.showModel")
                        onToggled: pane.settings.agentShowModel = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.agent.showActivity")
                    Switch {
                        checked: pane.ready && pane.settings.agentShowActivity
                        Accessible.name: Loc.t("widgets.agent.showActivity")
                        onToggled: pane.settings.agentShowActivity = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.agent.showElapsed")
                    Switch {
                        checked: pane.ready && pane.settings.agentShowElapsed
                        Accessible.name: Loc.t("widgets.agent.showElapsed")
                        onToggled: pane.settings.agentShowElapsed = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.agent.showTokens")
                    Switch {
                        checked: pane.ready && pane.settings.agentShowTokens
                        Accessible.name: Loc.t("widgets.agent.showTokens")
                        onToggled: pane.settings.agentShowTokens = checked
                    }
                }
                FormRow {
                    label: pane.ready ? pane.model.maxRowsLabel(pane.settings.agentMaxRows) : "" // qmllint disable type
                    SpinBox {
                        objectName: "maxRows"
                        from: pane.ready ? pane.model.minRows : 1
                        to: pane.ready ? pane.model.maxRows : 10
                        value: pane.ready ? pane.settings.agentMaxRows : 5 // qmllint disable type
                        Accessible.name: Loc.t("widgets.agent.maxRows")
                        onValueModified: pane.settings.agentMaxRows = value
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.agent.notifyHeader")
                footer: Loc.t("widgets.agent.notifyFooter")

                FormRow {
                    label: Loc.t("widgets.agent.textNotif")
                    Switch {
                        checked: pane.ready && pane.settings.agentTextNotifEnabled
                        Accessible.name: Loc.t("widgets.agent.textNotif")
                        onToggled: pane.settings.agentTextNotifEnabled = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.agent.notifyWaiting")
                    Switch {
                        checked: pane.ready && pane.settings.agentNotifyOnWaiting
                        Accessible.name: Loc.t("widgets.agent.notifyWaiting")
                        onToggled: pane.settings.agentNotifyOnWaiting = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.agent.notifyDone")
                    Switch {
                        checked: pane.ready && pane.settings.agentNotifyOnDone
                        Accessible.name: Loc.t("widgets.agent.notifyDone")
                        onToggled: pane.settings.agentNotifyOnDone = checked
                    }
                }
                Button {
                    objectName: "testNotification"
                    text: Loc.t("widgets.charge.testNow")
                    icon.name: ""
                    onClicked: pane.model.testNotification()
                    Icon {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        name: "bell.badge"
                        size: 13
                        color: SettingsTheme.secondary
                    }
                    rightPadding: 28
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.agent.soundHeader")

                FormRow {
                    label: Loc.t("widgets.agent.soundEnable")
                    Switch {
                        objectName: "soundEnabled"
                        checked: pane.ready && pane.settings.agentSoundEnabled
                        Accessible.name: Loc.t("widgets.agent.soundEnable")
                        onToggled: pane.settings.agentSoundEnabled = checked
                    }
                }
                FormRow {
                    visible: pane.ready && pane.settings.agentSoundEnabled
                    label: Loc.t("widgets.agent.soundWaiting")
                    ComboBox {
                        width: 160
                        model: SoundChoices { names: pane.ready ? pane.model.soundNames : [] }
                        textRole: "label"
                        currentIndex: pane.ready
                                      ? Array.from(pane.model.soundNames).indexOf(pane.settings.agentWaitingSoundName)
                                      : -1
                        Accessible.name: Loc.t("widgets.agent.soundWaiting")
                        onActivated: index => pane.settings.agentWaitingSoundName = pane.model.soundNames[index]
                    }
                }
                FormRow {
                    visible: pane.ready && pane.settings.agentSoundEnabled
                    label: Loc.t("widgets.agent.soundDone")
                    ComboBox {
                        width: 160
                        model: SoundChoices { names: pane.ready ? pane.model.soundNames : [] }
                        textRole: "label"
                        currentIndex: pane.ready
                                      ? Array.from(pane.model.soundNames).indexOf(pane.settings.agentSoundName)
                                      : -1
                        Accessible.name: Loc.t("widgets.agent.soundDone")
                        onActivated: index => pane.settings.agentSoundName = pane.model.soundNames[index]
                    }
                }
                Button {
                    visible: pane.ready && pane.settings.agentSoundEnabled
                    text: Loc.t("widgets.agent.listen")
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
                header: Loc.t("widgets.agent.hooksHeader")
                footer: Loc.t("widgets.agent.hooksFooter")

                Repeater {
                    model: pane.ready ? pane.model.agents : []

                    FormRow {
                        id: hookRow

                        required property var modelData

                        implicitHeight: Math.max(28, names.implicitHeight)
                        label: ""

                        Column {
                            id: names

                            parent: hookRow
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 1

                            Text {
                                text: hookRow.modelData.name
                                font.pixelSize: SettingsTheme.bodySize
                                color: SettingsTheme.primary
                            }
                            Text {
                                visible: hookRow.modelData.note !== ""
                                text: hookRow.modelData.note
                                font.pixelSize: 10
                                color: SettingsTheme.secondary
                            }
                        }

                        Switch {
                            objectName: "hook-" + hookRow.modelData.id
                            checked: hookRow.modelData.installed
                            Accessible.name: hookRow.modelData.name
                            onToggled: {
                                pane.model.setHookInstalled(hookRow.modelData.id, checked)
                                // When the file did not change (the write failed), the row's
                                // data stays the same: the switch must show it again.
                                checked = Qt.binding(() => hookRow.modelData.installed)
                            }
                        }
                    }
                }

                Row {
                    visible: pane.ready && pane.model.errorText !== ""
                    width: parent.width
                    spacing: 6

                    Icon {
                        name: "exclamationmark.triangle.fill"
                        size: 12
                        color: "orange"
                    }
                    Text {
                        objectName: "hookError"
                        width: parent.width - 24
                        text: pane.ready ? pane.model.errorText : ""
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: "orange"
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.howItWorks")

                Repeater {
                    model: [{ key: "widgets.agent.how1", symbol: "cpu" },
                            { key: "widgets.agent.how2", symbol: "bell.badge" }]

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
}
