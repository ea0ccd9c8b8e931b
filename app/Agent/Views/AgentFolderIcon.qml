import QtQuick

// A folder outline, still.
GlyphBox {
    glyph: "folder"
}
