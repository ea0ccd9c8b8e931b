import QtQuick
import Nimbrel.Island.Looks
import Nimbrel.Settings

// The thin progress line of the playing track under the compact music row: a faint track
// and over it a fill of the effect colours as long as the part played. Redrawn at the
// period CompactLook gives for the play state, and whenever the track changes.
Item {
    id: root

    property Settings settings: null
    // The music controller (title, isPlaying, duration, artworkColor, liveElapsedNow()).
    property var music: null

    implicitHeight: box.height + box.anchors.bottomMargin

    CompactLook {
        id: look

        settings: root.settings
        artworkColor: root.music ? root.music.artworkColor : "black"
        playing: root.music ? root.music.isPlaying : false
        duration: root.music ? root.music.duration : 0
    }

    property int tick: 0
    readonly property real fraction: {
        root.tick;
        return root.music ? look.progressAt(root.music.liveElapsedNow(), root.music.duration) : 0;
    }
    readonly property color firstColor: look.effectColors.length > 0 ? look.effectColors[0]
                                                                      : "white"
    readonly property color lastColor: look.effectColors.length > 0
                                       ? look.effectColors[look.effectColors.length - 1]
                                       : "white"

    Timer {
        objectName: "progressTick"
        interval: look.progressPeriodMs
        running: root.visible && root.music !== null
        repeat: true
        onTriggered: root.tick++
    }

    Item {
        id: box

        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
            leftMargin: 16
            rightMargin: 16
            bottomMargin: 3
        }
        height: 2.5

        Rectangle {
            objectName: "track"
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.18)
        }

        Rectangle {
            objectName: "fill"
            width: Math.max(0, box.width * root.fraction)
            height: parent.height
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: root.firstColor }
                GradientStop { position: 1; color: root.lastColor }
            }
        }
    }
}
