import QtQuick
import Nimbrel.Island
import Nimbrel.Island.Pager
import Nimbrel.Settings
import Nimbrel.Agent as Agent
import Nimbrel.Pokemon as Pokemon
import Nimbrel.SystemControls as SystemControls
import Nimbrel.Weather as Weather
import Nimbrel.Island.State

// The nook: the tile grid when the user chose it, else the enabled widgets, one row per
// page, paged when there is more than one page.
Item {
    id: nook

    property NotchViewModel view: null
    property Settings settings: null
    property var music: null
    property Agent.AgentMonitor agents: null
    property Weather.WeatherController weather: null
    property SystemControls.SystemMonitorController systemMonitor: null
    property Pokemon.PokemonStore pokemon: null

    readonly property var pages: view !== null ? view.nookPages : []
    readonly property bool grid: settings !== null && settings.islandUsesGrid

    // The grid comes from its own file, compiled only for a user who chose it.
    Loader {
        id: gridLoader
        anchors.fill: parent
        active: nook.grid
        Component.onCompleted: setSource(PaneFiles.grid(), {
            settings: Qt.binding(() => nook.settings),
            music: Qt.binding(() => nook.music),
            weather: Qt.binding(() => nook.weather),
            agents: Qt.binding(() => nook.agents),
            systemMonitor: Qt.binding(() => nook.systemMonitor),
            pokemon: Qt.binding(() => nook.pokemon)
        })
        Connections {
            target: gridLoader.item
            function onOpenPokemon(journey) { nook.view.openPokemon(journey) }
        }
    }

    // One page: its widgets side by side.
    NookPageRow {
        anchors.fill: parent
        visible: !nook.grid && nook.pages.length === 1
        widgets: visible ? nook.pages[0] : []
        widgetDelegate: widgetComponent
    }

    Loader {
        anchors.fill: parent
        active: !nook.grid && nook.pages.length > 1
        sourceComponent: NookPager {
            pages: nook.pages
            page: nook.settings.nookPage
            onPageEdited: (page) => nook.view.setNookPage(page)
            widgetDelegate: widgetComponent
        }
    }

    Component {
        id: widgetComponent

        NookWidgetView {
            required property var modelData

            widget: modelData.widget
            compact: modelData.compact
            view: nook.view
            settings: nook.settings
            music: nook.music
            agents: nook.agents
            weather: nook.weather
            systemMonitor: nook.systemMonitor
            pokemon: nook.pokemon
        }
    }
}
