import QtQuick
import Nimbrel.Aquarium

// The living aquarium: the water and the fish (painted in C++) and, in an interactive tank,
// the floating coins to tap.
Item {
    id: tank

    property AquariumGame game: null
    property bool interactive: false
    // Demonstration fish while the game's tank is empty.
    property bool preview: false
    property real cornerRadius: 0

    SwimmingTankCanvas {
        objectName: "tankCanvas"
        anchors.fill: parent
        game: tank.game
        interactive: tank.interactive
        preview: tank.preview
        cornerRadius: tank.cornerRadius
    }

    AquariumCoinModel {
        id: coins
        game: tank.interactive ? tank.game : null
    }

    Repeater {
        model: coins

        AquariumCoin {
            required property int index
            required property real coinX
            required property real coinY

            x: coinX * tank.width - width / 2
            y: coinY * tank.height - height / 2
            onTapped: coins.collect(index)
        }
    }
}
