import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Nimbrel.Platform
import Nimbrel.Pokemon

// The species detail sheet of one variant: header (back, give, share, number), then the
// summary, where to look, evolution and buddy, metrics, base stats and abilities, mega forms,
// the evolution line and the catch dates. While a share card is open it shows the card with
// copy and save instead. Every text and rule comes from PokemonDetailModel.
Item {
    id: sheet

    property var store: null
    property var pokemon: ({ speciesID: 0, shiny: false })
    signal close()
    signal selectEvolution(var identity)

    readonly property pokemonDetailSheet info: detail.view
    readonly property color accent: Qt.rgba(0.48, 0.90, 0.77, 1)
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.48)
    readonly property color surface: Qt.rgba(1, 1, 1, 0.055)
    readonly property color border: Qt.rgba(1, 1, 1, 0.08)
    property int pendingTarget: 0

    PokemonDetailModel {
        id: detail
        store: sheet.store
        pokemon: sheet.pokemon
        onPokemonChanged: sheet.pendingTarget = 0
    }
    Component.onCompleted: detail.appear()

    // --- Share card preview ---------------------------------------------------------------
    Column {
        objectName: "sharePreview"
        visible: detail.sharing
        anchors.fill: parent
        spacing: 9
        Item {
            width: parent.width
            height: 16
            MouseArea {
                width: shareBack.implicitWidth
                height: parent.height
                onClicked: detail.closeShare()
                Row {
                    id: shareBack
                    spacing: 3
                    Icon { name: "chevron.left"; size: 11; color: sheet.accent; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: sheet.info.back; font.pixelSize: 11; color: sheet.accent }
                }
            }
            Text { anchors.centerIn: parent; text: detail.share.title; font.pixelSize: 11; font.weight: Font.DemiBold; color: "white" }
            Text { anchors.right: parent.right; text: "PNG"; font.pixelSize: 11; color: sheet.secondary }
        }
        PokemonShareImage {
            objectName: "shareImage"
            width: parent.width
            height: Math.max(40, parent.height - 16 - 28 - 30 - 27)
            model: detail
            Accessible.name: detail.share.cardTitle
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            PokemonSmallButton { objectName: "copyImage"; store: sheet.store; text: detail.share.copy; onClicked: detail.copyShareImage() }
            PokemonSmallButton {
                objectName: "saveImage"
                store: sheet.store
                text: detail.share.save
                onClicked: {
                    imageDialog.selectedFile = detail.share.filename
                    imageDialog.open()
                }
            }
        }
        Text {
            objectName: "shareNotice"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            text: detail.share.notice
            font.pixelSize: 9
            color: sheet.secondary
        }
    }
    FileDialog {
        id: imageDialog
        fileMode: FileDialog.SaveFile
        nameFilters: ["PNG (*.png)"]
        onAccepted: detail.saveShareImage(selectedFile)
    }

    // --- Detail -------------------------------------------------------------------------
    Item {
        id: header
        visible: !detail.sharing
        width: parent.width
        // A script whose glyphs stand taller (Chinese, Japanese, Korean) makes the buttons
        // taller: the header grows with them instead of letting them reach above it.
        height: Math.max(24, headerButtons.implicitHeight)
        MouseArea {
            objectName: "detailBack"
            width: backRow.implicitWidth
            height: parent.height
            onClicked: sheet.close()
            Row {
                id: backRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Icon { name: "chevron.left"; size: 10; color: sheet.accent; anchors.verticalCenter: parent.verticalCenter }
                Text { text: sheet.info.back; font.pixelSize: 10; font.weight: Font.Medium; color: sheet.accent }
            }
        }
        Row {
            id: headerButtons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            PokemonSmallButton {
                objectName: "giveButton"
                visible: sheet.info.showGiveShare
                prominent: true
                store: sheet.store
                text: sheet.info.give
                enabled: sheet.info.giveEnabled
                IslandToolTip {
                    visible: giveHover.hovered
                    text: sheet.info.giveHelp
                }
                HoverHandler { id: giveHover }
                onClicked: detail.give()
            }
            PokemonSmallButton {
                objectName: "shareButton"
                visible: sheet.info.showGiveShare
                store: sheet.store
                text: sheet.info.share
                onClicked: detail.openShare()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.info.numberLine
                font.pixelSize: 10
                font.family: "monospace"
                color: sheet.secondary
            }
        }
    }

    Flickable {
        id: sections
        objectName: "detailSections"
        visible: !detail.sharing
        anchors.top: header.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentHeight: body.implicitHeight + 4
        boundsBehavior: Flickable.StopAtBounds
        Connections {
            target: detail
            function onPokemonChanged() { sections.contentY = 0 }
        }

        Column {
            id: body
            width: sections.width
            spacing: 14

            // Summary.
            Row {
                spacing: 16
                Rectangle {
                    width: 122
                    height: 106
                    radius: 12
                    clip: true
                    color: Qt.rgba(0, 0, 0, 0)
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(sheet.info.rarityTint.r, sheet.info.rarityTint.g, sheet.info.rarityTint.b, 0.22) }
                        GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.03) }
                    }
                    PokemonHabitatArt { anchors.fill: parent; opacity: 0.25; habitat: sheet.info.habitat; primaryType: sheet.info.primaryType }
                    PokemonSprite {
                        anchors.centerIn: parent
                        width: 86; height: 86
                        store: sheet.store
                        speciesID: detail.speciesID
                        shiny: detail.shiny
                        animated: true
                        silhouette: !sheet.info.captured
                        useMega: true
                    }
                }
                Column {
                    spacing: 9
                    width: body.width - 138
                    Row {
                        spacing: 6
                        Text {
                            objectName: "detailName"
                            text: sheet.info.name
                            font.pixelSize: 21
                            font.weight: Font.DemiBold
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 17
                            width: Math.min(implicitWidth, body.width - 240)
                            color: "white"
                        }
                        Text { visible: detail.shiny; text: "✦"; color: "yellow"; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: sheet.info.rarityTitle; font.pixelSize: 9; font.weight: Font.DemiBold; color: sheet.info.rarityTint; anchors.verticalCenter: parent.verticalCenter }
                    }
                    Row {
                        spacing: 5
                        Repeater {
                            model: sheet.info.types
                            delegate: PokemonTypeBadge { required property string modelData; type: modelData }
                        }
                    }
                    Text { text: sheet.info.habitatText; font.pixelSize: 10; color: sheet.secondary }
                    PokemonSmallButton {
                        objectName: "otherVariant"
                        visible: sheet.info.hasOther
                        store: sheet.store
                        text: sheet.info.otherTitle
                        onClicked: sheet.selectEvolution({ speciesID: detail.speciesID, shiny: !detail.shiny })
                    }
                }
            }

            // Where to look.
            Rectangle {
                objectName: "huntCard"
                visible: sheet.info.hasHunt
                width: body.width
                height: visible ? hunt.implicitHeight + 22 : 0
                radius: 10
                color: sheet.surface
                Column {
                    id: hunt
                    x: 11
                    y: 11
                    width: parent.width - 22
                    spacing: 8
                    readonly property pokemonDetailHunt card: sheet.info.hunt
                    Item {
                        width: parent.width
                        height: 20
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            Icon { name: "map"; size: 11; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: hunt.card.title; font.pixelSize: 11; font.weight: Font.DemiBold; color: "white" }
                        }
                        Row {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Text { visible: hunt.card.canAppear !== ""; text: hunt.card.canAppear; font.pixelSize: 9; font.weight: Font.Medium; color: sheet.accent; anchors.verticalCenter: parent.verticalCenter }
                            Text { visible: hunt.card.locked; text: hunt.card.lockedText; font.pixelSize: 9; font.weight: Font.Medium; color: "orange"; anchors.verticalCenter: parent.verticalCenter }
                            PokemonSmallButton {
                                objectName: "pinButton"
                                visible: !hunt.card.locked
                                store: sheet.store
                                text: hunt.card.pin
                                onClicked: detail.togglePin()
                            }
                        }
                    }
                    Text {
                        visible: hunt.card.chips.length === 0
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: hunt.card.noBonus
                        font.pixelSize: 10
                        color: sheet.secondary
                    }
                    Row {
                        visible: hunt.card.chips.length > 0
                        spacing: 6
                        Repeater {
                            model: hunt.card.chips
                            delegate: Rectangle {
                                required property pokemonDetailTerrainChip modelData
                                objectName: "terrainChip"
                                width: chip.implicitWidth + 18
                                height: chip.implicitHeight + 10
                                radius: height / 2
                                color: Qt.rgba(0.48, 0.90, 0.77, 0.12)
                                Row {
                                    id: chip
                                    anchors.centerIn: parent
                                    spacing: 3
                                    Icon { name: modelData.symbol; size: 10; color: sheet.accent; anchors.verticalCenter: parent.verticalCenter }
                                    Text { text: modelData.title; font.pixelSize: 10; font.weight: Font.Medium; color: sheet.accent }
                                }
                            }
                        }
                    }
                    Text {
                        visible: hunt.card.chips.length > 0
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: hunt.card.chipsHint
                        font.pixelSize: 9
                        color: sheet.secondary
                    }
                    Text {
                        visible: hunt.card.locked
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: hunt.card.unlockRule
                        font.pixelSize: 9
                        color: sheet.secondary
                    }
                    Item {
                        visible: !hunt.card.locked
                        width: parent.width
                        height: 24
                        Text { anchors.verticalCenter: parent.verticalCenter; text: hunt.card.current; font.pixelSize: 9; color: sheet.secondary }
                        PokemonTerrainMenu { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: 140; store: sheet.store }
                    }
                    Text {
                        visible: !hunt.card.locked && hunt.card.mismatch !== ""
                        text: hunt.card.mismatch
                        font.pixelSize: 9
                        color: "orange"
                    }
                }
            }

            // Evolution and buddy.
            Rectangle {
                objectName: "evolutionActions"
                visible: sheet.info.hasEvolution
                width: body.width
                height: visible ? evoColumn.implicitHeight + 22 : 0
                radius: 10
                color: sheet.surface
                Column {
                    id: evoColumn
                    x: 11
                    y: 11
                    width: parent.width - 22
                    spacing: 10
                    readonly property pokemonDetailEvolution evo: sheet.info.evolution
                    Item {
                        width: parent.width
                        height: 22
                        Text { anchors.verticalCenter: parent.verticalCenter; text: evoColumn.evo.title; font.pixelSize: 11; font.weight: Font.DemiBold; color: "white" }
                        Row {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Text { text: evoColumn.evo.resources; font.pixelSize: 9; color: sheet.accent; anchors.verticalCenter: parent.verticalCenter }
                            PokemonSmallButton {
                                objectName: "makeBuddy"
                                store: sheet.store
                                text: evoColumn.evo.makeBuddy
                                enabled: !evoColumn.evo.isBuddy
                                onClicked: detail.makeBuddy()
                            }
                        }
                    }
                    Text {
                        visible: evoColumn.evo.targets.length > 0
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: evoColumn.evo.hint
                        font.pixelSize: 9
                        color: sheet.secondary
                    }
                    Repeater {
                        model: evoColumn.evo.targets
                        delegate: Item {
                            required property pokemonDetailEvolutionTarget modelData
                            objectName: "evolutionTarget"
                            width: evoColumn.width
                            height: 36
                            PokemonSprite {
                                id: targetSprite
                                width: 33; height: 33
                                anchors.verticalCenter: parent.verticalCenter
                                store: sheet.store
                                speciesID: modelData.speciesID
                                shiny: detail.shiny
                            }
                            Column {
                                anchors.left: targetSprite.right
                                anchors.leftMargin: 9
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 3
                                Text { text: modelData.name; font.pixelSize: 11; font.weight: Font.Medium; color: sheet.secondary }
                                Text { text: modelData.cost; font.pixelSize: 9; color: sheet.secondary }
                                Text { visible: modelData.locked !== ""; text: modelData.locked; font.pixelSize: 9; color: "orange" }
                            }
                            Row {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                PokemonSmallButton {
                                    visible: sheet.pendingTarget !== modelData.speciesID
                                    store: sheet.store
                                    text: evoColumn.evo.evolve
                                    enabled: modelData.canEvolve
                                    onClicked: sheet.pendingTarget = modelData.speciesID
                                }
                                PokemonSmallButton {
                                    visible: sheet.pendingTarget === modelData.speciesID
                                    store: sheet.store
                                    text: evoColumn.evo.cancel
                                    onClicked: sheet.pendingTarget = 0
                                }
                                PokemonSmallButton {
                                    visible: sheet.pendingTarget === modelData.speciesID
                                    store: sheet.store
                                    prominent: true
                                    text: evoColumn.evo.confirm
                                    enabled: modelData.canEvolve
                                    onClicked: {
                                        detail.evolve(modelData.speciesID)
                                        sheet.pendingTarget = 0
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Metrics.
            Rectangle {
                width: body.width
                height: 50
                radius: 10
                color: sheet.surface
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: sheet.info.metrics
                        delegate: Column {
                            required property pokemonDetailMetric modelData
                            width: body.width / 4
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            Text { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.value; font.pixelSize: 13; font.weight: Font.Medium; color: Qt.rgba(1, 1, 1, 0.9) }
                            Text { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.label; font.pixelSize: 9; color: sheet.secondary }
                        }
                    }
                }
            }

            // Base stats and abilities.
            Row {
                spacing: 16
                Column {
                    width: (body.width - 16) / 2
                    spacing: 7
                    Text { text: sheet.info.statsLabel; font.pixelSize: 9; font.weight: Font.DemiBold; color: sheet.secondary }
                    Repeater {
                        model: sheet.info.stats
                        delegate: Row {
                            required property pokemonDetailStat modelData
                            spacing: 7
                            Text { width: 39; text: modelData.label; font.pixelSize: 8; color: sheet.secondary }
                            PokemonProgressTrack { width: (body.width - 16) / 2 - 82; fraction: modelData.fraction; anchors.verticalCenter: parent.verticalCenter }
                            Text { width: 22; horizontalAlignment: Text.AlignRight; text: modelData.value; font.pixelSize: 9; color: "white" }
                        }
                    }
                }
                Column {
                    width: (body.width - 16) / 2
                    spacing: 8
                    Text { text: sheet.info.abilitiesLabel; font.pixelSize: 9; font.weight: Font.DemiBold; color: sheet.secondary }
                    Text { width: parent.width; wrapMode: Text.Wrap; text: sheet.info.abilities; font.pixelSize: 11; color: "white" }
                    Text { visible: text !== ""; text: sheet.info.hiddenNote; font.pixelSize: 9; color: sheet.secondary }
                    Text { topPadding: 3; text: sheet.info.catchChance; font.pixelSize: 10; color: sheet.accent }
                    Text { text: sheet.info.total; font.pixelSize: 10; color: sheet.secondary }
                }
            }

            // Mega forms.
            Rectangle { visible: sheet.info.forms.length > 0; width: body.width; height: 1; color: sheet.border }
            Column {
                visible: sheet.info.forms.length > 0
                width: body.width
                spacing: 10
                Text { text: sheet.info.megaLabel; font.pixelSize: 9; font.weight: Font.DemiBold; color: sheet.secondary }
                Repeater {
                    model: sheet.info.forms
                    delegate: Item {
                        required property pokemonDetailMegaForm modelData
                        objectName: "megaForm"
                        width: body.width
                        height: 28
                        PokemonMegaStoneArt { id: stoneArt; width: 25; height: 25; seed: modelData.id; anchors.verticalCenter: parent.verticalCenter }
                        Column {
                            anchors.left: stoneArt.right
                            anchors.leftMargin: 9
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            Text { text: modelData.name; font.pixelSize: 11; font.weight: Font.Medium; color: sheet.secondary }
                            Text { text: modelData.state; font.pixelSize: 9; color: sheet.secondary }
                        }
                        PokemonSmallButton {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            store: sheet.store
                            text: modelData.button
                            enabled: modelData.enabled
                            onClicked: detail.toggleMega(modelData.id)
                        }
                    }
                }
            }

            // Evolution line.
            Rectangle { width: body.width; height: 1; color: sheet.border }
            Column {
                objectName: "evolutionLine"
                width: body.width
                spacing: 6
                Text { text: sheet.info.familyLabel; font.pixelSize: 9; font.weight: Font.DemiBold; color: sheet.secondary }
                Repeater {
                    model: sheet.info.family
                    delegate: Item {
                        required property pokemonDetailFamilyMember modelData
                        objectName: "familyMember"
                        width: body.width
                        height: 38
                        Row {
                            x: modelData.depth * 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            Icon { visible: modelData.depth >= 1; name: "arrow.turn.down.right"; size: 10; color: sheet.secondary; anchors.verticalCenter: parent.verticalCenter }
                            PokemonSprite {
                                width: 34; height: 34
                                store: sheet.store
                                speciesID: modelData.speciesID
                                shiny: modelData.shiny
                                animated: true
                                silhouette: !modelData.owned
                                // One not caught yet is a faint silhouette; its texts stay readable.
                                opacity: modelData.owned ? 1 : 0.4
                            }
                            Column {
                                spacing: 3
                                anchors.verticalCenter: parent.verticalCenter
                                Text { text: modelData.name; font.pixelSize: 11; font.weight: Font.Medium; color: modelData.owned ? "white" : sheet.secondary }
                                Text { visible: modelData.depth >= 1; text: modelData.condition; font.pixelSize: 9; color: sheet.secondary }
                            }
                        }
                        Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: modelData.number; font.pixelSize: 9; font.family: "monospace"; color: sheet.secondary }
                        MouseArea {
                            anchors.fill: parent
                            enabled: modelData.owned
                            onClicked: sheet.selectEvolution({ speciesID: modelData.speciesID, shiny: modelData.shiny })
                        }
                    }
                }
            }

            // Catch dates.
            Rectangle { visible: sheet.info.hasDates; width: body.width; height: 1; color: sheet.border }
            Item {
                visible: sheet.info.hasDates
                width: body.width
                height: 32
                Column {
                    spacing: 4
                    Text { text: sheet.info.firstLabel; font.pixelSize: 9; font.weight: Font.DemiBold; color: sheet.secondary }
                    Text { text: sheet.info.first; font.pixelSize: 10; color: "white" }
                }
                Column {
                    anchors.right: parent.right
                    spacing: 4
                    Text { text: sheet.info.latestLabel; font.pixelSize: 9; font.weight: Font.DemiBold; color: sheet.secondary }
                    Text { text: sheet.info.latest; font.pixelSize: 10; color: "white" }
                }
            }
        }
    }
}
