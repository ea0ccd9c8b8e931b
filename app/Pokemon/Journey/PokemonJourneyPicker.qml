import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The journey's Pokémon picker: a search field, the hint when nothing is offered, and a grid
// of the owned variants. A tap only reports the variant; the page decides what it means (the
// trips page toggles its party, the buddy page chooses the buddy). The selection highlight
// and the type marks show on the trips page only.
Item {
    id: picker

    property var journey
    // Sent with the tapped variant (a journeyIdentity).
    signal picked(var pokemon)

    PokemonJourneyPickerModel {
        id: pickerModel
        journey: picker.journey
    }
    // Read through an untyped reference, so that the read of `revision` (which ties each
    // binding to the model's changes) is kept as written.
    readonly property var live: pickerModel
    readonly property journeyPickerInfo info: { picker.live.revision; return picker.live.picker() }
    readonly property real cellWidth: (width - 5 * 6) / 6

    implicitWidth: 360
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 8

        Rectangle {
            width: parent.width
            height: searchField.implicitHeight + 10
            radius: 7
            color: PokemonIslandStyle.surface
            TextInput {
                id: searchField
                objectName: "pickerSearch"
                // The field's full height, its line centred: it clips, and a script with
                // taller glyphs than its font keeps them whole.
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: 10
                color: "white"
                clip: true
                selectByMouse: true
                text: picker.journey ? picker.journey.search : ""
                onTextEdited: picker.journey.search = text
                Accessible.name: picker.info.placeholder
                Text {
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    visible: searchField.text === ""
                    text: picker.info.placeholder
                    font.pixelSize: 10
                    color: PokemonIslandStyle.secondary
                    elide: Text.ElideRight
                }
            }
        }

        PokemonJourneyNote {
            objectName: "pickerEmptyHint"
            width: parent.width
            visible: picker.info.empty
            text: picker.info.hint
        }

        Grid {
            objectName: "pickerGrid"
            width: parent.width
            columns: 6
            columnSpacing: 6
            rowSpacing: 6
            Repeater {
                model: picker.info.cells
                delegate: Item {
                    id: cell
                    required property journeyPickerCell modelData
                    objectName: "pickerCell" + modelData.pokemon.key
                    signal clicked()
                    onClicked: picker.picked(modelData.pokemon)
                    width: picker.cellWidth
                    height: 69

                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: cell.modelData.selected
                               ? Qt.rgba(picker.info.color.r, picker.info.color.g,
                                         picker.info.color.b, 0.2)
                               : PokemonIslandStyle.surface
                        border.width: 1
                        border.color: cell.modelData.selected ? picker.info.color : "transparent"
                    }
                    Column {
                        anchors.centerIn: parent
                        width: parent.width
                        spacing: 3
                        PokemonSprite {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 38
                            height: 38
                            store: picker.journey ? picker.journey.store : null
                            speciesID: cell.modelData.pokemon.speciesID
                            shiny: cell.modelData.pokemon.shiny
                            animated: false
                            silhouette: false
                            useMega: true
                        }
                        Text {
                            width: parent.width - 4
                            anchors.horizontalCenter: parent.horizontalCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: cell.modelData.name
                            font.pixelSize: 8
                            color: "white"
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            objectName: "pickerBonus"
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: cell.modelData.typeMatch
                            text: picker.info.bonus
                            font.pixelSize: 7
                            color: picker.info.color
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: cell.clicked()
                    }
                }
            }
        }
    }
}
