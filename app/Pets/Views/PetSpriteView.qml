import QtQuick
import Nimbrel.Platform
import Nimbrel.Pets

// Plays one clip in a square of `size`; a paw stands in while there are no frames.
Item {
    id: root

    property var frames
    property real fps: 6
    property real size: 42
    property bool playing: true
    // The paw's colour and opacity where there is no clip.
    property color pawColor: "white"
    property real pawOpacity: 0.5
    property real pawScale: 0.3
    // A shadow of the pet's shape (0: none), see PetSpriteItem.
    property real shadowOpacity: 0
    property real shadowRadius: 0
    property real shadowOffsetY: 0

    readonly property bool hasFrames: frames !== undefined && frames !== null && frames.frameCount > 0

    implicitWidth: size
    implicitHeight: size

    PetSpriteItem {
        objectName: "petSprite"
        anchors.centerIn: parent
        width: root.size
        height: root.size
        visible: root.hasFrames
        frames: root.hasFrames ? root.frames : undefined
        fps: root.fps
        playing: root.playing
        shadowOpacity: root.shadowOpacity
        shadowRadius: root.shadowRadius
        shadowOffsetY: root.shadowOffsetY
    }

    Icon {
        anchors.centerIn: parent
        visible: !root.hasFrames
        name: "pawprint.fill"
        size: root.size * root.pawScale
        color: root.pawColor
        opacity: root.pawOpacity
    }
}
