import QtQuick
import Nimbrel.Pokemon

// The island's Pokémon tab: the Pokédex over the game store and the process's Pokédex
// navigation.
Item {
    id: view

    property PokemonStore store: null
    property PokemonDexNavigation navigation: null

    PokemonDexView {
        objectName: "pokedex"
        anchors.fill: parent
        anchors.margins: 12
        store: view.store
        navigation: view.navigation
    }
}
