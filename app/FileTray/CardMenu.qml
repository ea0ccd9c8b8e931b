import QtQuick
import QtQuick.Controls
import Nimbrel.Localization

// A card's context menu, drawn inside the island (a menu reaching past it would be cut off
// by the island's window): its entries come from the card's mouse layer, built anew at each
// opening.
Popup {
    id: menu

    property var card: null
    // The item the menu must stay inside.
    property Item bounds: null
    property var entries: []

    padding: 5
    modal: false
    dim: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.max(150, list.implicitWidth + 2 * padding)

    // Opens at `position` of `from`, moved inside the bounds where it would leave them.
    function openAt(from, position) {
        entries = card.menuEntries()
        parent = bounds !== null ? bounds : from
        const p = from.mapToItem(parent, position.x, position.y)
        const h = list.implicitHeight + 2 * padding
        x = Math.max(4, Math.min(p.x, parent.width - width - 4))
        y = Math.max(4, Math.min(p.y, parent.height - h - 4))
        open()
    }

    background: Rectangle {
        color: Qt.rgba(0.16, 0.16, 0.17, 0.98)
        radius: 8
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    contentItem: Column {
        id: list

        Repeater {
            model: menu.entries

            delegate: Item {
                id: entry

                required property var modelData

                width: list.width
                implicitWidth: label.implicitWidth + 20
                height: modelData.separator ? 9 : 22

                Rectangle {
                    visible: entry.modelData.separator
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.12)
                }

                Rectangle {
                    visible: !entry.modelData.separator
                    anchors.fill: parent
                    radius: 5
                    color: entryHover.hovered && entry.modelData.enabled ? "#0a84ff"
                                                                          : "transparent"
                }

                Text {
                    id: label

                    visible: !entry.modelData.separator
                    anchors.verticalCenter: parent.verticalCenter
                    x: 10
                    text: entry.modelData.separator ? "" : entry.modelData.text
                    color: entry.modelData.enabled ? "white" : Qt.rgba(1, 1, 1, 0.4)
                    font.pixelSize: 12
                }

                HoverHandler { id: entryHover }
                TapHandler {
                    enabled: !entry.modelData.separator && entry.modelData.enabled
                    onTapped: {
                        const action = entry.modelData.action
                        menu.close()
                        menu.card.trigger(action)
                    }
                }
            }
        }
    }
}
