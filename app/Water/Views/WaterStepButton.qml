import QtQuick
import Nimbrel.Platform

// A round step button of the water cup: a white symbol on a circle (on the tinted one, the
// theme's accent, the ink that reads on it), a faint ring, a deeper fill while hovered, and a
// springy press to 0.84. Disabled, it is dimmed but still reads at 3:1.
Item {
    id: button

    property string symbol
    property bool tinted: false
    property color accent: "white"
    readonly property bool hovered: mouse.containsMouse
    readonly property bool pressed: mouse.pressed

    signal clicked()

    width: 32
    height: 32
    opacity: enabled ? 1 : 0.5

    Item {
        id: face

        anchors.fill: parent
        scale: button.pressed ? 0.84 : 1

        Behavior on scale {
            SpringAnimation { spring: 6; damping: 0.35; epsilon: 0.005 }
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.tinted
                   ? Qt.rgba(button.accent.r, button.accent.g, button.accent.b, button.hovered ? 1 : 0.9)
                   : Qt.rgba(1, 1, 1, button.hovered ? 0.18 : 0.1)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.18)
        }
        Icon {
            anchors.centerIn: parent
            name: button.symbol
            size: 14
            color: button.tinted ? Ink.on(Qt.rgba(button.accent.r, button.accent.g, button.accent.b, 0.9))
                                 : Qt.rgba(1, 1, 1, 0.9)
        }
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
