import QtQuick
import Nimbrel.Island.Pager

// One page of the nook: its widgets side by side, equally wide, a faint divider between
// each two. The widgets come from `widgetDelegate`, which gets {widget, compact} as its
// modelData.
Item {
    id: root

    property var widgets: []
    property Component widgetDelegate

    NookRowLayout {
        id: row

        anchors.fill: parent
        spacing: 12
        dividerWidth: 1

        Repeater {
            model: row.entries(root.widgets)
            delegate: root.widgetDelegate
        }
    }

    // By count, so that dividers moving with the row's width (every frame while the island
    // springs open) move the same items rather than make new ones.
    Repeater {
        model: row.dividers.length

        delegate: Rectangle {
            required property int index

            objectName: "divider"
            x: row.dividers[index] ?? 0
            width: row.dividerWidth
            height: row.height
            color: Qt.rgba(1, 1, 1, 0.12)
        }
    }
}
