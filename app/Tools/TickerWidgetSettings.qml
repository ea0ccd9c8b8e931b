import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Tools
import Nimbrel.Settings

// The price ticker's pane: the live column on top (sample rows until prices arrive); the
// switch, the currency and the change column; the chosen coins, found by search, removed
// and dragged into order.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    property var ticker: null // TickerController; the application's when not given

    readonly property alias model: paneModel

    TickerPaneModel {
        id: paneModel

        settings: pane.settings
        ticker: pane.ticker ? pane.ticker : TickerController
    }

    preview: WidgetPreviewBox {
        height: 150

        TickerColumn {
            objectName: "previewColumn"
            anchors.fill: parent
            items: paneModel.previewItems
            currency: pane.settings ? pane.settings.tickerCurrency : 0 // qmllint disable type
            showChange: pane.settings ? pane.settings.tickerShowChange : true
        }
    }

    component CoinText: Column {
        property var coin
        spacing: 1

        Text {
            text: parent.coin.symbol
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: SettingsTheme.primary
        }
        Text {
            width: 200
            text: parent.coin.name
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 10
            color: SettingsTheme.secondary
        }
    }

    form: Flickable {
        contentHeight: sections.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sections

            x: 20
            y: 20
            width: parent.width - 40
            spacing: 18

            FormSection {
                width: sections.width
                footer: Loc.t("widgets.ticker.enableFooter")

                FormRow {
                    label: Loc.t("widgets.ticker.enable")

                    Switch {
                        objectName: "tickerEnabled"
                        checked: pane.settings !== null && pane.settings.tickerEnabled
                        Accessible.name: Loc.t("widgets.ticker.enable")
                        onToggled: pane.settings.tickerEnabled = checked
                    }
                }
            }

            FormSection {
                width: sections.width

                FormRow {
                    label: Loc.t("widgets.ticker.currency")

                    ComboBox {
                        objectName: "currencyPicker"
                        width: 190
                        model: paneModel.currencyChoices
                        textRole: "label"
                        currentIndex: pane.settings
                                      ? paneModel.currencyChoices.indexOf(pane.settings.tickerCurrency) : -1 // qmllint disable type
                        Accessible.name: Loc.t("widgets.ticker.currency")
                        onActivated: index => pane.settings.tickerCurrency = paneModel.currencyChoices.valueAt(index)
                    }
                }
                FormRow {
                    label: Loc.t("widgets.ticker.showChange")

                    Switch {
                        objectName: "showChange"
                        checked: pane.settings !== null && pane.settings.tickerShowChange
                        Accessible.name: Loc.t("widgets.ticker.showChange")
                        onToggled: pane.settings.tickerShowChange = checked
                    }
                }
            }

            Column {
                width: sections.width
                spacing: 6

                Item {
                    width: parent.width
                    height: 16

                    Text {
                        x: 4
                        text: Loc.t("widgets.ticker.coinsHeader")
                        font.pixelSize: SettingsTheme.captionSize
                        font.weight: Font.DemiBold
                        color: SettingsTheme.secondary
                    }
                    Text {
                        objectName: "coinCount"
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        text: paneModel.coinCount
                        font.pixelSize: SettingsTheme.captionSize
                        color: SettingsTheme.secondary
                    }
                }

                Rectangle {
                    width: parent.width
                    height: coinSection.implicitHeight + 20
                    radius: 10
                    color: SettingsTheme.groupBackground
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, 0.05)

                    Column {
                        id: coinSection

                        x: 14
                        y: 10
                        width: parent.width - 28
                        spacing: 10

                        Row {
                            width: parent.width
                            spacing: 8

                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "magnifyingglass"
                                size: 14
                                color: SettingsTheme.secondary
                            }
                            TextField {
                                id: searchField

                                objectName: "searchField"
                                width: parent.width - 14 - 20 - 2 * parent.spacing
                                placeholderText: Loc.t("widgets.ticker.searchPlaceholder")
                                placeholderTextColor: SettingsTheme.tertiary
                                text: paneModel.query
                                Accessible.name: Loc.t("widgets.ticker.searchPlaceholder")
                                onTextEdited: paneModel.query = text
                                onAccepted: paneModel.scheduleSearch(true)
                            }
                            Item {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                height: 20

                                BusyIndicator {
                                    objectName: "searchSpinner"
                                    anchors.fill: parent
                                    visible: paneModel.searching
                                    running: visible
                                }
                                Icon {
                                    objectName: "clearSearch"
                                    anchors.centerIn: parent
                                    visible: !paneModel.searching && paneModel.query !== ""
                                    name: "xmark.circle.fill"
                                    size: 14
                                    color: SettingsTheme.secondary

                                    TapHandler {
                                        onTapped: paneModel.clearQuery()
                                    }
                                }
                            }
                        }

                        Text {
                            objectName: "noResults"
                            visible: paneModel.isSearching && paneModel.noResults
                            text: Loc.t("widgets.ticker.noResults")
                            font.pixelSize: 12
                            color: SettingsTheme.secondary
                        }

                        Repeater {
                            model: paneModel.isSearching ? paneModel.results : []

                            Item {
                                id: resultRow

                                required property var modelData
                                required property int index

                                objectName: "result_" + modelData.id
                                width: coinSection.width
                                height: 36
                                enabled: !modelData.added
                                opacity: enabled ? 1 : 0.8

                                CoinText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    coin: resultRow.modelData
                                }
                                Icon {
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: resultRow.modelData.added ? "checkmark.circle.fill"
                                                                    : "plus.circle.fill"
                                    size: 15
                                    color: resultRow.modelData.added ? "#34c759"
                                                                     : SettingsTheme.accent
                                }
                                TapHandler {
                                    onTapped: paneModel.addResult(resultRow.index)
                                }
                            }
                        }

                        Text {
                            objectName: "emptyHint"
                            visible: !paneModel.isSearching && paneModel.coinCount === 0
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: Loc.t("widgets.ticker.emptyHint")
                            font.pixelSize: 12
                            color: SettingsTheme.secondary
                        }

                        ReorderableVStack {
                            objectName: "coinCards"
                            visible: !paneModel.isSearching && paneModel.coinCount > 0
                            width: parent.width
                            items: paneModel.coins
                            rowHeight: 44
                            spacing: 8
                            row: Component {
                                Rectangle {
                                    id: card

                                    required property var item
                                    required property int index

                                    radius: 10
                                    color: SettingsTheme.controlBackground
                                    border.width: 1
                                    border.color: Qt.rgba(0, 0, 0, 0.06)

                                    Icon {
                                        id: handle

                                        x: 14
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "line.3.horizontal"
                                        size: 13
                                        color: SettingsTheme.secondary
                                    }
                                    CoinText {
                                        anchors.left: handle.right
                                        anchors.leftMargin: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        coin: card.item
                                    }
                                    Icon {
                                        objectName: "remove_" + card.item.id
                                        anchors.right: parent.right
                                        anchors.rightMargin: 14
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "minus.circle.fill"
                                        size: 15
                                        color: "#ff3b30"

                                        TapHandler {
                                            onTapped: paneModel.remove(card.item.id)
                                        }
                                    }
                                }
                            }
                            onMoved: (from, to) => paneModel.moveCoins(from, to)
                        }
                    }
                }

                Text {
                    objectName: "coinsFooter"
                    x: 4
                    width: parent.width - 8
                    wrapMode: Text.Wrap
                    text: paneModel.isSearching ? Loc.t("widgets.ticker.addHint")
                                                : Loc.t("widgets.ticker.coinsFooter")
                    font.pixelSize: SettingsTheme.captionSize
                    color: SettingsTheme.secondary
                }
            }
        }
    }
}
