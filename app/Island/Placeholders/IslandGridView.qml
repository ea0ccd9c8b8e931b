import QtQuick

// Stands in for the grid view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "IslandGridView"
    property var settings
    property var music
    property var weather
    signal openPokemon(bool journey)
}
