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
    // Under the software renderer, which draws no VideoOutput, the video is painted, and
    // kept inside the island outline of this view when `outline` is on (the radii and
    // rings below); a mask on a layer would hide it there.
    property bool outline: false
    property real topRadius: 0
    property real bottomRadius: 0
    property real ringInset: 0
    property real leftRing: 0
    property real rightRing: 0

    readonly property bool painted: GraphicsInfo.api === GraphicsInfo.Software
    // The sink the player feeds.
    readonly property var sink: painted ? paintedOutput.videoSink : output.videoSink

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
        frameSink: root.sink
        onFailed: root.failed()
    }

    MediaPlayer {
        id: player

        source: host.source
        loops: MediaPlayer.Infinite
        videoOutput: root.sink
        // No audio output: the scene is silent, and no sound server is asked for.
        onSourceChanged: root.applyPlaying()
        onErrorOccurred: (error, errorString) => host.playerFailed(source, errorString)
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

    // The fade-in once the first frame has shown, for whichever output draws.
    Item {
        id: fader

        property real level: 0

        states: State {
            name: "shown"
            when: host.state === VideoBackground.Shown
            PropertyChanges { target: fader; level: 1 }
        }
        transitions: Transition {
            to: "shown"
            NumberAnimation { property: "level"; from: 0; to: 1; duration: 350 }
        }
    }

    VideoOutput {
        id: output

        objectName: "video"
        visible: !root.painted
        x: host.layerRect.x
        y: host.layerRect.y
        width: host.layerRect.width
        height: host.layerRect.height
        fillMode: VideoOutput.Stretch
        opacity: fader.level
    }

    // The same layer: covering the view with the band at anchorY kept, or stretched over it.
    SoftwareVideo {
        id: paintedOutput

        objectName: "paintedVideo"
        visible: root.painted
        anchors.fill: parent
        fillMode: root.fill ? SoftwareVideo.PreserveAspectCrop : SoftwareVideo.Stretch
        anchorY: root.anchorY
        opacity: fader.level
        outline: root.outline
        topRadius: root.topRadius
        bottomRadius: root.bottomRadius
        ringInset: root.ringInset
        leftRing: root.leftRing
        rightRing: root.rightRing
    }
}
