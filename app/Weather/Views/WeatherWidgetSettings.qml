import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Weather
import Nimbrel.WidgetSettings
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The weather's pane of the Widgets page: the city (empty locates by network), the metrics
// the widget shows, the tile's sky background and the weather as the whole island's
// background, above the weather tile drawn with sample values. The rules are
// WeatherPaneModel's; the weather controller follows the settings by itself.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    readonly property alias model: weatherPane

    WeatherPaneModel {
        id: weatherPane

        settings: pane.settings
    }

    preview: WidgetPreviewBox {
        height: 150

        Item {
            objectName: "previewTile"
            anchors.centerIn: parent
            width: tile.implicitWidth + 32
            height: tile.implicitHeight + 20

            WeatherScene {
                objectName: "tileSky"
                anchors.fill: parent
                visible: weatherPane.tileBackground
                code: weatherPane.previewCode
                isDay: weatherPane.previewDay
                animated: weatherPane.tileSky
                running: visible
                cornerRadius: 16
            }

            Row {
                id: tile

                anchors.centerIn: parent
                spacing: 14

                Column {
                    anchors.verticalCenter: parent.verticalCenter

                    Icon {
                        objectName: "previewSymbol"
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: weatherPane.symbol
                        size: 30
                        color: weatherPane.symbolColor
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "28°"
                        color: "white"
                        font.pixelSize: 26
                        font.weight: Font.DemiBold
                    }
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3

                    Text {
                        objectName: "previewCondition"
                        text: weatherPane.condition
                        color: Qt.rgba(1, 1, 1, 0.9)
                        font.pixelSize: 12
                        font.weight: Font.Medium
                    }
                    Text {
                        objectName: "previewLocation"
                        width: Math.min(implicitWidth, 200)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: weatherPane.location
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 10
                        textFormat: Text.PlainText
                    }
                    Column {
                        spacing: 3

                        Repeater {
                            objectName: "previewMetrics"
                            model: weatherPane.metrics

                            Row {
                                required property var modelData
                                spacing: 5

                                Item {
                                    width: 14
                                    height: 14
                                    anchors.verticalCenter: parent.verticalCenter

                                    Icon {
                                        anchors.centerIn: parent
                                        name: modelData.symbol
                                        size: 10
                                        color: modelData.color
                                    }
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData.text
                                    color: Qt.rgba(1, 1, 1, 0.85)
                                    font.pixelSize: 11
                                }
                            }
                        }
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
                header: Loc.t("widgets.weather.city")
                footer: Loc.t("widgets.weather.cityFooter")

                TextField {
                    objectName: "cityField"
                    width: parent.width
                    text: pane.settings ? pane.settings.weatherCity : ""
                    placeholderText: Loc.t("widgets.weather.autoNetwork")
                    placeholderTextColor: SettingsTheme.tertiary
                    Accessible.name: Loc.t("widgets.weather.city")
                    // Every keystroke is stored; the weather waits for a pause itself.
                    onTextEdited: pane.settings.weatherCity = text
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.weather.metricsHeader")
                footer: Loc.t("widgets.weather.metricsFooter")

                Repeater {
                    model: [
                        { "key": "widgets.weather.feelsLike", "setting": "weatherShowFeelsLike" },
                        { "key": "widgets.weather.humidity", "setting": "weatherShowHumidity" },
                        { "key": "widgets.weather.aqi", "setting": "weatherShowAQI" },
                        { "key": "widgets.weather.wind", "setting": "weatherShowWind" }
                    ]

                    FormRow {
                        required property var modelData

                        label: Loc.t(modelData.key)

                        Switch {
                            objectName: modelData.setting
                            checked: pane.settings !== null && pane.settings[modelData.setting]
                            Accessible.name: Loc.t(modelData.key)
                            onToggled: pane.settings[modelData.setting] = checked
                        }
                    }
                }
            }

            FormSection {
                width: sections.width
                footer: Loc.t("widgets.weather.gradientBgFooter")

                FormRow {
                    label: Loc.t("widgets.weather.gradientBg")

                    Switch {
                        objectName: "gradientBg"
                        checked: pane.settings !== null && pane.settings.weatherThemeBackground
                        Accessible.name: Loc.t("widgets.weather.gradientBg")
                        onToggled: pane.settings.weatherThemeBackground = checked
                    }
                }
            }

            FormSection {
                width: sections.width
                footer: Loc.t("widgets.weather.islandBgFooter")

                FormRow {
                    label: Loc.t("widgets.weather.islandBg")

                    Switch {
                        objectName: "islandBg"
                        checked: weatherPane.islandWeatherBG
                        Accessible.name: Loc.t("widgets.weather.islandBg")
                        onToggled: weatherPane.islandWeatherBG = checked
                    }
                }
            }
        }
    }
}
