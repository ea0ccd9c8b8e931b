import QtQuick
import Nimbrel.Drawing
import Nimbrel.Island
import Nimbrel.Settings
import Nimbrel.Weather as Weather
import Nimbrel.Agent as Agent
import Nimbrel.Equalizer as Equalizer
import Nimbrel.FileTray as FileTray
import Nimbrel.Island.Welcome as Welcome
import Nimbrel.Pokemon as Pokemon
import Nimbrel.SystemControls as SystemControls
import Nimbrel.Tools as Tools
import Nimbrel.Island.State

// The one pane of the open island. A new pane key while the island stays open cross-fades
// the old pane out and the new one in; the pane as a whole fades in with the opening spring
// and out with the closing one, and exists only while the island is open without a file
// drag over it. Which pane each of the two slots holds is the view model's (paneSlots).
// Each pane comes from its own file (PaneFiles), compiled the first time it shows: the panes
// not shown cost no memory. The start-up prepares the nook's (the tab the island opens on).
Item {
    id: pane

    // The view model, the island and what plays are read by their members (the first two
    // are the shell's, a room above this one).
    property NotchViewModel view: null
    property ScreenNotch island: null
    property Settings settings: null
    property var music: null
    property Agent.AgentMonitor agents: null
    property Welcome.WelcomeCenter welcome: null
    property FileTray.FileTray tray: null
    property FileTray.ClipboardStore clipboard: null
    property FileTray.FilePreviewWindow preview: null
    property Equalizer.EqualizerController equalizer: null
    property Weather.WeatherController weather: null
    property SystemControls.SystemMonitorController systemMonitor: null
    property SystemControls.BluetoothController bluetooth: null
    property Pokemon.PokemonStore pokemon: null
    property Pokemon.PokemonDexNavigation pokemonNavigation: null
    property Tools.TranslateController translator: null
    property real radius: 30

    readonly property bool shown: view !== null && view.paneShown
    readonly property var slots: view !== null ? view.paneSlots : []

    opacity: shown ? 1 : 0
    visible: opacity > 0
    // The pane may reach into its padding (the nook pager's dots do), not past the island.
    clip: true
    Behavior on opacity {
        SpringMotion { curve: pane.shown ? IslandSprings.liquid : IslandSprings.liquidClose }
    }

    // The panes are laid out at the size the island springs to, once, rather than in every
    // frame of the spring: the frame keeps its size and only moves to stay centred, and the
    // pane's clip shows as much of it as the island has reached. While the island closes,
    // the panes keep the open size they fade out with.
    property size layoutSize: Qt.size(0, 0)
    property real layoutRadius: radius
    Binding on layoutSize {
        when: pane.shown
        value: pane.view ? pane.view.size : Qt.size(0, 0)
        restoreMode: Binding.RestoreNone
    }
    Binding on layoutRadius {
        when: pane.shown
        value: pane.view ? pane.view.topRadius : pane.radius
        restoreMode: Binding.RestoreNone
    }

    Item {
        id: frame

        x: (pane.width - pane.layoutSize.width) / 2 + 14 + pane.layoutRadius
        y: 50
        width: Math.max(0, pane.layoutSize.width - 38 - 2 * pane.layoutRadius)
        height: Math.max(0, pane.layoutSize.height - 90)

        PaneSlot {
            id: slotA
            objectName: "paneSlotA"
            slotState: pane.slots[0] ?? ({})
            host: pane
            partner: slotB
        }
        PaneSlot {
            id: slotB
            objectName: "paneSlotB"
            slotState: pane.slots[1] ?? ({})
            host: pane
            partner: slotA
        }
    }

    component PaneSlot: Loader {
        id: slot

        property var host
        property var slotState
        // The other slot: the pane going out while this one comes in, or the other way.
        property var partner
        readonly property bool isFront: slotState.front ?? false
        readonly property string paneKind: slotState.kind ?? ""
        // Each slot's own fade, sprung; what is drawn of the incoming pane is held back by
        // what is still drawn of the outgoing one, so the two take turns rather than show
        // their texts over one another at full strength.
        property real fade: isFront ? 1 : 0

        anchors.fill: parent
        active: paneKind !== "" && (isFront || opacity > 0) && (host.shown || host.opacity > 0)
        opacity: isFront && partner ? fade * (1 - partner.fade) : fade
        z: isFront ? 1 : 0
        // The outgoing pane sinks a little as it fades; the incoming one drops into place.
        transform: Translate { y: slot.isFront ? 0 : 6 }
        Behavior on fade {
            SpringMotion { curve: slot.isFront ? IslandSprings.liquid : IslandSprings.liquidClose }
        }
        // Loaded with its properties bound from the first moment, so a pane never starts
        // without its models.
        readonly property url file: paneKind !== "" ? PaneFiles.pane(paneKind) : ""
        onFileChanged: load()
        Component.onCompleted: load()
        function load() {
            if (String(file) === "")
                source = ""
            else
                setSource(file, host.paneProperties(paneKind))
        }
        onLoaded: host.connectPane(paneKind, item)
    }

    // The properties of each kind of pane, bound to this pane's.
    function paneProperties(kind) {
        switch (kind) {
        case "quickUpload":
            return { screen: Qt.binding(() => pane.island) }
        case "pokemonPeek":
            return {
                store: Qt.binding(() => pane.pokemon),
                speciesID: Qt.binding(() => pane.island.pokemonPeekSpecies),
                shiny: Qt.binding(() => pane.island.pokemonPeekShiny),
                preview: Qt.binding(() => pane.island.pokemonPeekIsPreview)
            }
        case "waterPeek":
            return { vertical: false, settings: Qt.binding(() => pane.settings) }
        case "agentPeek":
            return {
                agentState: Qt.binding(() => pane.island.agentPeekState),
                title: Qt.binding(() => pane.island.agentPeekTitle),
                project: Qt.binding(() => pane.island.agentPeekProject)
            }
        case "musicPeek":
            return {
                music: Qt.binding(() => pane.music),
                settings: Qt.binding(() => pane.settings),
                titleFontSize: 14
            }
        case "nook":
            return {
                view: Qt.binding(() => pane.view),
                settings: Qt.binding(() => pane.settings),
                music: Qt.binding(() => pane.music),
                agents: Qt.binding(() => pane.agents),
                weather: Qt.binding(() => pane.weather),
                systemMonitor: Qt.binding(() => pane.systemMonitor),
                pokemon: Qt.binding(() => pane.pokemon)
            }
        case "khay":
            return {
                tray: Qt.binding(() => pane.tray),
                settings: Qt.binding(() => pane.settings),
                island: Qt.binding(() => pane.island),
                preview: Qt.binding(() => pane.preview),
                menuBounds: pane
            }
        case "bluetooth":
            return { devices: Qt.binding(() => pane.bluetooth ? pane.bluetooth.devices : []) }
        case "translate":
            return {
                settings: Qt.binding(() => pane.settings),
                translator: Qt.binding(() => pane.translator)
            }
        case "focus":
            return { objectName: "focusPanel" }
        case "clipboard":
            return { store: Qt.binding(() => pane.clipboard) }
        case "equalizer":
            return {
                settings: Qt.binding(() => pane.settings),
                controller: Qt.binding(() => pane.equalizer)
            }
        case "pokemon":
            return {
                store: Qt.binding(() => pane.pokemon),
                navigation: Qt.binding(() => pane.pokemonNavigation)
            }
        }
        return {}
    }

    // What a pane asks of the island.
    function connectPane(kind, item) {
        switch (kind) {
        case "welcome":
            item.start.connect(() => pane.welcome.finish())
            break
        case "translate":
            item.close.connect(() => {
                pane.settings.manualOpen = false
                pane.settings.translateFlash = false
            })
            break
        case "focus":
            item.expand.connect(item.openRoom)
            break
        }
    }
}
