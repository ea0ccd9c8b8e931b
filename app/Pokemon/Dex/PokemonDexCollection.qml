import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The collection section: generation chips, the generation's summary and track, the pinned
// hunt target, the search box with the filter chips, then the lock notice or the grid of
// cards (built lazily as rows scroll into view).
Item {
    id: section

    property var model: null
    property var store: null
    property var navigation: null

    readonly property pokemonDexCollectionInfo info: { section.model.revision; return section.model.collection() }
    readonly property var entries: { section.model.revision; return section.model.entries() }

    Column {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 10

        Row {
            id: generationChips
            width: parent.width
            spacing: 4
            Repeater {
                model: section.info.generations
                delegate: Rectangle {
                    id: chip
                    required property pokemonDexGenerationChip modelData
                    objectName: "generationChip" + modelData.generation
                    width: (generationChips.width - 8 * 4) / 9
                    height: 25
                    radius: 7
                    color: modelData.chosen ? PokemonIslandStyle.accent : PokemonIslandStyle.surface
                    readonly property color ink: modelData.chosen
                                                 ? "black"
                                                 : Qt.rgba(1, 1, 1, modelData.locked ? 0.5 : 0.7)
                    Row {
                        anchors.centerIn: parent
                        spacing: 3
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: modelData.locked
                            name: "lock.fill"
                            size: 7
                            color: chip.ink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.label
                            font.pixelSize: 9
                            font.weight: Font.DemiBold
                            color: chip.ink
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: section.navigation.generation = modelData.generation
                    }
                }
            }
        }

        Column {
            width: parent.width
            spacing: 6
            Item {
                width: parent.width
                height: Math.max(statusText.implicitHeight, countText.implicitHeight)
                Text {
                    id: statusText
                    objectName: "generationStatus"
                    anchors.left: parent.left
                    anchors.right: countText.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.info.summary.status
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    color: PokemonIslandStyle.secondary
                    elide: Text.ElideRight
                }
                Text {
                    id: countText
                    objectName: "generationCount"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.info.summary.count
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: PokemonIslandStyle.accent
                }
            }
            PokemonProgressTrack {
                width: parent.width
                height: 4
                fraction: section.info.summary.fraction
            }
        }

        Item {
            objectName: "targetButton"
            visible: section.info.target > 0
            width: parent.width
            height: visible ? targetRow.implicitHeight : 0
            Row {
                id: targetRow
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "pin.fill"
                    size: 10
                    color: PokemonIslandStyle.accent
                }
                Text {
                    objectName: "targetText"
                    text: section.info.targetText
                    font.pixelSize: 10
                    color: PokemonIslandStyle.accent
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: section.model.selectTarget()
            }
        }

        Item {
            width: parent.width
            height: 28
            Rectangle {
                anchors.left: parent.left
                anchors.right: filterChips.left
                anchors.rightMargin: 10
                height: 28
                radius: 8
                color: PokemonIslandStyle.surface
                Icon {
                    id: lens
                    anchors.left: parent.left
                    anchors.leftMargin: 9
                    anchors.verticalCenter: parent.verticalCenter
                    name: "magnifyingglass"
                    size: 10
                    color: PokemonIslandStyle.secondary
                }
                TextInput {
                    id: searchField
                    objectName: "searchField"
                    anchors.left: lens.right
                    anchors.leftMargin: 6
                    anchors.right: clearSearch.visible ? clearSearch.left : parent.right
                    anchors.rightMargin: 6
                    // The field's full height, its line centred: it clips, and a script with
                    // taller glyphs than its font keeps them whole.
                    height: parent.height
                    anchors.verticalCenter: parent.verticalCenter
                    verticalAlignment: TextInput.AlignVCenter
                    font.pixelSize: 10
                    color: "white"
                    clip: true
                    selectByMouse: true
                    text: section.navigation ? section.navigation.search : ""
                    onTextEdited: section.navigation.search = text
                    Accessible.name: section.info.searchPlaceholder
                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: searchField.text === ""
                        text: section.info.searchPlaceholder
                        font.pixelSize: 10
                        color: PokemonIslandStyle.secondary
                        elide: Text.ElideRight
                    }
                }
                Icon {
                    id: clearSearch
                    objectName: "clearSearch"
                    anchors.right: parent.right
                    anchors.rightMargin: 9
                    anchors.verticalCenter: parent.verticalCenter
                    visible: searchField.text !== ""
                    name: "xmark.circle.fill"
                    size: 10
                    color: PokemonIslandStyle.secondary
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -4
                        onClicked: section.navigation.search = ""
                    }
                }
            }
            Row {
                id: filterChips
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Repeater {
                    model: section.info.filters
                    delegate: Rectangle {
                        required property pokemonDexFilterChip modelData
                        objectName: "filterChip" + modelData.filter
                        height: 26
                        width: filterLabel.implicitWidth + 14
                        radius: height / 2
                        color: modelData.current ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
                        Text {
                            id: filterLabel
                            anchors.centerIn: parent
                            text: modelData.label
                            font.pixelSize: 9
                            font.weight: Font.Medium
                            color: modelData.current ? "white" : PokemonIslandStyle.secondary
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: section.navigation.filter = modelData.filter
                        }
                    }
                }
            }
        }
    }

    // The lock notice of a generation not yet open.
    Column {
        objectName: "lockNotice"
        visible: section.info.locked
        anchors.centerIn: grid
        width: parent.width
        spacing: 9
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "lock.fill"
            size: 25
            color: PokemonIslandStyle.accent
            opacity: 0.6
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: section.info.lockTitle
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "white"
        }
        Text {
            objectName: "lockRule"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: section.info.lockRule
            font.pixelSize: 11
            color: PokemonIslandStyle.secondary
        }
    }

    // The grid; a new generation, filter or search starts it again at the top.
    GridView {
        id: grid
        objectName: "dexGrid"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        visible: !section.info.locked
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: Math.floor((width - 2) / 5)
        cellHeight: 118
        leftMargin: 1
        rightMargin: 1
        topMargin: 1
        bottomMargin: 1
        cacheBuffer: 0
        reuseItems: true
        model: section.entries
        property string scrollKey: section.info.scrollKey
        onScrollKeyChanged: positionViewAtBeginning()
        header: Item {
            objectName: "emptyText"
            width: grid.width
            visible: section.entries.length === 0
            height: visible ? emptyLabel.implicitHeight + 50 : 0
            Text {
                id: emptyLabel
                x: 25
                y: 25
                width: parent.width - 50
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: section.info.emptyText
                font.pixelSize: 11
                color: PokemonIslandStyle.secondary
            }
        }
        delegate: Item {
            required property pokemonDexEntry modelData
            width: grid.cellWidth
            height: grid.cellHeight
            PokemonDexCard {
                anchors.fill: parent
                anchors.margins: 4
                model: section.model
                store: section.store
                speciesID: modelData.speciesID
                shiny: modelData.shiny
                onSelected: section.navigation.select(modelData.speciesID, modelData.shiny)
            }
        }
    }
}
