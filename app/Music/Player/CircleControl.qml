import QtQuick
import Nimbrel.Platform

// A plain round control of the player: a white symbol in a 26 × 26 circle.
Item {
    id: control

    property string icon
    property real iconSize: 13

    signal clicked()

    implicitWidth: 26
    implicitHeight: 26

    Icon {
        anchors.centerIn: parent
        name: control.icon
        size: control.iconSize
        color: "white"
    }

    containmentMask: QtObject {
        function contains(point: point): bool {
            const dx = point.x - control.width / 2
            const dy = point.y - control.height / 2
            return dx * dx + dy * dy <= control.width * control.width / 4
        }
    }

    TapHandler {
        onTapped: control.clicked()
    }
}
