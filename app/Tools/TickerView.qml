import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Tools
import Nimbrel.Settings

// The ticker widget of the nook: the quotes when there are some, else the failure line,
// else a spinner while the first answer is on its way.
Item {
    id: root

    property var ticker: null // TickerController; the application's when not given
    property Settings settings: null

    readonly property var source: root.ticker ? root.ticker : TickerController
    readonly property bool hasQuotes: root.source.count > 0

    TickerColumn {
        objectName: "tickerColumn"
        anchors.fill: parent
        visible: root.hasQuotes
        items: root.hasQuotes ? root.source.quotes : []
        currency: root.settings ? root.settings.tickerCurrency : 0 // qmllint disable type
        showChange: root.settings ? root.settings.tickerShowChange : true
    }

    Column {
        objectName: "tickerFailed"
        anchors.centerIn: parent
        visible: !root.hasQuotes && root.source.failed
        spacing: 6

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "chart.line.downtrend.xyaxis"
            size: 22
            color: Qt.rgba(1, 1, 1, 0.5)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("widgets.ticker.failed")
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 11
        }
    }

    BusyIndicator {
        objectName: "tickerSpinner"
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: !root.hasQuotes && !root.source.failed
        running: visible && root.visible
    }

    Component.onCompleted: root.source.viewAppeared()
}
