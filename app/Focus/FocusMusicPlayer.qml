import QtQuick
import Nimbrel.Platform
import Nimbrel.Music.Visuals
import Nimbrel.Settings

// The room's music capsule at the bottom: the spinning cover, the track and its artist (or
// album), and the player's transport. Present only while a titled track is known.
Rectangle {
    id: player

    property var music: null
    property Settings settings: null

    readonly property bool hasTrack: music !== null && music.title.length > 0

    width: row.implicitWidth + 28
    height: row.implicitHeight + 20
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.42)
    border.color: Qt.rgba(1, 1, 1, 0.12)
    border.width: 1
    visible: hasTrack

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 14

        AlbumArtView {
            anchors.verticalCenter: parent.verticalCenter
            artwork: player.music ? player.music.artworkImage : null
            playing: player.music ? player.music.isPlaying : false
            style: 0 // vinyl
            artSize: 64
            corner: 10
            spin: player.settings ? player.settings.vinylSpin : 1
            trackTitle: player.music ? player.music.title : ""
            source: player.settings ? player.settings.artworkSource : 0 // qmllint disable type
            trackKey: player.music ? player.music.trackKey : ""
            tappable: player.music ? player.music.isBrowser : false
            onTapped: player.music.openNowPlayingTab()
        }
        Column {
            width: 160
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "trackTitle"
                width: parent.width
                text: player.music ? player.music.title : ""
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Text {
                objectName: "trackArtist"
                width: parent.width
                text: !player.music ? "" : player.music.artist.length > 0 ? player.music.artist
                                                                           : player.music.album
                color: Qt.rgba(1, 1, 1, 0.65)
                font.pixelSize: 11
                elide: Text.ElideRight
            }
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14

            RoomButton {
                objectName: "previousTrack"
                anchors.verticalCenter: parent.verticalCenter
                visible: player.music !== null && player.music.supportsSkip
                size: 30
                symbol: "backward.fill"
                symbolSize: 13
                symbolColor: Qt.rgba(1, 1, 1, 0.9)
                onClicked: player.music.previousTrack()
            }
            RoomButton {
                objectName: "playPauseTrack"
                anchors.verticalCenter: parent.verticalCenter
                size: 42
                fill: "white"
                symbol: player.music && player.music.isPlaying ? "pause.fill" : "play.fill"
                symbolSize: 15
                symbolColor: "black"
                onClicked: player.music.playPause()
            }
            RoomButton {
                objectName: "nextTrack"
                anchors.verticalCenter: parent.verticalCenter
                visible: player.music !== null && player.music.supportsSkip
                size: 30
                symbol: "forward.fill"
                symbolSize: 13
                symbolColor: Qt.rgba(1, 1, 1, 0.9)
                onClicked: player.music.nextTrack()
            }
        }
    }
}
