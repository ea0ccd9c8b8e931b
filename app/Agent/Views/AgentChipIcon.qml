import QtQuick

// The agents' emblem: a chip with twelve pins.
GlyphBox {
    glyph: "chip"
}
