import QtQuick
import Nimbrel.Music.Visuals

// A pulsing disc inside a faint ring, 18 × 18 pt.
Item {
    id: root

    property bool playing: false
    property var colors: []

    implicitWidth: 18
    implicitHeight: 18

    Visualizer {
        anchors.fill: parent
        kind: Visualizer.Circle
        playing: root.playing
        colors: root.colors
    }
}
