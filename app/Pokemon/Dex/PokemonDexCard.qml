import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// One card of the collection grid: the variant's number and marks, its sprite (a silhouette
// until caught), its name, the copies held and its rarity, on the rarity's background. Its
// hover help says what a click does: "View details" once caught, else "Where to look".
Item {
    id: card

    property var model: null
    property var store: null
    property int speciesID: 0
    property bool shiny: false
    signal selected()

    readonly property pokemonDexCardInfo info: { card.model.revision; return card.model.card(card.speciesID, card.shiny) }
    readonly property bool caught: card.info.caught

    implicitWidth: 96
    implicitHeight: 110

    // The rarity's ground, clipped to the card's rounded outline.
    PokemonRarityBackground {
        objectName: "cardBackground"
        anchors.fill: parent
        radius: 11
        rarity: card.info.rarity
        seed: card.speciesID
    }
    Rectangle {
        anchors.fill: parent
        radius: 11
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(card.info.tint.r, card.info.tint.g, card.info.tint.b, 0.3)
    }

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 2

        Item {
            width: parent.width
            height: number.implicitHeight
            Text {
                id: number
                objectName: "cardNumber"
                anchors.left: parent.left
                text: card.info.number
                font.pixelSize: 8
                color: Qt.rgba(1, 1, 1, card.caught ? 0.6 : 0.5)
            }
            Row {
                anchors.right: parent.right
                spacing: 3
                Text {
                    objectName: "shinyMark"
                    visible: card.shiny
                    text: "✦"
                    font.pixelSize: 8
                    font.weight: Font.Medium
                    color: "yellow"
                }
                Text {
                    objectName: "megaMark"
                    visible: card.info.mega
                    text: "M"
                    font.pixelSize: 8
                    font.weight: Font.Medium
                    color: PokemonIslandStyle.accent
                }
            }
        }
        PokemonSprite {
            objectName: "cardSprite"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            store: card.store
            speciesID: card.speciesID
            shiny: card.shiny
            animated: true
            silhouette: !card.caught
            useMega: true
            opacity: card.caught ? 1 : 0.45
        }
        Text {
            objectName: "cardName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.info.name
            font.pixelSize: 10
            font.weight: Font.Medium
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, card.caught ? 0.9 : 0.5)
        }
        Item {
            width: parent.width
            height: countText.implicitHeight
            Text {
                id: countText
                objectName: "cardCount"
                anchors.left: parent.left
                anchors.right: rarityText.left
                anchors.rightMargin: 3
                text: card.info.count
                font.pixelSize: 8
                elide: Text.ElideRight
                color: PokemonIslandStyle.secondary
            }
            Text {
                id: rarityText
                objectName: "cardRarity"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.info.rarityTitle
                font.pixelSize: 7
                font.weight: Font.Medium
                color: card.info.tint
            }
        }
    }
    MouseArea {
        id: cardArea
        anchors.fill: parent
        hoverEnabled: true
        Accessible.name: card.info.help
        onClicked: card.selected()
    }
    IslandToolTip {
        objectName: "cardHelp"
        visible: cardArea.containsMouse
        text: card.info.help
    }
}
