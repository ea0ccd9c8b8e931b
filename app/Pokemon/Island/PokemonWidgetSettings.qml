import QtQuick
import QtQuick.Controls
import Nimbrel.Localization
import Nimbrel.Pokemon
import Nimbrel.WidgetSettings
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The game's pane of the Widgets page: the game, the island tile and the capture popup on or
// off, and one test popup. It changes settings only.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind

    PokemonPaneModel {
        id: model
        settings: pane.settings
    }

    preview: WidgetPreviewBox {
        height: 180
        Column {
            anchors.centerIn: parent
            spacing: 12
            PokeballArt { width: 44; height: 44; ball: 0; anchors.horizontalCenter: parent.horizontalCenter }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Pokémon"
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Loc.t("pokemon.subtitle")
                font.pixelSize: 11
                color: Qt.rgba(1, 1, 1, 0.6)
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
                footer: Loc.t("pokemon.settingsNote")
                FormRow {
                    label: Loc.t("pokemon.settingsEnable")
                    Switch {
                        objectName: "gameSwitch"
                        checked: pane.settings !== null && pane.settings.pokemonEnabled
                        Accessible.name: Loc.t("pokemon.settingsEnable")
                        onToggled: pane.settings.pokemonEnabled = checked
                    }
                }
                FormRow {
                    label: model.widgetToggleLabel
                    Switch {
                        objectName: "tileSwitch"
                        checked: pane.settings !== null && pane.settings.pokemonWidgetEnabled
                        Accessible.name: model.widgetToggleLabel
                        onToggled: pane.settings.pokemonWidgetEnabled = checked
                    }
                }
            }
            FormSection {
                width: sections.width
                footer: Loc.t("pokemon.popup.note")
                FormRow {
                    label: Loc.t("pokemon.popup.enable")
                    Switch {
                        objectName: "popupSwitch"
                        checked: pane.settings !== null && pane.settings.pokemonCatchPopupEnabled
                        Accessible.name: Loc.t("pokemon.popup.enable")
                        onToggled: pane.settings.pokemonCatchPopupEnabled = checked
                    }
                }
                Button {
                    objectName: "testButton"
                    text: Loc.t("pokemon.popup.test")
                    enabled: model.testEnabled
                    onClicked: model.test()
                }
            }
        }
    }
}
