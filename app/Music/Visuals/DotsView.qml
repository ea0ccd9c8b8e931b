import QtQuick
import Nimbrel.Music.Visuals

// A row of `count` bouncing dots, `count` × 8 pt wide and 16 pt high.
Item {
    id: root

    property bool playing: false
    property var colors: []
    property int count: 3

    implicitWidth: Math.max(0, count) * 8
    implicitHeight: 16

    Visualizer {
        anchors.fill: parent
        kind: Visualizer.Dots
        playing: root.playing
        colors: root.colors
        count: root.count
    }
}
