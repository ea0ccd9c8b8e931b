import QtQuick
import Qt5Compat.GraphicalEffects

// A layer effect of the closed island's content: its shape in black at 45 %, softened a
// little and dropped a point, under the content itself. Made of effects whose shaders come
// ready-made, so drawing it compiles nothing while the program runs.
Item {
    id: shadow

    property var source // the layer's texture

    ColorOverlay {
        id: shape

        anchors.fill: parent
        source: shadow.source
        color: "black"
        visible: false
    }
    FastBlur {
        x: 0
        y: 1
        width: parent.width
        height: parent.height
        source: shape
        radius: 3
        opacity: 0.45
    }
    ShaderEffect {
        readonly property var source: shadow.source

        anchors.fill: parent
    }
}
