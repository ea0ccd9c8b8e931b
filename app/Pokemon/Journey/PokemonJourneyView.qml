import QtQuick
import QtQuick.Layouts
import Nimbrel.Platform
import Nimbrel.Pokemon

// The journey section of the Pokédex: the switcher of five pages, the shown page led by the
// goal bar, the party bar on the trips page and the store's adventure notice. The switcher
// leads, so it stands at the same place on every page; the goal bar stands above the albums
// and leads the scrolling column of every other page, so the rows that stay put leave those
// pages as much of the view as they can.
Item {
    id: view
    objectName: "journeyView"

    property var store: null
    property var navigation: null
    readonly property alias journey: journeyModel

    PokemonJourneyModel {
        id: journeyModel
        store: view.store
        navigation: view.navigation
        active: view.visible
    }

    // Read through an untyped reference, so the read of `revision` ties each binding to it.
    readonly property var live: journeyModel
    readonly property var pages: { view.live.revision; return view.live.switcher() }
    readonly property journeyPartyBar party: { view.live.revision; return view.live.partyBar() }
    readonly property string notice: view.store ? view.store.adventureNotice : ""

    ColumnLayout {
        anchors.fill: parent
        spacing: 9

        RowLayout {
            objectName: "journeySwitcher"
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: view.pages
                delegate: Rectangle {
                    id: pageButton
                    required property journeyPageButton modelData
                    signal tapped()
                    onTapped: journeyModel.choosePage(modelData.page)
                    objectName: "journeyPage_" + modelData.page
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    height: 26
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, modelData.current ? 0.13 : 0.035)
                    Row {
                        anchors.centerIn: parent
                        spacing: 4
                        Text {
                            text: modelData.title
                            color: "white"
                            font.pixelSize: 10
                            font.weight: Font.Medium
                        }
                        Text {
                            objectName: "journeyEggCount"
                            visible: modelData.eggCount !== ""
                            text: modelData.eggCount
                            color: Qt.rgba(1, 1, 1, 0.5)
                            font.pixelSize: 10
                            font.weight: Font.Medium
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: pageButton.tapped()
                    }
                }
            }
        }

        // The page: the albums under the goal bar, the four others in a scrolling column.
        Loader {
            id: content
            objectName: "journeyContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: journeyModel.page === "albums" ? albums : scrolling
        }

        RowLayout {
            objectName: "journeyPartyBar"
            visible: view.party.visible
            Layout.fillWidth: true
            spacing: 6
            Text {
                objectName: "partyText"
                text: view.party.text
                color: "white"
                font.pixelSize: 10
            }
            Repeater {
                model: view.party.members
                delegate: PokemonSprite {
                    required property journeyIdentity modelData
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    store: view.store
                    speciesID: modelData.speciesID
                    shiny: modelData.shiny
                    animated: false
                    silhouette: false
                    useMega: true
                }
            }
            Text {
                objectName: "partyLeader"
                visible: text !== ""
                text: view.party.leader
                color: PokemonIslandStyle.secondary
                font.pixelSize: 9
                maximumLineCount: 1
                elide: Text.ElideRight
                Layout.fillWidth: true
                // Whole pixels: a layout rounds a fractional width down, which cuts the last letter.
                Layout.maximumWidth: Math.ceil(implicitWidth)
                Layout.preferredWidth: Math.ceil(implicitWidth)
            }
            Item { Layout.fillWidth: true }
            PokemonSmallButton {
                objectName: "departButton"
                store: view.store
                prominent: true
                enabled: view.party.departEnabled
                text: view.party.departTitle
                onClicked: journeyModel.depart()
            }
        }

        RowLayout {
            objectName: "journeyNotice"
            visible: view.notice !== ""
            Layout.fillWidth: true
            spacing: 6
            Text {
                objectName: "noticeText"
                text: view.notice
                color: PokemonIslandStyle.accent
                font.pixelSize: 9
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Item {
                id: closeNotice
                objectName: "closeNotice"
                signal tapped()
                onTapped: journeyModel.closeNotice()
                implicitWidth: closeGlyph.implicitWidth
                implicitHeight: closeGlyph.implicitHeight
                Icon {
                    id: closeGlyph
                    name: "xmark"
                    size: 9
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: closeNotice.tapped()
                }
            }
        }
    }

    Component {
        id: albums
        ColumnLayout {
            objectName: "journeyAlbums"
            spacing: 9
            // Inset as in the scrolling column, so the bar stays put from page to page.
            PokemonGoalBar {
                objectName: "journeyGoalBar"
                store: view.store
                Layout.fillWidth: true
                Layout.topMargin: 1
                Layout.leftMargin: 1
                Layout.rightMargin: 1
            }
            PokemonAlbumView {
                store: view.store
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
    Component {
        id: scrolling
        Flickable {
            id: column
            objectName: "journeyScroll"
            clip: true
            contentWidth: width
            contentHeight: pane.y + pane.implicitHeight + 1
            boundsBehavior: Flickable.StopAtBounds

            // The column stays at its page's rest position (the model's rule) while its page,
            // content and view change, until the player scrolls it.
            readonly property string shownPage: journeyModel.page
            property bool resting: true
            function rest() {
                if (resting)
                    contentY = journeyModel.restPosition(pane.y, contentHeight, height)
            }
            onShownPageChanged: {
                resting = true
                rest()
            }
            onMovementStarted: resting = false
            onContentHeightChanged: rest()
            onHeightChanged: rest()

            PokemonGoalBar {
                id: lead
                objectName: "journeyGoalBar"
                x: 1
                y: 1
                width: parent.width - 2
                store: view.store
            }
            Loader {
                id: pane
                x: 1
                y: lead.y + lead.height + 9
                width: parent.width - 2
                onLoaded: column.rest()
                sourceComponent: {
                    switch (journeyModel.page) {
                    case "research": return research
                    case "buddy": return buddy
                    case "eggs": return eggs
                    }
                    return trips
                }
            }
        }
    }
    Component { id: research; PokemonJourneyResearch { journey: journeyModel } }
    Component { id: buddy; PokemonJourneyBuddy { journey: journeyModel } }
    Component { id: eggs; PokemonJourneyEggs { journey: journeyModel } }
    Component { id: trips; PokemonJourneyTrips { journey: journeyModel } }
}
