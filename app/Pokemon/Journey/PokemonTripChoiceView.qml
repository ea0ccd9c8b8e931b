import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The fork found on a claimed trip: the safe route or, for a matching team, exploring. Takes
// no space while no fork waits.
Item {
    id: chooser

    property var store: null

    PokemonTripChoiceModel {
        id: choiceModel
        store: chooser.store
    }
    // Read through an untyped reference, so that the read of `revision` (which ties each
    // binding to the model's changes) is kept as written.
    readonly property var live: choiceModel
    readonly property tripChoiceInfo info: { chooser.live.revision; return chooser.live.choice() }
    readonly property bool shown: info.shown

    visible: shown
    implicitWidth: 300
    implicitHeight: shown ? column.implicitHeight + 20 : 0

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: PokemonIslandStyle.surface
    }
    Column {
        id: column
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 8

        Row {
            spacing: 5
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: chooser.info.symbol
                size: 12
                color: "white"
            }
            Text {
                objectName: "tripChoiceTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: chooser.info.title
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: "white"
            }
        }
        Text {
            width: parent.width
            text: chooser.info.explanation
            font.pixelSize: 10
            color: PokemonIslandStyle.secondary
            wrapMode: Text.Wrap
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            PokemonSmallButton {
                objectName: "tripChoiceSafe"
                store: chooser.store
                text: chooser.info.safe
                onClicked: choiceModel.choose(chooser.info.id, false)
            }
            PokemonSmallButton {
                objectName: "tripChoiceExplore"
                store: chooser.store
                prominent: true
                enabled: chooser.info.canExplore
                text: chooser.info.explore
                onClicked: choiceModel.choose(chooser.info.id, true)
            }
        }
        Text {
            objectName: "tripChoiceWarning"
            visible: !chooser.info.canExplore
            width: parent.width
            text: chooser.info.warning
            font.pixelSize: 9
            color: "#ff9500"
            wrapMode: Text.Wrap
        }
    }
}
