import QtQuick

// A dashed circle, still.
GlyphBox {
    glyph: "idle"
}
