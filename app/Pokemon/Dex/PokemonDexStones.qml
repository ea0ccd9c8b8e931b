import QtQuick
import Nimbrel.Pokemon

// The Mega Stone shelf: the count line, the note, and every stone of the catalogue, the
// collected ones lit.
Flickable {
    id: section

    property var dexModel: null
    readonly property pokemonDexStoneShelf info: { section.dexModel.revision; return section.dexModel.stones() }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentHeight: column.implicitHeight

    Column {
        id: column
        width: section.width
        spacing: 12
        Text {
            objectName: "stonesLine"
            text: section.info.line
            font.pixelSize: 12
            font.weight: Font.Medium
            color: PokemonIslandStyle.accent
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: section.info.note
            font.pixelSize: 10
            color: PokemonIslandStyle.secondary
        }
        Grid {
            id: tiles
            width: parent.width
            columns: 4
            columnSpacing: 8
            rowSpacing: 8
            Repeater {
                model: section.info.tiles
                delegate: Rectangle {
                    required property pokemonDexStoneTile modelData
                    objectName: "stoneTile"
                    width: (tiles.width - 3 * 8) / 4
                    height: tileColumn.implicitHeight + 20
                    radius: 10
                    color: PokemonIslandStyle.surface
                    Column {
                        id: tileColumn
                        anchors.centerIn: parent
                        width: parent.width - 20
                        spacing: 6
                        PokemonMegaStoneArt {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 28
                            height: 28
                            seed: modelData.id
                            opacity: modelData.owned ? 1 : 0.2
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData.name
                            font.pixelSize: 10
                            font.weight: Font.Medium
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            color: "white"
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData.status
                            font.pixelSize: 9
                            color: PokemonIslandStyle.secondary
                        }
                    }
                }
            }
        }
    }
}
