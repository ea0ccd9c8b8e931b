import QtQuick
import Nimbrel.Platform

// A plain symbol button of the tray's header, with its tooltip.
Item {
    id: button

    property string icon
    property string tooltip
    property real size: 12

    signal clicked()

    implicitWidth: size + 6
    implicitHeight: size + 6

    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: button.size
        color: "white"
        opacity: hover.hovered ? 1 : 0.85
    }

    HoverHandler { id: hover }
    TapHandler { onTapped: button.clicked() }

    IslandToolTip {
        visible: hover.hovered && button.tooltip !== ""
        text: button.tooltip
    }
}
