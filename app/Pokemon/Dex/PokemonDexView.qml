import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The Pokédex: header (title, species counter, gift button, section switcher), the main area
// (gift sheet, celebration, detail sheet or the chosen section, as the model decides), the
// footer (the wild encounter or the region explored, the ball, the shiny count) and, while the
// store reports one, the error banner.
Item {
    id: dex

    property var store: null
    property var navigation: null
    readonly property alias model: dexModel

    PokemonDexModel {
        id: dexModel
        store: dex.store
        navigation: dex.navigation
    }

    // Read through an untyped reference, so that the read of `revision` (which ties each
    // binding to the model's changes) is kept as written.
    readonly property var live: dexModel
    readonly property pokemonDexHeader header: { dex.live.revision; return dex.live.header() }
    readonly property var chips: { dex.live.revision; return dex.live.sections() }
    readonly property pokemonDexFooter footer: { dex.live.revision; return dex.live.footer() }
    readonly property int section: dex.navigation ? dex.navigation.section : 0
    readonly property string errorText: dex.store ? dex.store.errorMessage : ""

    // The header.
    Item {
        id: headerRow
        objectName: "dexHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 32

        PokeballArt {
            id: titleBall
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 21
            height: 21
            ball: 0
        }
        Column {
            anchors.left: titleBall.right
            anchors.leftMargin: 9
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                text: "Pokédex"
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "speciesCounter"
                text: dex.header.counter
                color: PokemonIslandStyle.secondary
                font.pixelSize: 9
            }
        }
        Row {
            id: switcher
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Repeater {
                model: dex.chips
                delegate: Rectangle {
                    required property pokemonDexSectionChip modelData
                    objectName: "sectionChip" + modelData.section
                    height: 29
                    width: chipRow.implicitWidth + 18
                    radius: height / 2
                    color: modelData.current ? Qt.rgba(PokemonIslandStyle.accent.r,
                                                       PokemonIslandStyle.accent.g,
                                                       PokemonIslandStyle.accent.b, 0.12)
                                             : "transparent"
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 5
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: modelData.symbol
                            size: 10
                            color: modelData.current ? PokemonIslandStyle.accent
                                                     : PokemonIslandStyle.secondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: modelData.showTitle
                            text: modelData.title
                            font.pixelSize: 10
                            font.weight: Font.Medium
                            color: modelData.current ? PokemonIslandStyle.accent
                                                     : PokemonIslandStyle.secondary
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: dexModel.chooseSection(modelData.section)
                    }
                }
            }
        }
        PokemonSmallButton {
            id: giftButton
            objectName: "giftButton"
            anchors.right: switcher.left
            anchors.rightMargin: 9
            anchors.verticalCenter: parent.verticalCenter
            store: dex.store
            prominent: dex.header.giftProminent
            symbol: "gift.fill"
            Accessible.name: dex.header.giftTip
            onClicked: dexModel.toggleGifts()
        }
    }

    // The main area: exactly one of the gift sheet, the celebration, the detail, the section.
    Loader {
        id: main
        objectName: "dexMain"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: headerRow.bottom
        anchors.topMargin: 12
        anchors.bottom: footerRow.top
        anchors.bottomMargin: 12
        sourceComponent: {
            switch (dexModel.mainArea) {
            case 0: return giftSheet
            case 1: return celebration
            case 2: return detail
            }
            switch (dex.section) {
            case 1: return historySection
            case 2: return stonesSection
            case 3: return statisticsSection
            case 4: return ballBag
            case 5: return journey
            }
            return collectionSection
        }
    }

    Component {
        id: giftSheet
        PokemonGiftView {
            store: dex.store
            onClose: dexModel.closeGifts()
        }
    }
    Component {
        id: celebration
        PokemonCelebrationView { store: dex.store }
    }
    Component {
        id: detail
        PokemonDetailView {
            store: dex.store
            pokemon: dex.navigation ? dex.navigation.selected : null
            onClose: dexModel.closeDetail()
            onSelectEvolution: (identity) => dexModel.selectEvolution(identity)
        }
    }
    Component {
        id: collectionSection
        PokemonDexCollection { model: dexModel; store: dex.store; navigation: dex.navigation }
    }
    Component {
        id: historySection
        PokemonDexHistory { model: dexModel; store: dex.store; navigation: dex.navigation }
    }
    Component {
        id: stonesSection
        PokemonDexStones { dexModel: dex.model }
    }
    Component {
        id: statisticsSection
        PokemonDexStatistics { dexModel: dex.model }
    }
    Component {
        id: ballBag
        PokemonBallBagView { store: dex.store }
    }
    Component {
        id: journey
        PokemonJourneyView { store: dex.store; navigation: dex.navigation }
    }

    // The footer, above the banner when there is one.
    Item {
        id: footerRow
        objectName: "dexFooter"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: banner.visible ? banner.top : parent.bottom
        anchors.bottomMargin: banner.visible ? 12 : 0
        height: 9 + Math.max(13, statusText.implicitHeight)

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 1
            color: PokemonIslandStyle.border
        }
        Row {
            anchors.left: parent.left
            anchors.right: ballRow.left
            anchors.rightMargin: 8
            anchors.bottom: parent.bottom
            spacing: 5
            clip: true
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 5
                height: 5
                radius: 2.5
                color: PokemonIslandStyle.accent
            }
            Text {
                id: statusText
                objectName: "footerName"
                visible: dex.footer.encounter
                text: dex.footer.name
                font.pixelSize: 9
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            Text {
                objectName: "footerStatus"
                text: dex.footer.encounter ? dex.footer.phase : dex.footer.place
                font.pixelSize: 9
                color: PokemonIslandStyle.secondary
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        // The ball button: its label and, over the label, its hit area.
        Item {
            id: ballRow
            objectName: "ballButton"
            anchors.right: shinyText.left
            anchors.rightMargin: 5
            anchors.bottom: parent.bottom
            implicitWidth: ballLabel.implicitWidth
            implicitHeight: ballLabel.implicitHeight
            Row {
                id: ballLabel
                spacing: 4
                PokeballArt {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    ball: dex.footer.ball
                }
                Text {
                    objectName: "footerBall"
                    anchors.verticalCenter: parent.verticalCenter
                    text: dex.footer.ballName + " " + dex.footer.ballStock
                    font.pixelSize: 9
                    color: PokemonIslandStyle.secondary
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: dexModel.openBallBag()
            }
        }
        Text {
            id: shinyText
            objectName: "footerShiny"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            text: dex.footer.shiny
            font.pixelSize: 9
            color: PokemonIslandStyle.secondary
        }
    }

    // The orange error banner.
    Item {
        id: banner
        objectName: "errorBanner"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: dex.errorText !== ""
        height: visible ? Math.max(18, bannerText.implicitHeight) : 0

        Text {
            id: bannerText
            objectName: "errorText"
            anchors.left: parent.left
            anchors.right: closeError.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: dex.errorText
            color: "orange"
            font.pixelSize: 10
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Icon {
            id: closeError
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "xmark"
            size: 10
            color: "orange"
            MouseArea {
                objectName: "dismissError"
                anchors.fill: parent
                anchors.margins: -4
                onClicked: dexModel.dismissError()
            }
        }
    }
}
