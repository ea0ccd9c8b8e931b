import QtQuick
import Nimbrel.Pokemon

// A misspelt property of an item whose base class is ours (PaintedItem).
Item {
    PokemonSprite {
        widht: 10
    }
}
