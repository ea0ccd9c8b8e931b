import QtQuick

// A circle whose check draws itself once, in 0.35 s, each time it is shown.
GlyphBox {
    id: icon

    glyph: "done"

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: 350
        easing.type: Easing.OutQuad
        running: icon.visible
    }
}
