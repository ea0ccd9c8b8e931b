import QtQuick
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Pokemon

// The buddy's friendship card: its rank, the way to the next rank and the reached milestone
// reward to claim.
Rectangle {
    id: card

    property var store: null
    // The Pokémon shown (a journeyIdentity).
    property var pokemon: null

    readonly property buddyMilestonesInfo info: (milestones.revision, Loc.language, milestones.view())

    implicitHeight: column.implicitHeight + 20
    radius: 9
    color: PokemonIslandStyle.surface

    PokemonBuddyMilestonesModel {
        id: milestones
        store: card.store
        pokemon: card.pokemon
    }

    Column {
        id: column
        x: 10
        y: 10
        width: card.width - 20
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(rankLabel.implicitHeight, claimButton.visible ? claimButton.implicitHeight : 0)
            Row {
                id: rankLabel
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: card.info.rankIcon
                    size: 10
                    color: "#ff2d55"
                }
                Text {
                    objectName: "milestoneRank"
                    text: card.info.rankTitle
                    font.pixelSize: 10
                    color: "#ff2d55"
                }
            }
            PokemonSmallButton {
                id: claimButton
                objectName: "milestoneClaim"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: card.info.hasReward
                prominent: true
                text: card.info.claimTitle
                store: card.store
                onClicked: milestones.claim()
            }
        }
        PokemonProgressTrack {
            objectName: "milestoneTrack"
            width: parent.width
            height: 4
            visible: card.info.hasNext
            fraction: card.info.fraction
        }
        Text {
            objectName: "milestoneNext"
            visible: card.info.hasNext
            text: card.info.nextText
            font.pixelSize: 10
            color: "white"
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: card.info.note
            font.pixelSize: 10
            color: PokemonIslandStyle.secondary
        }
    }
}
