import QtQuick
import Nimbrel.Agent

// The agent list's thin scroll bar, laid over the list's top trailing corner: a thumb drawn
// only while the list overflows its viewport.
Item {
    id: bar

    // The list's top edge in its viewport (0 at the top, negative once scrolled), its height
    // and the viewport's height.
    property real contentTop: 0
    property real contentHeight: 0
    property real viewportHeight: 0

    readonly property var thumb: AgentStyle.scrollThumb(contentTop, contentHeight, viewportHeight)

    implicitWidth: 4
    implicitHeight: viewportHeight

    Rectangle {
        objectName: "thumb"
        visible: bar.thumb.visible
        x: 0
        y: bar.thumb.y
        width: 3
        height: bar.thumb.height
        radius: 1.5
        color: Qt.rgba(1, 1, 1, 0.35)
    }
}
