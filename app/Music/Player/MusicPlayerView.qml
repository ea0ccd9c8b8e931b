import QtQuick
import QtQuick.Controls
import Nimbrel.Drawing
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Music.Player
import Nimbrel.Music.Visuals
import Nimbrel.Weather
import Nimbrel.Settings

// The full music player: the artwork, the artist and album lines, the scrolling title (or
// the line being sung), an optional lyric panel in place of the artwork and the names, the
// seek bar with its times, and the round controls. It draws the current record of `music`,
// empty or not, and keeps nothing of its own.
Item {
    id: player

    property var music: null
    property Settings settings: null
    property bool compact: false
    // The artwork's edge in points; null leaves the default (88 compact, else 126).
    property var artSize: null
    property bool tight: false
    property real titleFontSize: 14

    readonly property alias model: m

    implicitWidth: 360
    implicitHeight: Math.max(m.artEdge, column.implicitHeight)

    MusicPlayerModel {
        id: m

        music: player.music
        settings: player.settings
        compact: player.compact
        artSize: typeof player.artSize === "number" ? player.artSize : 0
        tight: player.tight
        width: player.width
    }

    // ---- the artwork, while the lyric panel is off ----
    Item {
        id: art

        objectName: "artwork"
        anchors.verticalCenter: parent.verticalCenter
        width: m.artEdge
        height: m.artEdge
        opacity: m.panelShown ? 0 : 1
        scale: m.panelShown ? 0.8 : 1
        visible: opacity > 0
        // Rain and snow of the island's background settle on the artwork.
        RainCollide.enabled: true
        Behavior on opacity { SpringMotion { curve: IslandSprings.liquid } }
        Behavior on scale { SpringMotion { curve: IslandSprings.liquid } }

        AlbumArtView {
            anchors.fill: parent
            artwork: m.artwork
            playing: m.isPlaying
            style: m.artworkStyle
            artSize: m.artEdge
            corner: m.artCorner
            spin: m.vinylSpin
            trackTitle: m.title
            source: m.artworkSource
            trackKey: m.trackKey
            tappable: m.isBrowser
            onTapped: m.openNowPlayingTab()
        }
    }

    // ---- names or lyric panel, seek bar, controls ----
    Column {
        id: column

        objectName: "textColumn"
        // Springs only between the artwork's place and the panel's: a change of the
        // artwork's size (the player laid out in its tile) moves the column at once, so
        // no frame has the artwork over the names.
        property real besideArt: m.panelShown ? 0 : 1
        x: besideArt * (m.artEdge + m.rowSpacing)
        width: player.width - x
        anchors.verticalCenter: parent.verticalCenter
        // The player's height, more only while the rows need more. It follows the player
        // both ways: it is worked out from what the rows need, never from what they were
        // last given, so a player that shrinks (the welcome's panel giving way to the nook)
        // lays out anew.
        height: Math.max(top.implicitHeight + spacing + bottom.height, player.height)
        spacing: m.stackSpacing
        Behavior on besideArt { SpringMotion { curve: IslandSprings.liquid } }

        Item {
            id: top

            width: column.width
            // The names take their own height; the spacer in them and the panel take the
            // rest of what the player is given.
            implicitHeight: m.panelShown ? panel.minimumHeight : names.implicitHeight
            height: column.height - bottom.height - column.spacing

            Item {
                id: panel

                objectName: "lyricsPanel"
                readonly property real minimumHeight: 40
                width: parent.width
                height: parent.height - 5
                opacity: m.panelShown ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { SpringMotion { curve: IslandSprings.liquid } }

                Loader {
                    anchors.fill: parent
                    active: panel.visible
                    sourceComponent: LyricsPanelView {
                        music: player.music
                        playing: m.isPlaying
                        compact: player.compact
                    }
                }
            }

            Item {
                id: names

                objectName: "names"
                width: parent.width
                height: parent.height
                // The artist and album at the top, the title line at the bottom, a flexible
                // space between them.
                implicitHeight: artist.height + album.height + m.spacerMin + title.height
                                + m.titleGap
                opacity: m.panelShown ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { SpringMotion { curve: IslandSprings.liquid } }

                Text {
                    id: artist

                    objectName: "artist"
                    width: parent.width
                    text: m.artistLine
                    color: "white"
                    font.pixelSize: 15
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: album

                    objectName: "album"
                    anchors.top: artist.bottom
                    width: parent.width
                    text: m.albumLine
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 11
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Loader {
                    id: title

                    objectName: "titleLine"
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: m.titleGap
                    width: parent.width
                    sourceComponent: m.lyricTitle ? lyricTitle : marqueeTitle
                }
            }
        }

        Item {
            id: bottom

            width: column.width
            height: bottomColumn.implicitHeight

            Column {
                id: bottomColumn

                width: parent.width
                spacing: m.stackSpacing

                SeekableProgressBar {
                    objectName: "seekBar"
                    visible: m.seekBarShown
                    width: parent.width
                    music: player.music
                    duration: m.duration
                    canSeek: m.canSeek
                    playing: m.isPlaying
                    colors: m.fillColors
                    karaoke: m.panelShown
                }

                Item {
                    width: parent.width
                    height: controls.height * controls.scale + m.controlsGap

                    // Narrowed, then scaled as a whole, to stay inside the column.
                    Row {
                        id: controls

                        objectName: "controls"
                        y: m.controlsGap
                        x: m.panelShown ? (parent.width - width * scale) / 2 : 0
                        spacing: m.controlSpacing
                        scale: m.controlScale
                        transformOrigin: Item.TopLeft
                        Behavior on x { SpringMotion { curve: IslandSprings.liquid } }

                        CircleControl {
                            objectName: "previous"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: m.supportsSkip
                            icon: "backward.end.fill"
                            onClicked: m.previousTrack()
                        }
                        PlayCircle {
                            objectName: "playPause"
                            anchors.verticalCenter: parent.verticalCenter
                            playing: m.isPlaying
                            warning: m.axStale
                            onClicked: m.playPause()
                            onFixRequested: m.fixAXPermission()
                        }
                        CircleControl {
                            objectName: "next"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: m.supportsSkip
                            icon: "forward.end.fill"
                            onClicked: m.nextTrack()
                        }
                        CircleControl {
                            id: lyricButton

                            objectName: "lyricButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: m.lyricButtonShown
                            enabled: m.lyricButtonEnabled
                            opacity: m.lyricButtonOpacity
                            icon: "music.mic"
                            onClicked: m.toggleLyricsPanel()

                            HoverHandler { id: lyricHover }
                            IslandToolTip {
                                visible: lyricHover.hovered
                                text: Loc.t(m.lyricButtonHelpKey)
                            }
                        }
                        CloseButton {
                            objectName: "close"
                            anchors.verticalCenter: parent.verticalCenter
                            onClicked: m.closeNowPlaying()
                        }
                    }
                }
            }
        }
    }

    Component {
        id: lyricTitle
        LyricTitleLine {
            music: player.music
            playing: m.isPlaying
            title: m.title
            font.pixelSize: player.titleFontSize
            colors: m.titleColors
            twoLines: m.titleTwoLines
        }
    }
    Component {
        id: marqueeTitle
        MarqueeText {
            text: m.title
            font.pixelSize: player.titleFontSize
            colors: m.titleColors
        }
    }
}
