import QtQuick

// An open arc turning once every 0.9 s while shown.
GlyphBox {
    id: icon

    glyph: "working"

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: 900
        loops: Animation.Infinite
        running: icon.visible
    }
}
