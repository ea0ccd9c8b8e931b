import QtQuick
import QtMultimedia
import Nimbrel.Music.Visuals

// A muted scene video looping without end behind other content. It fills the view and
// keeps the band at `anchorY` (0 the top, 1 the bottom) in view, and fades in once its
// first frame reaches the output; until then, and when there is nothing to play, it is
// transparent. VideoBackground decides when the file loads and when it loads again.
// A new file is loaded only when the file's path (or the resource name) changes.
Item {
    id: root

    property string resource
    property url fileUrl
    property real anchorY: 0.5
    property bool playing: true
    property bool fill: true

    // The file could not be played.
    signal failed()

    clip: true

    VideoBackground {
        id: host

        resource: root.resource
        fileUrl: root.fileUrl
        anchorY: root.anchorY
        playing: root.playing
        fill: root.fill
        viewSize: Qt.size(root.width, root.height)
        view: root
        frameSink: output.videoSink
        onFailed: root.failed()
    }

    MediaPlayer {
        id: player

        source: host.source
        loops: MediaPlayer.Infinite
        videoOutput: output
        // No audio output: the scene is silent, and no sound server is asked for.
        onSourceChanged: root.applyPlaying()
        onErrorOccurred: host.playerFailed(source)
        // Loaded means prerolled: the first frame is on its way to the output.
        onMediaStatusChanged: {
            if (mediaStatus === MediaPlayer.LoadedMedia || mediaStatus === MediaPlayer.BufferedMedia
                    || mediaStatus === MediaPlayer.BufferingMedia)
                host.firstFrameShown(source)
        }
    }

    function applyPlaying() {
        if (host.state === VideoBackground.Empty)
            player.stop()
        else if (root.playing)
            player.play()
        else
            player.pause()
    }
    onPlayingChanged: applyPlaying()
    Component.onCompleted: applyPlaying()

    VideoOutput {
        id: output

        objectName: "video"
        x: host.layerRect.x
        y: host.layerRect.y
        width: host.layerRect.width
        height: host.layerRect.height
        fillMode: VideoOutput.Stretch
        opacity: 0

        states: State {
            name: "shown"
            when: host.state === VideoBackground.Shown
            PropertyChanges { target: output; opacity: 1 }
        }
        transitions: Transition {
            to: "shown"
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 350 }
        }
    }
}
