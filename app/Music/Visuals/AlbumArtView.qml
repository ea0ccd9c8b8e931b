import QtQuick
import Nimbrel.Localization
import Nimbrel.Music.Visuals
import Nimbrel.Platform

// The current track's artwork in the user's style: a spinning vinyl disc, a rounded
// thumbnail, a circle or a square, `artSize` square. Without artwork the gallery disc for
// `trackKey` stands in, or the drawn placeholder. When `tappable`, hovering shows an
// "open" overlay and a tap emits tapped().
Item {
    id: root

    property var artwork: null
    property bool playing: false
    // An ArtworkStyle value.
    property int style: ArtworkChooser.defaultStyle
    property real artSize: 24
    property real corner: 5.6
    property real spin: 1
    property string trackTitle
    // An ArtworkSource value.
    property int source: ArtworkChooser.defaultSource
    property string trackKey
    property bool tappable: false

    signal tapped()

    readonly property var pickedArtwork: ArtworkChooser.choose(artwork, source, trackKey)
    readonly property var styleLook: ArtworkChooser.look(style, artSize, corner)
    readonly property bool hovered: area.containsMouse

    implicitWidth: artSize
    implicitHeight: artSize

    ArtworkPicture {
        id: picture

        objectName: "picture"
        anchors.centerIn: parent
        width: root.artSize
        height: root.artSize
        look: root.styleLook.vinyl ? "vinyl" : "thumbnail"
        image: root.pickedArtwork.image
        title: root.trackTitle
        curved: root.styleLook.curved
        corner: root.styleLook.corner
        fullArt: root.pickedArtwork.galleryInUse
        playing: root.playing
        spin: root.spin
    }

    Rectangle {
        objectName: "overlay"
        anchors.fill: picture
        visible: root.tappable && root.hovered
        radius: root.styleLook.vinyl ? width / 2 : Math.min(root.styleLook.corner, width / 2)
        color: Qt.rgba(0, 0, 0, 0.4)

        Icon {
            anchors.centerIn: parent
            name: "arrow.up.forward"
            size: root.styleLook.vinyl ? 18 : root.artSize * 0.3
            color: "white"
        }
    }

    MouseArea {
        id: area

        anchors.fill: picture
        enabled: root.tappable
        hoverEnabled: root.tappable
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tapped()

        IslandToolTip {
            visible: root.tappable && area.containsMouse
            text: Loc.t("mediaui.openPlayingTab")
        }
    }
}
