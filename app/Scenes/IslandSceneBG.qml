import QtQuick
import Nimbrel.Music.Visuals
import Nimbrel.Scenes

// The video background: the selected scene playing when it is on disk, else its poster,
// else a dark gradient, always under a black veil. It neither frames nor clips itself,
// unless `outline` is on: then every layer is painted inside the island outline of this
// item (the radii and rings below), for the software renderer, where a layer mask hides
// everything.
Item {
    id: root

    property var store: null
    property bool playing: true
    property bool outline: false
    property real topRadius: 0
    property real bottomRadius: 0
    property real ringInset: 0
    property real leftRing: 0
    property real rightRing: 0

    readonly property bool showsGradient: store === null || (!store.showsVideo && !store.showsPoster)
    readonly property color veilColor: Qt.rgba(0, 0, 0, 0.28)

    // A scene that comes with the program plays as soon as a playing background shows it
    // (still pictures, like the chooser's swatches, keep to its poster).
    function prepareScene() {
        if (playing && store !== null && store.selected !== "")
            store.prepareBundled(store.selected)
    }
    Component.onCompleted: prepareScene()
    onStoreChanged: prepareScene()
    onPlayingChanged: prepareScene()
    Connections {
        target: root.store
        function onSelectedChanged() { root.prepareScene() }
    }

    component Outlined: SceneShade {
        anchors.fill: parent
        outline: true
        topRadius: root.topRadius
        bottomRadius: root.bottomRadius
        ringInset: root.ringInset
        leftRing: root.leftRing
        rightRing: root.rightRing
    }

    Rectangle {
        anchors.fill: parent
        visible: root.showsGradient && !root.outline
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.12, 0.12, 0.12, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.03, 0.03, 0.03, 1) }
        }
    }

    Outlined {
        objectName: "gradient"
        visible: root.showsGradient && root.outline
        topColor: Qt.rgba(0.12, 0.12, 0.12, 1)
        bottomColor: Qt.rgba(0.03, 0.03, 0.03, 1)
    }

    ScenePoster {
        objectName: "poster"
        anchors.fill: parent
        // Also under a video that has not shown its first frame yet.
        visible: root.store !== null && root.store.selected !== ""
        slug: root.store !== null ? root.store.selected : ""
        outline: root.outline
        topRadius: root.topRadius
        bottomRadius: root.bottomRadius
        ringInset: root.ringInset
        leftRing: root.leftRing
        rightRing: root.rightRing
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
            outline: root.outline
            topRadius: root.topRadius
            bottomRadius: root.bottomRadius
            ringInset: root.ringInset
            leftRing: root.leftRing
            rightRing: root.rightRing
            onFailed: root.store.playbackFailed(root.store.selected)
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.outline
        color: root.veilColor
    }

    Outlined {
        objectName: "veil"
        visible: root.outline
        topColor: root.veilColor
        bottomColor: root.veilColor
    }
}
