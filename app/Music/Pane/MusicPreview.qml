import QtQuick
import Nimbrel.Localization
import Nimbrel.Music.Visuals
import Nimbrel.Platform
import Nimbrel.Music.Pane
import Nimbrel.Settings

// The expanded player as the music settings draw it, with placeholder content: the demo
// cover, sample texts, a fixed progress and the controls. The play button flips only this
// preview's state; nothing here reaches a player.
Row {
    id: preview

    property Settings settings: null
    property bool playing: true

    MusicPaneModel {
        id: look

        settings: preview.settings
    }

    readonly property var effectColors: look.effectColors
    readonly property color firstColor: effectColors.length > 0 ? effectColors[0] : "white"
    readonly property color lastColor: effectColors.length > 0 ? effectColors[effectColors.length - 1]
                                                               : "white"

    spacing: 14

    AlbumArtView {
        anchors.verticalCenter: parent.verticalCenter
        artwork: look.cover
        playing: preview.playing
        style: preview.settings ? preview.settings.artworkStyle : 0 // qmllint disable type
        artSize: 96
        corner: 12
        spin: preview.settings ? preview.settings.vinylSpin : 1
        source: preview.settings ? preview.settings.artworkSource : 0 // qmllint disable type
        trackKey: "preview-demo"
        tappable: false
    }

    Column {
        id: texts

        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(120, preview.width - 96 - 14)
        spacing: 4

        Text {
            text: Loc.t("widgets.music.artist")
            font.pixelSize: 14
            font.bold: true
            color: "white"
        }
        Text {
            text: Loc.t("widgets.music.album")
            font.pixelSize: 11
            color: Qt.rgba(1, 1, 1, 0.6)
        }
        Item {
            width: 1
            height: 2
        }
        Text {
            id: title

            width: texts.width
            text: Loc.t("widgets.music.sampleTitle")
            font.pixelSize: 13
            elide: Text.ElideRight
            maximumLineCount: 1
            color: preview.settings && preview.settings.effectColorText ? preview.firstColor : "white"
        }
        Column {
            visible: preview.settings !== null && preview.settings.showProgressBar
            width: texts.width
            spacing: 3

            Rectangle {
                width: parent.width
                height: 3
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.25)

                Rectangle {
                    width: parent.width * 0.35
                    height: parent.height
                    radius: 1.5
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: preview.firstColor }
                        GradientStop { position: 1; color: preview.lastColor }
                    }
                }
            }
            Item {
                width: parent.width
                height: 12
                Text {
                    text: "1:12"
                    font.family: "monospace"
                    font.pixelSize: 9
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
                Text {
                    anchors.right: parent.right
                    text: "3:45"
                    font.family: "monospace"
                    font.pixelSize: 9
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }
        Row {
            topPadding: 2
            spacing: 16

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "backward.end.fill"
                size: 12
                color: "white"
            }
            Item {
                objectName: "previewPlay"
                width: 30
                height: 30

                Rectangle {
                    anchors.fill: parent
                    radius: 15
                    color: "transparent"
                    border.width: 1.5
                    border.color: Qt.rgba(1, 1, 1, 0.85)
                }
                Icon {
                    anchors.centerIn: parent
                    name: preview.playing ? "pause.fill" : "play.fill"
                    size: 12
                    color: "white"
                }
                TapHandler {
                    onTapped: preview.playing = !preview.playing
                }
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "forward.end.fill"
                size: 12
                color: "white"
            }
        }
    }
}
