import QtQuick
import Nimbrel.Pokemon

// The small hint note of the journey panes: wraps over as many lines as it needs, each as
// tall as a line of the interface font whichever font draws the script (a Chinese, Japanese
// or Korean fall-back's lines are taller, and would push the pane's rows out of view).
Text {
    id: note
    color: PokemonIslandStyle.secondary
    font.pixelSize: 9
    wrapMode: Text.Wrap
    lineHeightMode: Text.FixedHeight
    lineHeight: noteMetrics.lineSpacing
    FontMetrics {
        id: noteMetrics
        font: note.font
    }
}
