import QtQuick
import Nimbrel.Music.Visuals
import Nimbrel.Scenes

// The video background: the selected scene playing when it is on disk, else its poster,
// else a dark gradient, always under a black veil. It neither frames nor clips itself.
Item {
    id: root

    property var store: null
    property bool playing: true

    Rectangle {
        anchors.fill: parent
        visible: root.store === null || (!root.store.showsVideo && !root.store.showsPoster)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.12, 0.12, 0.12, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.03, 0.03, 0.03, 1) }
        }
    }

    ScenePoster {
        objectName: "poster"
        anchors.fill: parent
        // Also under a video that has not shown its first frame yet.
        visible: root.store !== null && root.store.selected !== ""
        slug: root.store !== null ? root.store.selected : ""
    }

    Loader {
        objectName: "video"
        anchors.fill: parent
        active: root.store !== null && root.store.showsVideo
        sourceComponent: VideoBGView {
            fileUrl: root.store.selectedUrl
            anchorY: root.store.selectedAnchorY
            playing: root.playing
            fill: true
            onFailed: root.store.playbackFailed(root.store.selected)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.28)
    }
}
