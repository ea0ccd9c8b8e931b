import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Pokemon

// Fills the island while it peeks for a first catch: the picture, a small accent title, the
// species name and whether it joined the collection (or, for the test peek, that it did not).
Item {
    id: peek

    property PokemonStore store: null
    property int speciesID: -1
    property bool shiny: false
    property bool preview: false

    PokemonCapturePeekModel {
        id: peekModel
        store: peek.store
        speciesID: peek.speciesID
        shiny: peek.shiny
    }

    Row {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 6
        width: Math.min(implicitWidth, parent.width - 48)
        spacing: 14

        PokemonSprite {
            id: sprite
            objectName: "peekPicture"
            visible: mode !== 0
            width: visible ? 76 : 0
            height: 76
            anchors.verticalCenter: parent.verticalCenter
            store: peek.store
            speciesID: peek.speciesID
            shiny: peek.shiny
            useMega: true
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            // As wide as its widest line wants, the name's included (a Column would take
            // only the lines of a fixed width), within the peek.
            width: Math.min(Math.max(titleRow.implicitWidth, nameText.implicitWidth,
                                     statusText.implicitWidth),
                            peek.width - 48 - (sprite.visible ? 90 : 0))
            spacing: 5
            Row {
                id: titleRow
                spacing: 4
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "sparkles"
                    size: 11
                    color: Qt.rgba(0.48, 0.90, 0.77, 1)
                }
                Text {
                    objectName: "peekTitle"
                    text: Loc.t("pokemon.popup.title")
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: Qt.rgba(0.48, 0.90, 0.77, 1)
                }
            }
            Text {
                id: nameText
                objectName: "peekName"
                width: parent.width
                text: peekModel.name
                font.pixelSize: 18
                font.weight: Font.Bold
                color: "white"
                maximumLineCount: 2
                wrapMode: Text.Wrap
                fontSizeMode: Text.Fit
                minimumPixelSize: 14
                elide: Text.ElideRight
            }
            Text {
                id: statusText
                objectName: "peekStatus"
                width: parent.width
                text: Loc.t(peek.preview ? "pokemon.popup.preview" : "pokemon.popup.saved")
                font.pixelSize: 10
                color: Qt.rgba(1, 1, 1, 0.65)
                wrapMode: Text.Wrap
            }
        }
    }
}
