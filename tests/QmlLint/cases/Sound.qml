import QtQuick
import Qt5Compat.GraphicalEffects
import Nimbrel.Pokemon
import Nimbrel.Weather

// Sound use of our C++ items: a painted item placed like any Qt Quick item, an attached
// property of ours, a graphical effect, and a delegate reading its model by bare name
// (not looked at).
Item {
    width: 200
    height: 100

    PokemonSprite {
        id: sprite
        anchors.fill: parent
        anchors.margins: 4
        visible: parent.width > 0
        RainCollide.enabled: true
    }

    FastBlur {
        anchors.fill: sprite
        source: sprite
        radius: 8
    }

    Repeater {
        model: 3
        delegate: Item { width: index * 10 }
    }
}
