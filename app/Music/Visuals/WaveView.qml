import QtQuick
import Nimbrel.Music.Visuals

// A wave of two periods travelling across 30 × 14 pt.
Item {
    id: root

    property bool playing: false
    property var colors: []

    implicitWidth: 30
    implicitHeight: 14

    Visualizer {
        anchors.fill: parent
        kind: Visualizer.Wave
        playing: root.playing
        colors: root.colors
    }
}
