import QtQuick
import Nimbrel.Localization
import Nimbrel.Platform

// One page of the expanded island in miniature: a black rounded panel, 116 points high,
// with the page's widgets side by side, each a symbol over its name, divided by thin lines.
// `active`: maps {symbol, label} in display order.
Item {
    id: root

    property var active: []
    // Only the widgets, without the panel behind them (inside a mock island of its own).
    property bool bare: false

    implicitWidth: 400
    height: 116

    Rectangle {
        visible: !root.bare
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        radius: 24
        color: Qt.rgba(0, 0, 0, 0.12)
    }

    Rectangle {
        visible: !root.bare
        anchors.fill: parent
        radius: 24
        color: "black"
    }

    Text {
        anchors.centerIn: parent
        visible: root.active.length === 0
        text: Loc.t("layout.emptyNook")
        font.pixelSize: 11
        color: Qt.rgba(1, 1, 1, 0.4)
    }

    Row {
        id: columns

        x: 22
        width: parent.width - 44
        height: parent.height
        visible: root.active.length > 0

        readonly property real share: root.active.length > 0
            ? (width - (root.active.length - 1)) / root.active.length : 0

        Repeater {
            model: root.active

            Row {
                id: cell

                required property var modelData
                required property int index

                height: columns.height

                Rectangle {
                    visible: cell.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 44
                    color: Qt.rgba(1, 1, 1, 0.15)
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: columns.share
                    spacing: 7

                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: cell.modelData.symbol
                        size: 22
                        color: "white"
                    }

                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: cell.modelData.label
                        font.pixelSize: 11
                        color: "white"
                    }
                }
            }
        }
    }
}
