import QtQuick
import Nimbrel.Pokemon

// The small hint note of the journey panes: wraps over as many lines as it needs.
Text {
    color: PokemonIslandStyle.secondary
    font.pixelSize: 9
    wrapMode: Text.Wrap
}
