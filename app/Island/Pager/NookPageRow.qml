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

    Repeater {
        model: row.dividers

        delegate: Rectangle {
            required property real modelData

            x: modelData
            width: row.dividerWidth
            height: row.height
            color: Qt.rgba(1, 1, 1, 0.12)
        }
    }
}
