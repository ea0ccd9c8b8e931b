import QtQuick
import Nimbrel.Drawing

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
        pixelRatio: Screen.devicePixelRatio
    }

    MarqueeLabel {
        objectName: "label"
        model: marquee
        // The model steps the scroll (pauses, runs, one device pixel at a time).
        x: marquee.scrollOffset
        anchors.verticalCenter: root.verticalCenter
        width: marquee.textWidth
        height: marquee.textHeight
    }
}
