import QtQuick
import Nimbrel.Platform

// One floating coin: grows in from nothing with a fade, and is tapped to collect it.
Item {
    id: coin

    signal tapped()

    width: 22
    height: 22
    scale: 0.00001
    opacity: 0
    Component.onCompleted: { scale = 1; opacity = 1 }

    Behavior on scale { SpringAnimation { spring: 4; damping: 0.5; epsilon: 0.01 } }
    Behavior on opacity { NumberAnimation { duration: 200 } }

    // The glow.
    Rectangle {
        anchors.centerIn: parent
        width: 30
        height: 30
        radius: 15
        color: Qt.rgba(1, 1, 0, 0.25)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.7)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1.0, 0.92, 0.45, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.92, 0.66, 0.1, 1) }
        }
    }
    Icon {
        anchors.centerIn: parent
        name: "dollarsign"
        size: 11
        color: Qt.rgba(0.55, 0.38, 0.0, 1)
    }
    TapHandler {
        onTapped: coin.tapped()
    }
}
