import QtQuick

// Stands in for the Pokémon view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "PokemonIslandView"
    property var store: null
    property var navigation: null
}
