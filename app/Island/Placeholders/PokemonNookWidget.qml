import QtQuick

// Stands in for the Pokémon view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "PokemonNookWidget"
    property var store: null
    property bool compact: false
    property bool interactive: true
    signal open(bool journey)
}
