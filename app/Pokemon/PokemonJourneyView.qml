import QtQuick
import Nimbrel.Pokemon

// The journey section of the Pokédex: the goal bar, the page switcher and the shown page.
Item {
    id: view

    property var store: null
    property var navigation: null
    readonly property alias journey: journeyModel

    PokemonJourneyModel {
        id: journeyModel
        store: view.store
        navigation: view.navigation
        active: view.visible
    }

    Column {
        anchors.fill: parent
        spacing: 9

        PokemonGoalBar { width: parent.width; store: view.store }

        Loader {
            width: parent.width
            sourceComponent: {
                switch (journeyModel.page) {
                case "albums": return albums
                case "research": return research
                case "buddy": return buddy
                case "eggs": return eggs
                default: return trips
                }
            }
        }
    }

    Component { id: albums; PokemonAlbumView { store: view.store } }
    Component { id: research; PokemonJourneyResearch { journey: journeyModel } }
    Component { id: buddy; PokemonJourneyBuddy { journey: journeyModel } }
    Component { id: eggs; PokemonJourneyEggs { journey: journeyModel } }
    Component { id: trips; PokemonJourneyTrips { journey: journeyModel } }
}
