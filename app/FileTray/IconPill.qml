import QtQuick
import Nimbrel.Platform

// A small square symbol button of a quick-upload row.
Item {
    id: pill

    property string icon
    property color tint: "white"
    property string tooltip

    signal clicked()

    width: 24
    height: 22

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: Qt.rgba(1, 1, 1, hover.hovered ? 0.22 : 0.14)
    }
    Icon {
        anchors.centerIn: parent
        name: pill.icon
        size: 11
        color: pill.tint
    }

    HoverHandler { id: hover }
    TapHandler { onTapped: pill.clicked() }

    IslandToolTip {
        visible: hover.hovered && pill.tooltip !== ""
        text: pill.tooltip
    }
}
