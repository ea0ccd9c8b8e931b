import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The game's tile in the island's nook: the collection at a glance, the current Pokémon, the
// terrain menu, the buddy's hearts and waiting album rewards. It changes nothing itself: its
// buttons ask the host to open the Pokédex (false) or the album (true).
Item {
    id: tile

    property PokemonStore store: null
    property bool compact: false
    property bool interactive: true
    signal open(bool journey)

    readonly property pokemonTileInfo info: tileModel.info
    readonly property bool compactForm: store ? tileModel.compactForm(compact, width, height) : true
    readonly property color accent: Qt.rgba(0.48, 0.90, 0.77, 1)

    clip: true

    PokemonTileModel {
        id: tileModel
        store: tile.store
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        clip: true
        PokemonHabitatArt {
            objectName: "tileBackdrop"
            anchors.fill: parent
            visible: tile.info.hasBackdrop
            opacity: 0.2
            habitat: tile.info.habitat
            primaryType: tile.info.primaryType
        }
    }

    // Compact: one button that fills the tile.
    MouseArea {
        objectName: "compactButton"
        anchors.fill: parent
        visible: tile.compactForm
        enabled: tile.compactForm && tile.interactive
        onClicked: tile.open(false)
        Row {
            anchors.centerIn: parent
            spacing: 6
            PokeballArt { width: 26; height: 26; ball: 0; anchors.verticalCenter: parent.verticalCenter }
            Column {
                spacing: 3
                anchors.verticalCenter: parent.verticalCenter
                Text { text: "Pokémon"; font.pixelSize: 11; font.weight: Font.DemiBold; color: "white" }
                Text {
                    objectName: "compactCount"
                    text: tile.info.count
                    font.pixelSize: 9
                    color: tile.accent
                }
            }
        }
    }

    // Full form.
    Column {
        objectName: "fullForm"
        visible: !tile.compactForm
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        Row {
            width: parent.width
            spacing: 9
            Item {
                width: 40
                height: 40
                PokeballArt {
                    anchors.centerIn: parent
                    width: 32
                    height: 32
                    visible: !tile.info.hasPokemon
                }
                PokemonSprite {
                    objectName: "tileSprite"
                    anchors.fill: parent
                    visible: tile.info.hasPokemon
                    store: tile.store
                    speciesID: tile.info.speciesID
                    shiny: tile.info.shiny
                    useMega: tile.info.useMega
                    animated: tile.interactive && !tile.compactForm
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                width: parent.width - 49
                Text {
                    objectName: "tileTitle"
                    width: parent.width
                    text: tile.info.title
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "white"
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "tileLine"
                    text: tile.info.pokedexLine
                    font.pixelSize: 9
                    color: Qt.rgba(1, 1, 1, 0.48)
                }
            }
        }
        PokemonProgressTrack {
            width: parent.width
            height: 4
            fraction: tile.info.fraction
        }
        Row {
            spacing: 6
            PokemonTerrainMenu {
                width: 100
                store: tile.store
                enabled: tile.interactive
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "tileAlbumCount"
                visible: tile.info.albumCount !== ""
                text: tile.info.albumCount
                font.pixelSize: 9
                color: "#66d4cf"
                anchors.verticalCenter: parent.verticalCenter
            }
            Row {
                visible: tile.info.hasBuddy
                spacing: 2
                anchors.verticalCenter: parent.verticalCenter
                Icon { name: tile.info.heartsIcon; size: 9; color: "#ff6fae" }
                Text { objectName: "tileHearts"; text: tile.info.hearts; font.pixelSize: 9; color: "#ff6fae" }
            }
        }
        Item {
            width: parent.width
            height: buttons.height
            Row {
                id: buttons
                spacing: 6
                PokemonSmallButton {
                    objectName: "pokedexButton"
                    text: "Pokédex"
                    store: tile.store
                    enabled: tile.interactive
                    onClicked: tile.open(false)
                }
                PokemonSmallButton {
                    objectName: "albumButton"
                    // The album keeps its one name in every language, as its page does.
                    text: "Album"
                    store: tile.store
                    enabled: tile.interactive
                    onClicked: tile.open(true)
                }
            }
            Row {
                objectName: "waitingRewards"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.info.waiting > 0
                spacing: 3
                Icon { name: "gift.fill"; size: 10; color: tile.accent }
                Text { objectName: "waitingCount"; text: String(tile.info.waiting); font.pixelSize: 10; color: tile.accent }
            }
        }
    }
}
