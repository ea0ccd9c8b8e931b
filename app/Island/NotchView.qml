import QtQuick
import Nimbrel.Drawing
import Nimbrel.Island
import Nimbrel.Island.Looks
import Nimbrel.Weather
import Nimbrel.Settings
import Nimbrel.Agent as Agent
import Nimbrel.Equalizer as Equalizer
import Nimbrel.FileTray as FileTray
import Nimbrel.Island.Welcome as Welcome
import Nimbrel.Pokemon as Pokemon
import Nimbrel.QuickControls as QuickControls
import Nimbrel.Scenes as Scenes
import Nimbrel.SystemControls as SystemControls
import Nimbrel.Tools as Tools
import Nimbrel.Island.State

// The root of one screen's island: the island hangs top-centred in its larger window and
// stacks, back to front, its background, the compact content, the file drop zones, the open
// pane and the open island's controls (OpenControls.qml). What shows, how large and with which outline comes from `view`.
Item {
    id: root

    // The island and its view model are the shell's, a room above this one: they stay
    // untyped here.
    required property ScreenNotch island
    required property NotchViewModel view
    required property Settings settings
    // What plays: the music controller, read by its members.
    required property var music
    required property Agent.AgentMonitor agents
    required property Welcome.WelcomeCenter welcome
    required property FileTray.FileTray tray
    required property FileTray.ClipboardStore clipboard
    required property FileTray.FilePreviewWindow preview
    required property SystemControls.BatteryCenter battery
    required property SystemControls.PowerSource powerSource
    required property Equalizer.EqualizerController equalizer
    required property WeatherController weather
    required property QuickControls.SystemControlsCenter quickControls
    required property string displayID // the island's screen
    required property SystemControls.SystemMonitorController systemMonitor
    required property SystemControls.BluetoothController bluetooth
    required property Scenes.SceneStore scenes
    // Null until the game starts.
    required property Pokemon.PokemonStore pokemon
    required property Pokemon.PokemonDexNavigation pokemonNavigation
    required property Tools.TranslateController translator

    readonly property bool ready: view !== null && settings !== null
    // The outline's radii move with the island's size.
    property real radius: ready ? view.topRadius : 11
    property real bottomRadius: ready ? view.bottomRadius : 20
    Behavior on radius { SpringMotion { curve: root.spring } }
    Behavior on bottomRadius { SpringMotion { curve: root.spring } }
    // Tab buttons switch panes with a quick spring that does not overshoot.
    readonly property var tabSpring: IslandSprings.make(0.32, 1.0)
    readonly property var spring: {
        switch (ready ? view.spring : "liquid") {
        case "liquidClose": return IslandSprings.liquidClose
        case "chargePop": return IslandSprings.chargePop
        case "tab": return tabSpring
        default: return IslandSprings.liquid
        }
    }

    // The island itself, top-centred.
    Item {
        id: islandBox

        objectName: "island"
        // Help texts keep inside the walls, which stand this far in from the sides.
        readonly property real wallInset: root.radius
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.ready ? root.view.size.width : 200
        height: root.ready ? root.view.size.height : 32
        // While the spring runs: the island's height passes through its target on the way to
        // an overshoot, so only the spring knows when it rests (the window's fit waits for it).
        readonly property bool moving: heightMotion.running

        Behavior on width { SpringMotion { curve: root.spring } }
        Behavior on height { SpringMotion { id: heightMotion; curve: root.spring } }

        // Rain, snow and petals of a particle background land on the views inside.
        RainSurfaceSpace.collide: root.settings !== null && root.settings.islandWantsParticles

        IslandBackground {
            id: background

            anchors.fill: parent
            settings: root.settings
            islandSize: Qt.size(islandBox.width, islandBox.height)
            topRadius: root.radius
            bottomRadius: root.bottomRadius
            ringInset: root.ready ? root.view.ringInset : 16
            open: root.ready && root.view.open
            fx: root.ready && root.view.backgroundFx
            playing: root.ready && root.view.backgroundPlaying
            plainlyClosed: !root.ready || root.view.plainlyClosed
            musicTitle: root.music ? root.music.title : ""
            artworkColor: root.music ? root.music.artworkColor : "black"
            weather: root.weather
            scenes: root.scenes
        }

        CompactIsland {
            anchors.fill: parent
            content: root.ready ? root.view.compact : ""
            settings: root.settings
            music: root.music
            island: root.island
            agents: root.agents
            weather: root.weather
            systemMonitor: root.systemMonitor
            powerSource: root.powerSource
            islandSize: Qt.size(islandBox.width, islandBox.height)
            petMotion: root.ready ? root.view.closedPetMotion : "swapOut"
        }

        // Made at the first file drag over the island: the closed island never shows them.
        Loader {
            readonly property bool wanted: root.ready && root.view.dropZones
            readonly property bool dragged: wanted && root.island !== null && root.island.dragOver

            anchors.fill: parent
            active: false
            visible: wanted
            source: "DropZones.qml"
            // Kept once made, as the open panes are.
            onDraggedChanged: if (dragged) active = true
            Component.onCompleted: if (dragged) active = true
            onLoaded: {
                item.island = Qt.binding(() => root.island)
                item.view = Qt.binding(() => root.view)
            }
        }

        // The open island's panes, with every module they draw with, are compiled when the
        // island first opens (or sooner, when the start-up warms them once the first frame is
        // shown): the closed island draws none of them, and the first frame comes sooner.
        Loader {
            id: expanded

            objectName: "expandedPane"
            readonly property bool wanted: root.ready && root.view.paneShown

            anchors.fill: parent
            active: false
            source: "ExpandedPane.qml"
            // Kept once made: opening again must not compile or build anew.
            onWantedChanged: if (wanted) active = true
            Component.onCompleted: if (wanted) active = true
            onLoaded: {
                const pane = item
                pane.island = Qt.binding(() => root.island)
                pane.settings = Qt.binding(() => root.settings)
                pane.music = Qt.binding(() => root.music)
                pane.agents = Qt.binding(() => root.agents)
                pane.welcome = Qt.binding(() => root.welcome)
                pane.tray = Qt.binding(() => root.tray)
                pane.clipboard = Qt.binding(() => root.clipboard)
                pane.preview = Qt.binding(() => root.preview)
                pane.equalizer = Qt.binding(() => root.equalizer)
                pane.weather = Qt.binding(() => root.weather)
                pane.systemMonitor = Qt.binding(() => root.systemMonitor)
                pane.bluetooth = Qt.binding(() => root.bluetooth)
                pane.pokemon = Qt.binding(() => root.pokemon)
                pane.pokemonNavigation = Qt.binding(() => root.pokemonNavigation)
                pane.translator = Qt.binding(() => root.translator)
                pane.radius = Qt.binding(() => root.radius)
                // Last: the pane shows once it has everything else.
                pane.view = Qt.binding(() => root.view)
            }
        }

        // The open island's controls (the tab header, the status corner, the lock button and
        // the corner dial) are made as it first opens, and compiled in the background once
        // the first frame is shown: the closed island shows none of them.
        Loader {
            readonly property bool wanted: root.ready && root.view.open

            objectName: "openControls"
            anchors.fill: parent
            active: false
            source: "OpenControls.qml"
            // Kept once made, as the open panes are.
            onWantedChanged: if (wanted) active = true
            Component.onCompleted: if (wanted) active = true
            onLoaded: {
                const controls = item
                controls.island = Qt.binding(() => root.island)
                controls.settings = Qt.binding(() => root.settings)
                controls.battery = Qt.binding(() => root.battery)
                controls.powerSource = Qt.binding(() => root.powerSource)
                controls.quickControls = Qt.binding(() => root.quickControls)
                controls.displayID = Qt.binding(() => root.displayID)
                controls.radius = Qt.binding(() => root.radius)
                controls.bottomRadius = Qt.binding(() => root.bottomRadius)
                // Last: the controls show once they have everything else.
                controls.view = Qt.binding(() => root.view)
            }
        }
    }
}
