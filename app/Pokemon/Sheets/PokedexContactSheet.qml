import QtQuick
import Nimbrel.Pokemon

// The Pokédex's review sheet: six screens side by side, each on the island's black with its
// caption, and a strip of the five rarity backgrounds.
Rectangle {
    id: sheet

    property var store: null
    property var navigations: []
    readonly property var captions: ["Collection · Gen 1", "Collection · Gen 1 · Shiny",
                                     "Collection · Gen 3 (locked)", "Catch history",
                                     "Mega Stones", "Statistics"]
    readonly property var rarities: ["common", "rare", "epic", "legendary", "shiny"]

    implicitWidth: grid.implicitWidth + 48
    implicitHeight: grid.implicitHeight + strip.implicitHeight + 72
    color: "#202024"

    Grid {
        id: grid
        x: 24
        y: 24
        columns: 3
        spacing: 24
        Repeater {
            model: sheet.navigations.length
            delegate: Column {
                required property int index
                spacing: 6
                Text {
                    text: sheet.captions[index]
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                Rectangle {
                    width: 600
                    height: 400
                    radius: 20
                    color: "black"
                    PokemonDexView {
                        anchors.fill: parent
                        anchors.margins: 12
                        store: sheet.store
                        navigation: sheet.navigations[index]
                    }
                }
            }
        }
    }
    Row {
        id: strip
        x: 24
        anchors.top: grid.bottom
        anchors.topMargin: 24
        spacing: 16
        Repeater {
            model: sheet.rarities
            delegate: Column {
                required property int index
                required property string modelData
                spacing: 4
                Rectangle {
                    width: 110
                    height: 110
                    radius: 11
                    color: "black"
                    PokemonRarityBackground {
                        anchors.fill: parent
                        radius: 11
                        rarity: index
                        seed: 25
                        reduceMotion: true
                    }
                }
                Text {
                    text: modelData
                    color: "white"
                    font.pixelSize: 10
                }
            }
        }
    }
}
