import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Equalizer
import Nimbrel.Localization
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Settings

// The equaliser's pane of the Widgets page: the equaliser's and the app mixer's switches,
// the equaliser's state, and the system's volume control where it is installed. Presets and
// gains are set in the island's panel; the preview follows them.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    required property EqualizerController equalizer

    EqPaneModel {
        id: model

        settings: pane.settings
        controller: pane.equalizer
    }

    preview: WidgetPreviewBox {
        height: 150

        EqBandPreview {
            anchors.centerIn: parent
            gains: model.gains
            labels: model.bandLabels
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
                footer: model.enableFooter

                FormRow {
                    label: Loc.t("eq.enable")
                    enabled: model.available
                    Switch {
                        objectName: "eqEnabled"
                        checked: pane.settings !== null && pane.settings.eqEnabled
                        Accessible.name: Loc.t("eq.enable")
                        onToggled: pane.settings.eqEnabled = checked
                    }
                }
            }

            FormSection {
                width: sections.width
                footer: Loc.t("eq.mixerFooter")

                FormRow {
                    label: Loc.t("eq.mixerEnable")
                    enabled: model.available
                    Switch {
                        objectName: "eqAppMixerEnabled"
                        checked: pane.settings !== null && pane.settings.eqAppMixerEnabled
                        Accessible.name: Loc.t("eq.mixerEnable")
                        onToggled: pane.settings.eqAppMixerEnabled = checked
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("eq.stateHeader")
                footer: Loc.t("eq.stateHelp")

                Text {
                    objectName: "eqState"
                    width: parent.width
                    text: model.stateText
                    wrapMode: Text.Wrap
                    font.pixelSize: SettingsTheme.bodySize
                    color: model.failed ? "orange" : SettingsTheme.primary
                }

                Button {
                    objectName: "openVolumeControl"
                    visible: model.volumeControlInstalled
                    text: Loc.t("eq.openMixer")
                    onClicked: model.openVolumeControl()
                }
            }
        }
    }
}
