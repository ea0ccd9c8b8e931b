import QtQuick
import Nimbrel.Drawing
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.FileTray

// The clipboard tab: the number of remembered texts with a button that clears them, over
// the texts newest first. Clicking a row copies its text back (its row flashes "Copied!");
// each row's cross removes it.
Item {
    id: panel

    property ClipboardStore store: null

    readonly property int count: store !== null ? store.count : 0

    ClipboardPanelModel {
        id: panelModel

        store: panel.store
    }

    Item {
        id: header

        x: 2
        y: 4
        width: parent.width - 4
        height: 18

        Text {
            objectName: "count"
            anchors.verticalCenter: parent.verticalCenter
            text: Loc.plural("clipboard.count", panel.count)
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 11
            font.weight: Font.Medium
        }

        Row {
            objectName: "clearAll"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: panel.count > 0
            spacing: 4

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "trash"
                size: 11
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t("clipboard.clearAll")
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }

            HoverHandler { id: clearHover }
            TapHandler { onTapped: panelModel.clearAll() }
            IslandToolTip {
                visible: clearHover.hovered
                text: Loc.t("clipboard.clearAll")
            }
        }
    }

    Column {
        objectName: "empty"
        anchors.centerIn: list
        visible: panel.count === 0
        spacing: 8

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "doc.on.clipboard"
            size: 26
            color: Qt.rgba(1, 1, 1, 0.5)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, list.width)
            text: Loc.t("clipboard.empty")
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 11
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    ListView {
        id: list

        objectName: "rows"
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        width: parent.width
        spacing: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        visible: panel.count > 0
        model: panel.store !== null ? panel.store.items : []

        remove: Transition {
            SpringMotion { property: "opacity"; to: 0; curve: IslandSprings.make(0.15, 1) }
        }
        displaced: Transition {
            SpringMotion { property: "y"; curve: IslandSprings.make(0.2, 1) }
        }

        delegate: Item {
            id: row

            required property string modelData
            readonly property bool isHovered: panelModel.hovered === modelData
            readonly property bool isCopied: panelModel.hasCopied && panelModel.justCopied === modelData

            width: ListView.view.width
            height: Math.max(16, label.implicitHeight) + 16

            Rectangle {
                anchors.fill: parent
                radius: 9
                color: Qt.rgba(1, 1, 1, row.isHovered ? 0.12 : 0.06)
            }

            Icon {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                name: row.isCopied ? "checkmark.circle.fill" : "doc.on.doc"
                size: 12
                color: row.isCopied ? "#30d158" : Qt.rgba(1, 1, 1, 0.55)
            }

            Text {
                id: label

                objectName: "rowText"
                x: 34
                width: row.width - x - 31
                anchors.verticalCenter: parent.verticalCenter
                text: row.isCopied ? Loc.t("clipboard.copied") : panelModel.shown(row.modelData)
                color: Qt.rgba(1, 1, 1, row.isCopied ? 0.9 : 0.92)
                font.pixelSize: 12
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }

            HoverHandler {
                onHoveredChanged: hovered ? panelModel.hoverEnter(row.modelData)
                                          : panelModel.hoverExit(row.modelData)
            }
            TapHandler {
                // A click on the cross removes; anywhere else on the row copies back.
                onTapped: (eventPoint) => {
                    const p = removeButton.mapFromItem(row, eventPoint.position.x,
                                                       eventPoint.position.y)
                    if (!removeButton.contains(p))
                        panelModel.copyAndFlash(row.modelData)
                }
            }
            IslandToolTip {
                visible: row.isHovered && !removeHover.hovered
                text: Loc.t("clipboard.copyHint")
            }

            Item {
                id: removeButton

                objectName: "remove"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 13

                Icon {
                    anchors.centerIn: parent
                    name: "xmark.circle.fill"
                    size: 13
                    color: Qt.rgba(1, 1, 1, row.isHovered ? 0.7 : 0.4)
                }
                HoverHandler { id: removeHover }
                TapHandler { onTapped: panelModel.remove(row.modelData) }
                IslandToolTip {
                    objectName: "removeHelp"
                    visible: removeHover.hovered
                    text: Loc.t("clipboard.remove")
                }
            }
        }
    }
}
