import QtQuick
import Nimbrel.Grid
import Nimbrel.Island.Pager

// The nook: the tile grid when the user chose it, else the enabled widgets, one row per
// page, paged when there is more than one page.
Item {
    id: nook

    property var view: null
    property var settings: null
    property var music: null
    property var agents: null
    property var weather: null
    property var systemMonitor: null
    property var pokemon: null

    readonly property var pages: view !== null ? view.nookPages : []
    readonly property bool grid: settings !== null && settings.islandUsesGrid

    Loader {
        anchors.fill: parent
        active: nook.grid
        sourceComponent: IslandGridView {
            settings: nook.settings
            music: nook.music
            weather: nook.weather
            agents: nook.agents
            systemMonitor: nook.systemMonitor
            pokemon: nook.pokemon
            onOpenPokemon: (journey) => nook.view.openPokemon(journey)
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
