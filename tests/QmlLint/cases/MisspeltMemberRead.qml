import QtQuick
import Nimbrel.Pokemon

// A misspelt member read from an item of ours by its id.
Item {
    PokemonSprite {
        id: sprite
    }
    Text {
        visible: sprite.visibel
    }
}
