import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Aquarium
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Settings

// The aquarium's pane: the tank's preview, the feature switch, how the game works, the
// whole shop and fleet, and the wallet with a reset that asks twice.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    property AquariumGame game: null

    AquariumPaneModel {
        id: paneModel
        objectName: "aquariumPaneModel"
        game: pane.game
    }

    preview: WidgetPreviewBox {
        height: 200
        AquariumPreview {
            objectName: "aquariumPreview"
            anchors.fill: parent
            game: pane.game
        }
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
                footer: Loc.t("aqua.enable.footer")
                FormRow {
                    label: Loc.t("aqua.enable")
                    Switch {
                        objectName: "enableAquarium"
                        checked: pane.settings ? pane.settings.aquariumEnabled : false
                        Accessible.name: Loc.t("aqua.enable")
                        onToggled: pane.settings.aquariumEnabled = checked
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("aqua.mechanics")
                Repeater {
                    model: [
                        { icon: "dollarsign.circle.fill", tint: "#ffd60a", key: "collect" },
                        { icon: "fork.knife", tint: "#30d158", key: "feed" },
                        { icon: "cart.fill", tint: "#0a84ff", key: "trade" },
                        { icon: "moon.zzz.fill", tint: "#bf5af2", key: "offline" }
                    ]
                    Item {
                        required property var modelData
                        width: parent.width
                        height: Math.max(infoText.implicitHeight, 22) + 8
                        Icon {
                            width: 22
                            y: 4
                            name: modelData.icon
                            size: 15
                            color: modelData.tint
                        }
                        Column {
                            id: infoText
                            x: 34
                            y: 4
                            width: parent.width - 34
                            spacing: 2
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: Loc.t("aqua.info." + modelData.key + ".title")
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: SettingsTheme.primary
                            }
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: Loc.t("aqua.info." + modelData.key + ".desc")
                                font.pixelSize: 12
                                color: SettingsTheme.secondary
                            }
                        }
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("aqua.shopAndFleet")
                AquariumShop {
                    objectName: "paneShop"
                    width: parent.width
                    height: 380
                    game: pane.game
                }
            }

            FormSection {
                width: sections.width
                footer: Loc.t("aqua.reset.footer")
                FormRow {
                    label: Loc.t("aqua.wallet")
                    Text {
                        objectName: "wallet"
                        text: paneModel.walletText
                        font.pixelSize: SettingsTheme.bodySize
                        font.weight: Font.Bold
                        color: SettingsTheme.primary
                    }
                }
                Button {
                    objectName: "resetButton"
                    text: paneModel.resetTitle
                    Accessible.name: paneModel.resetTitle
                    palette.buttonText: "#d70015"
                    onClicked: paneModel.pressReset()
                }
            }
        }
    }
}
