import QtQuick
import Nimbrel.Island

// One line of text that scrolls back and forth when it is wider than its width: a pause,
// a linear run to the end, a pause, a run back, for ever. A new text starts again from
// its beginning. The caller gives the width; the height follows the font (its size + 3).
// Give the font in pixelSize.
Item {
    id: root

    property string text
    property font font
    // The text fill: none or empty → `color`, one colour → that colour, more → a gradient
    // through them from leading to trailing.
    property var colors
    property color color: "white"

    readonly property alias model: marquee
    // Where the scroll has got to; the label follows it only while scrolling.
    property real scrollOffset: 0

    implicitHeight: marquee.lineHeight
    clip: true

    MarqueeModel {
        id: marquee
        text: root.text
        font: root.font
        colors: root.colors
        defaultColor: root.color
        availableWidth: root.width
        shown: root.visible
    }

    MarqueeLabel {
        objectName: "label"
        model: marquee
        x: marquee.scrolling ? root.scrollOffset : 0
        anchors.verticalCenter: root.verticalCenter
        width: marquee.textWidth
        height: marquee.textHeight
    }

    SequentialAnimation {
        objectName: "scroll"
        running: marquee.scrolling
        loops: Animation.Infinite

        PauseAnimation {
            duration: marquee.startDelayMs
        }
        NumberAnimation {
            objectName: "forward"
            target: root
            property: "scrollOffset"
            from: 0
            to: marquee.scrollDistance
            duration: marquee.runDurationMs
            easing.type: Easing.Linear
        }
        PauseAnimation {
            duration: marquee.startDelayMs
        }
        NumberAnimation {
            objectName: "back"
            target: root
            property: "scrollOffset"
            from: marquee.scrollDistance
            to: 0
            duration: marquee.runDurationMs
            easing.type: Easing.Linear
        }
    }
}
