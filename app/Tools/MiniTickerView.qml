import QtQuick
import Nimbrel.Platform
import Nimbrel.Tools

// The ticker of a compact slot: one coin at a time with its short price and the way it
// went, the next every 3.5 s; a dash before there are quotes. As wide as what it shows.
Row {
    id: root

    property var ticker: null // TickerController; the application's when not given
    property int currency: 0
    property color color: "white"

    objectName: "miniTicker"
    spacing: 4

    MiniTickerModel {
        id: model

        ticker: root.ticker ? root.ticker : TickerController
        currency: root.currency
        active: root.visible
    }

    Icon {
        objectName: "waitingSymbol"
        visible: !model.hasQuote
        anchors.verticalCenter: parent.verticalCenter
        name: "chart.line.uptrend.xyaxis"
        size: 13
        color: Qt.rgba(1, 1, 1, 0.8)
    }
    Text {
        objectName: "symbol"
        anchors.verticalCenter: parent.verticalCenter
        text: model.hasQuote ? model.symbol : "\u2014"
        color: root.color
        // Qt.application is Qt Quick's application object; QML tooling knows only its base,
        // which has no font.
        readonly property var application: Qt.application
        font.family: model.hasQuote ? application.font.family : Fonts.roundedFamily
        font.pixelSize: 13
        font.weight: model.hasQuote ? Font.Bold : Font.DemiBold
        maximumLineCount: 1
    }
    Text {
        objectName: "price"
        visible: model.hasQuote
        anchors.verticalCenter: parent.verticalCenter
        text: model.price
        color: root.color
        font.family: Fonts.roundedFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        maximumLineCount: 1
    }
    Icon {
        objectName: "arrow"
        visible: model.hasQuote && model.hasChange
        anchors.verticalCenter: parent.verticalCenter
        name: model.rising ? "arrowtriangle.up.fill" : "arrowtriangle.down.fill"
        size: 11
        color: model.rising ? "#34c759" : "#ff3b30"
    }
}
