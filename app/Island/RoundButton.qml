import QtQuick
import Nimbrel.Platform

// A symbol on a circle that shows while the pointer is over it: the settings and lock
// buttons.
Item {
    id: button

    property string icon
    property real iconSize: 12
    property color iconColor: "white"
    property color fill: "transparent"
    readonly property bool hovered: hover.hovered

    signal clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.fill
    }

    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: button.iconSize
        color: button.iconColor
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: button.clicked()
    }
}
