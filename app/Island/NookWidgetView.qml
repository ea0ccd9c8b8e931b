import QtQuick
import Nimbrel.Agent
import Nimbrel.Tools
import Nimbrel.Weather
import Nimbrel.Water
import Nimbrel.SystemControls
import Nimbrel.Music.Player
import Nimbrel.Music.Visuals
import Nimbrel.Pokemon

// One widget of the nook, by its name.
Loader {
    id: widgetView

    property string widget
    property bool compact: false
    property var view: null
    property var settings: null
    property var music: null
    property var agents: null
    property var weather: null
    property var systemMonitor: null // SystemMonitorController
    property var pokemon: null

    sourceComponent: {
        switch (widget) {
        case "pokemon": return pokemonWidget
        case "music": return music !== null && music.title !== "" ? playerWidget : emptyMusicWidget
        case "clock": return clockWidget
        case "weather": return weatherWidget
        case "quickLinks": return linksWidget
        case "water": return waterWidget
        case "agentMonitor": return agentWidget
        case "ticker": return tickerWidget
        case "systemMonitor": return monitorWidget
        }
        return null
    }

    Component {
        id: pokemonWidget
        PokemonNookWidget {
            store: widgetView.pokemon
            compact: false
            interactive: true
            onOpen: (journey) => widgetView.view.openPokemon(journey)
        }
    }
    Component {
        id: playerWidget
        MusicPlayerView {
            music: widgetView.music
            settings: widgetView.settings
            compact: widgetView.compact
            titleFontSize: 14
        }
    }
    Component {
        id: emptyMusicWidget
        MusicEmptyView {}
    }
    Component {
        id: clockWidget
        ClockView { settings: widgetView.settings; music: widgetView.music }
    }
    Component {
        id: weatherWidget
        WeatherView { weather: widgetView.weather; settings: widgetView.settings }
    }
    Component {
        id: linksWidget
        QuickLinksView {
            links: widgetView.settings.quickLinks
            compact: widgetView.compact
            theme: widgetView.settings.quickLinksTheme
            perRow: widgetView.settings.quickLinksPerRow
            showName: widgetView.settings.quickLinksShowName
        }
    }
    Component {
        id: waterWidget
        WaterCupView { settings: widgetView.settings }
    }
    Component {
        id: agentWidget
        AgentMonitorView {
            monitor: widgetView.agents
            settings: widgetView.settings
            compact: false
        }
    }
    Component {
        id: tickerWidget
        TickerView { settings: widgetView.settings }
    }
    Component {
        id: monitorWidget
        SystemMonitorView { settings: widgetView.settings; monitor: widgetView.systemMonitor }
    }
}
