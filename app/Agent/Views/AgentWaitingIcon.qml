import QtQuick

// A speech bubble whose bar fades to 18 % and back, 1.1 s a cycle, while shown.
GlyphBox {
    id: icon

    glyph: "waiting"

    SequentialAnimation on phase {
        loops: Animation.Infinite
        running: icon.visible

        NumberAnimation {
            from: 0
            to: 1
            duration: 550
            easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            from: 1
            to: 0
            duration: 550
            easing.type: Easing.InOutQuad
        }
    }
}
