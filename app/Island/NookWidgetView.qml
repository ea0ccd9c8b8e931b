import QtQuick
import Nimbrel.Island
import Nimbrel.Settings
import Nimbrel.Agent as Agent
import Nimbrel.Pokemon as Pokemon
import Nimbrel.SystemControls as SystemControls
import Nimbrel.Weather as Weather
import Nimbrel.Island.State

// One widget of the nook, by its name, from the widget's own file (PaneFiles): only the
// widgets the nook shows are compiled.
Loader {
    id: widgetView

    property string widget
    property bool compact: false
    property NotchViewModel view: null
    property Settings settings: null
    property var music: null
    property Agent.AgentMonitor agents: null
    property Weather.WeatherController weather: null
    property SystemControls.SystemMonitorController systemMonitor: null
    property Pokemon.PokemonStore pokemon: null

    readonly property bool musicPlaying: music !== null && music.title !== ""
    readonly property url file: widget !== "" ? PaneFiles.widget(widget, musicPlaying) : ""

    onFileChanged: load()
    Component.onCompleted: load()
    // The game's tile asks for the Pokédex or the album.
    Connections {
        target: widgetView.widget === "pokemon" ? widgetView.item : null
        function onOpen(journey) { widgetView.view.openPokemon(journey) }
    }

    function load() {
        if (String(file) === "")
            source = ""
        else
            setSource(file, properties())
    }

    // The widget's properties, bound to this view's.
    function properties() {
        switch (widget) {
        case "pokemon":
            return { store: Qt.binding(() => widgetView.pokemon), compact: false, interactive: true }
        case "music":
            if (!musicPlaying)
                return {}
            return {
                music: Qt.binding(() => widgetView.music),
                settings: Qt.binding(() => widgetView.settings),
                compact: Qt.binding(() => widgetView.compact),
                titleFontSize: 14
            }
        case "clock":
            return {
                settings: Qt.binding(() => widgetView.settings),
                music: Qt.binding(() => widgetView.music)
            }
        case "weather":
            return {
                weather: Qt.binding(() => widgetView.weather),
                settings: Qt.binding(() => widgetView.settings)
            }
        case "quickLinks":
            return {
                links: Qt.binding(() => widgetView.settings.quickLinks),
                compact: Qt.binding(() => widgetView.compact),
                theme: Qt.binding(() => widgetView.settings.quickLinksTheme),
                perRow: Qt.binding(() => widgetView.settings.quickLinksPerRow),
                showName: Qt.binding(() => widgetView.settings.quickLinksShowName)
            }
        case "water":
            return { settings: Qt.binding(() => widgetView.settings) }
        case "agentMonitor":
            return {
                monitor: Qt.binding(() => widgetView.agents),
                settings: Qt.binding(() => widgetView.settings),
                compact: false
            }
        case "ticker":
            return { settings: Qt.binding(() => widgetView.settings) }
        case "systemMonitor":
            return {
                settings: Qt.binding(() => widgetView.settings),
                monitor: Qt.binding(() => widgetView.systemMonitor)
            }
        }
        return {}
    }
}
