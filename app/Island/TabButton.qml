import QtQuick
import Nimbrel.Platform

// One button of the tab header: its title, or its symbol in icon mode, on a capsule while
// its pane is open.
Item {
    id: button

    property string title
    property string icon
    property bool iconable: false
    property string tooltip
    property bool selected: false

    signal clicked()

    implicitWidth: label.implicitWidth + (iconable ? 16 : 22)
    implicitHeight: label.implicitHeight + 8

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.selected ? Qt.rgba(1, 1, 1, 0.16) : "transparent"
    }

    Item {
        id: label

        anchors.centerIn: parent
        implicitWidth: button.iconable ? Math.max(16, glyph.implicitWidth) : text.implicitWidth
        implicitHeight: button.iconable ? glyph.implicitHeight : text.implicitHeight
        width: implicitWidth
        height: implicitHeight

        Icon {
            id: glyph

            anchors.centerIn: parent
            visible: button.iconable
            name: button.icon
            size: 13
            color: button.selected ? "white" : Qt.rgba(1, 1, 1, 0.45)
        }

        Text {
            id: text

            anchors.centerIn: parent
            visible: !button.iconable
            text: button.title
            color: button.selected ? "white" : Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    TapHandler {
        onTapped: button.clicked()
    }

    HoverHandler {
        id: hover
    }

    IslandToolTip {
        visible: button.tooltip.length > 0 && hover.hovered
        text: button.tooltip
    }
}
