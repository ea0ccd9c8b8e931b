import QtQuick

// Stands in for the Pokémon view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "PokemonCapturePeekView"
    property var store: null
    property int speciesID: -1
    property bool shiny: false
    property bool preview: false
}
