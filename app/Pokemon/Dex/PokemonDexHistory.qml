import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The catch history: every caught variant, newest catch first; a row opens its detail.
Item {
    id: section

    property var model: null
    property var store: null
    property var navigation: null

    readonly property var rows: { section.model.revision; return section.model.history() }

    ListView {
        id: list
        objectName: "historyList"
        anchors.fill: parent
        clip: true
        spacing: 6
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        model: section.rows
        header: Item {
            objectName: "emptyText"
            width: list.width
            visible: section.rows.length === 0
            height: visible ? emptyLabel.implicitHeight + 50 : 0
            Text {
                id: emptyLabel
                x: 25
                y: 25
                width: parent.width - 50
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: section.model.emptyText()
                font.pixelSize: 11
                color: PokemonIslandStyle.secondary
            }
        }
        delegate: Rectangle {
            required property pokemonDexHistoryRow modelData
            objectName: "historyRow"
            width: list.width
            height: 56
            radius: 10
            color: PokemonIslandStyle.surface
            PokemonSprite {
                id: sprite
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                store: section.store
                speciesID: modelData.speciesID
                shiny: modelData.shiny
                animated: true
                useMega: true
            }
            Column {
                anchors.left: sprite.right
                anchors.leftMargin: 10
                anchors.right: countText.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    objectName: "historyName"
                    width: parent.width
                    text: modelData.name
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: "white"
                    elide: Text.ElideRight
                }
                Text {
                    text: modelData.date
                    font.pixelSize: 9
                    color: PokemonIslandStyle.secondary
                }
            }
            Text {
                id: countText
                objectName: "historyCount"
                anchors.right: chevron.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.count
                font.pixelSize: 10
                color: PokemonIslandStyle.accent
            }
            Icon {
                id: chevron
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 9
                color: PokemonIslandStyle.secondary
            }
            MouseArea {
                anchors.fill: parent
                onClicked: section.navigation.select(modelData.speciesID, modelData.shiny)
            }
        }
    }
}
