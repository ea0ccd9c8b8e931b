import QtQuick
import QtQuick.Controls
import Nimbrel.Localization

// The terrain menu's list of terrains, made the first time the menu opens: the toolkit's
// menus are loaded only then, not with the nook's Pokémon widget.
Menu {
    id: menu

    // The game (PokemonStore).
    property var game: null
    readonly property int revision: game ? game.revision : 0

    Repeater {
        model: menu.game ? (menu.revision, Loc.language, menu.game.terrainItems()) : []
        delegate: MenuItem {
            required property var modelData
            text: modelData.text
            enabled: modelData.enabled
            onTriggered: menu.game.chooseTerrain(modelData.terrain)
        }
    }
}
