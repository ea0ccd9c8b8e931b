import QtQuick
import QtQuick.Controls
import QtMultimedia
import Nimbrel.Music.Visuals
import Nimbrel.Platform

// Audio or video of the preview window, playing from the start, with a play and pause
// button under it.
Item {
    id: media

    property url source
    property bool video: true
    property string name
    // Under the software renderer, which draws no VideoOutput, the video is painted instead.
    readonly property bool painted: GraphicsInfo.api === GraphicsInfo.Software

    MediaPlayer {
        id: player

        source: media.source
        videoOutput: !media.video ? null : media.painted ? paintedOutput.videoSink : output
        audioOutput: AudioOutput {}
        Component.onCompleted: play()
    }

    VideoOutput {
        id: output

        anchors.fill: parent
        anchors.bottomMargin: 44
        visible: media.video && !media.painted
    }

    SoftwareVideo {
        id: paintedOutput

        objectName: "paintedVideo"
        anchors.fill: parent
        anchors.bottomMargin: 44
        visible: media.video && media.painted
        fillMode: SoftwareVideo.PreserveAspectFit
    }

    Icon {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -22
        visible: !media.video
        name: "music.note"
        size: 72
        color: Qt.rgba(1, 1, 1, 0.7)
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10

        Button {
            objectName: "playPause"
            icon.name: ""
            text: ""
            width: 32
            height: 28
            onClicked: player.playbackState === MediaPlayer.PlayingState ? player.pause()
                                                                           : player.play()
            contentItem: Icon {
                name: player.playbackState === MediaPlayer.PlayingState ? "pause.fill" : "play.fill"
                size: 14
                color: "white"
            }
        }
    }
}
