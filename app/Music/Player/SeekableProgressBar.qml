import QtQuick
import Nimbrel.Drawing
import Nimbrel.Music.Player

// The player's progress bar with the elapsed time and the track length under it. It
// refreshes twice a second while the track plays, grows and shows a knob while the pointer
// is over it (only when the player can seek), follows a drag at once and sends one seek
// when the drag ends.
Column {
    id: root

    property var music: null
    property real duration: 0
    property bool canSeek: false
    property bool playing: false
    // The fill's colours, leading to trailing.
    property var colors: ["white"]
    // The lyric-panel look: a plain white fill on a brighter track.
    property bool karaoke: false

    readonly property alias model: seek

    spacing: 3

    SeekBarModel {
        id: seek

        music: root.music
        duration: root.duration
        canSeek: root.canSeek
        playing: root.playing
        barWidth: bar.width
    }

    Timer {
        interval: seek.period
        running: root.visible
        repeat: true
        onTriggered: seek.tick()
    }

    Item {
        id: bar

        objectName: "bar"
        width: root.width
        // The frame keeps its height; the capsules grow about its centre line.
        height: 3

        Item {
            id: capsules

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: seek.active ? 5 : 3
            Behavior on height {
                SpringMotion { curve: IslandSprings.make(0.3, 0.8) }
            }

            Rectangle {
                objectName: "track"
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(1, 1, 1, root.karaoke ? 0.28 : 0.2)
            }

            Item {
                objectName: "fill"
                width: parent.width * seek.fillScale
                height: parent.height
                clip: true

                Rectangle {
                    width: capsules.width
                    height: capsules.height
                    radius: height / 2
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: root.karaoke ? "white" : root.stop(0) }
                        GradientStop { position: 0.5; color: root.karaoke ? "white" : root.stop(1) }
                        GradientStop { position: 1; color: root.karaoke ? "white" : root.stop(2) }
                    }
                }
            }
        }

        Item {
            objectName: "knob"
            x: seek.fraction * bar.width - 4.5
            anchors.verticalCenter: parent.verticalCenter
            width: 9
            height: 9
            opacity: seek.active ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 150 } }

            Rectangle {
                // The knob's soft shadow.
                anchors.centerIn: parent
                width: 11
                height: 11
                radius: 5.5
                color: Qt.rgba(0, 0, 0, 0.4)
            }
            Rectangle {
                anchors.fill: parent
                radius: 4.5
                color: "white"
            }
        }

        MouseArea {
            objectName: "hitArea"
            // Reaches 6 points above and below the bar without changing the layout.
            anchors.fill: parent
            anchors.topMargin: -6
            anchors.bottomMargin: -6
            hoverEnabled: true
            preventStealing: true
            onContainsMouseChanged: seek.hover = containsMouse
            onPressed: (mouse) => seek.dragTo(mouse.x)
            onPositionChanged: (mouse) => {
                if (pressed)
                    seek.dragTo(mouse.x)
            }
            onReleased: (mouse) => seek.endDrag(mouse.x)
            onCanceled: seek.cancelDrag()
        }
    }

    Item {
        width: root.width
        height: elapsed.implicitHeight

        Text {
            id: elapsed

            objectName: "elapsed"
            anchors.left: parent.left
            text: seek.elapsedText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 9
            font.family: "monospace"
        }

        Text {
            objectName: "total"
            anchors.right: parent.right
            text: seek.durationText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 9
            font.family: "monospace"
        }
    }

    // One of three stops spread over the colour list.
    function stop(i) {
        const list = root.colors && root.colors.length > 0 ? root.colors : ["white"]
        return list[Math.round(i * (list.length - 1) / 2)]
    }
}
