import QtQuick
import Nimbrel.Drawing
import Nimbrel.Music.Player

// The player's title line while lyrics are on: the line being sung, or the scrolling
// title when there is none. A new line rises in from below while the old one rises out;
// the switch to and from the title fades.
Item {
    id: root

    property var music: null
    property bool playing: false
    property string title
    property font font
    // Colours of the scrolling title (empty: plain white).
    property var colors: []
    property bool twoLines: false

    readonly property alias model: lyric
    readonly property real fontSize: font.pixelSize > 0 ? font.pixelSize : font.pointSize

    implicitHeight: (fontSize + 3) * (twoLines ? 2 : 1)
    clip: true

    LyricLineModel {
        id: lyric

        music: root.music
        playing: root.playing
        onLineChanged: root.showLine()
        onHasLineChanged: root.showLine()
    }

    Timer {
        interval: lyric.period
        running: root.visible
        repeat: true
        onTriggered: lyric.tick()
    }

    MarqueeText {
        objectName: "title"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        font: root.font
        colors: root.colors
        opacity: lyric.hasLine ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
    }

    // Two slots take turns: the incoming line and the one leaving.
    property int front: 0

    LineSlot { id: slotA }
    LineSlot { id: slotB }

    function showLine() {
        const current = front === 0 ? slotA : slotB
        const next = front === 0 ? slotB : slotA
        if (!lyric.hasLine) {
            current.exit()
            return
        }
        if (current.shown && current.shownText === lyric.line)
            return
        current.exit()
        next.shownText = lyric.line
        next.enter()
        front = 1 - front
    }

    Component.onCompleted: {
        if (lyric.hasLine) {
            slotA.shownText = lyric.line
            slotA.place()
        }
    }

    component LineSlot: Text {
        id: slot

        property string shownText
        property bool shown: false

        objectName: shown ? "line" : "leavingLine"
        width: root.width
        height: root.height
        text: shownText
        visible: opacity > 0
        opacity: 0
        color: "white"
        font.family: root.font.family
        font.pixelSize: root.fontSize
        font.weight: Font.Medium
        wrapMode: root.twoLines ? Text.WordWrap : Text.NoWrap
        maximumLineCount: root.twoLines ? 2 : 1
        fontSizeMode: Text.Fit
        minimumPixelSize: Math.max(1, Math.floor(root.fontSize * 0.72))
        elide: Text.ElideRight
        verticalAlignment: Text.AlignBottom
        horizontalAlignment: Text.AlignLeft

        // In place at once (the first line when the view appears).
        function place() {
            leaving.stop(); coming.stop()
            shown = true; y = 0; opacity = 1
        }
        // Rises in from below while fading in.
        function enter() {
            leaving.stop()
            shown = true; y = root.height; opacity = 0
            coming.restart()
        }
        // Rises out through the top while fading out.
        function exit() {
            if (!shown)
                return
            coming.stop()
            shown = false
            leaving.restart()
        }

        ParallelAnimation {
            id: coming
            NumberAnimation { target: slot; property: "y"; to: 0; duration: 280; easing.type: Easing.OutCubic }
            NumberAnimation { target: slot; property: "opacity"; to: 1; duration: 280; easing.type: Easing.OutCubic }
        }
        ParallelAnimation {
            id: leaving
            NumberAnimation { target: slot; property: "y"; to: -root.height; duration: 280; easing.type: Easing.OutCubic }
            NumberAnimation { target: slot; property: "opacity"; to: 0; duration: 280; easing.type: Easing.OutCubic }
        }
    }
}
