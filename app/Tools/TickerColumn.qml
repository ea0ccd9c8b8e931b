import QtQuick
import Nimbrel.Platform
import Nimbrel.Tools

// The scrolling list of quotes: symbol, price and (when shown) the 24-hour change, whose
// column keeps one width so the rows line up.
Flickable {
    id: root

    property var items: []
    property int currency: 0
    property bool showChange: true

    readonly property var rows: TickerText.rows(root.items, root.currency)

    clip: true
    contentWidth: width
    contentHeight: column.height
    boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds
                                           : Flickable.StopAtBounds
    interactive: contentHeight > height

    Column {
        id: column

        width: root.width
        topPadding: 4
        bottomPadding: 4
        spacing: 5
        y: Math.max(0, (root.height - height) / 2)

        Repeater {
            model: root.rows

            Row {
                id: row

                required property var modelData

                objectName: "tickerRow"
                x: 12
                width: column.width - 24
                spacing: 8

                Text {
                    objectName: "symbol"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(46, implicitWidth)
                    text: row.modelData.symbol
                    color: "white"
                    font.pixelSize: 13
                    font.bold: true
                }
                Text {
                    objectName: "price"
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - x - (change.visible ? change.width + row.spacing : 0)
                    horizontalAlignment: Text.AlignRight
                    text: row.modelData.price
                    color: Qt.rgba(1, 1, 1, 0.95)
                    font.family: Fonts.roundedFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    elide: Text.ElideLeft
                    maximumLineCount: 1
                }
                Item {
                    id: change

                    objectName: "change"
                    visible: root.showChange
                    anchors.verticalCenter: parent.verticalCenter
                    width: 62
                    height: changeRow.height

                    Row {
                        id: changeRow

                        anchors.right: parent.right
                        spacing: 2

                        Icon {
                            objectName: "arrow"
                            visible: row.modelData.hasChange
                            anchors.verticalCenter: parent.verticalCenter
                            name: row.modelData.rising ? "arrowtriangle.up.fill"
                                                       : "arrowtriangle.down.fill"
                            // The icon font inks its triangles small: at the figure's own
                            // size the arrow reads as one, not as a dot.
                            size: 12
                            color: changeText.color
                        }
                        Text {
                            id: changeText

                            objectName: "changeText"
                            text: row.modelData.change
                            color: !row.modelData.hasChange ? Qt.rgba(1, 1, 1, 0.5)
                                 : row.modelData.rising ? "#34c759" : "#ff3b30"
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}
