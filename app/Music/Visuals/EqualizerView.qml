import QtQuick
import Nimbrel.Music.Visuals

// Four bouncing bars in a frame `count` slots of 5 pt wide and `maxH` high. However wide
// or high the frame, the bars are the same four, from the left, 3 to 13 pt around the
// middle line.
Item {
    id: root

    property bool playing: false
    property var colors: []
    property int count: 4
    property real maxH: 13

    implicitWidth: Math.max(0, count) * 5
    implicitHeight: maxH

    Visualizer {
        anchors.fill: parent
        kind: Visualizer.Bars
        playing: root.playing
        colors: root.colors
    }
}
