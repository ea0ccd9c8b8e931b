import QtQuick
import QtQuick.Controls
import Nimbrel.Pokemon

// The terrain menu's list of terrains, made the first time the menu opens: the toolkit's
// menus are loaded only then, not with the nook's Pokémon widget.
Menu {
    id: terrainMenu

    // The terrain menu's model: the items, and the store the choice goes to.
    property PokemonTerrainModel terrain: null

    Repeater {
        model: terrainMenu.terrain ? terrainMenu.terrain.items : []
        delegate: MenuItem {
            required property pokemonTerrainItem modelData
            text: modelData.text
            enabled: modelData.enabled
            onTriggered: terrainMenu.terrain.store.chooseTerrain(modelData.terrain)
        }
    }
}
