import QtQuick
import Nimbrel.Pokemon

// The statistics: species, catches and escapes, then one row per generation.
Flickable {
    id: section

    property var dexModel: null
    readonly property pokemonDexStatisticsInfo info: { section.dexModel.revision; return section.dexModel.statistics() }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentHeight: column.implicitHeight

    Column {
        id: column
        width: section.width
        spacing: 16
        Row {
            id: tiles
            width: parent.width
            spacing: 12
            Repeater {
                model: section.info.tiles
                delegate: Rectangle {
                    required property pokemonDexStatisticTile modelData
                    objectName: "statisticTile"
                    width: (tiles.width - 2 * 12) / 3
                    height: tile.implicitHeight + 24
                    radius: 11
                    color: PokemonIslandStyle.surface
                    Column {
                        id: tile
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        Text {
                            objectName: "statisticValue"
                            text: modelData.value
                            font.pixelSize: 18
                            font.weight: Font.DemiBold
                            color: PokemonIslandStyle.accent
                        }
                        Text {
                            text: modelData.label
                            font.pixelSize: 10
                            color: PokemonIslandStyle.secondary
                        }
                    }
                }
            }
        }
        Repeater {
            model: section.info.generations
            delegate: Item {
                required property pokemonDexGenerationRow modelData
                width: column.width
                height: 14
                Text {
                    id: label
                    width: 42
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.label
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: "white"
                }
                PokemonProgressTrack {
                    anchors.left: label.right
                    anchors.leftMargin: 12
                    anchors.right: count.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    height: 4
                    fraction: modelData.fraction
                }
                Text {
                    id: count
                    objectName: "generationRowCount"
                    width: 50
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: modelData.text
                    font.pixelSize: 10
                    color: PokemonIslandStyle.secondary
                }
            }
        }
    }
}
