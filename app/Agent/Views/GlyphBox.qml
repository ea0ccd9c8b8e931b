import QtQuick
import Nimbrel.Agent

// One agent glyph in a `size` × `size` box. The painted item is larger than the box so
// that strokes reaching past the glyph's frame are not cut.
Item {
    id: box

    property real size: 12
    property color color: "white"
    property alias glyph: painted.glyph
    property alias phase: painted.phase

    implicitWidth: size
    implicitHeight: size

    AgentGlyph {
        id: painted

        anchors.centerIn: parent
        width: Math.ceil(box.size * 1.4) + 4
        height: width
        size: box.size
        color: box.color
    }
}
