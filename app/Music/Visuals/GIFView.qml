import QtQuick
import Nimbrel.Music.Visuals

// The user's animated GIF, fitted into whatever frame the caller gives it (it asks for no
// size of its own). It keeps the last picture that loaded when the path stops loading,
// holds its frame while paused, and scales up with hard pixel edges when `pixelPerfect`.
Item {
    id: root

    property string path
    property bool pixelPerfect: false
    property bool playing: false

    GifSource {
        id: gif

        path: root.path
    }

    AnimatedImage {
        id: image

        objectName: "gifImage"
        anchors.fill: parent
        source: gif.source
        fillMode: Image.PreserveAspectFit
        smooth: !root.pixelPerfect
        mipmap: false
        playing: true
        paused: !root.playing
    }
}
