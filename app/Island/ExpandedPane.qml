import QtQuick
import Nimbrel.Island
import Nimbrel.Agent
import Nimbrel.Island.Welcome
import Nimbrel.Equalizer
import Nimbrel.Music.Player
import Nimbrel.FileTray
import Nimbrel.Water
import Nimbrel.Pokemon
import Nimbrel.Mirror
import Nimbrel.Focus
import Nimbrel.Tools

// The one pane of the open island. A new pane key while the island stays open cross-fades
// the old pane out and the new one in; the pane as a whole fades in with the opening spring
// and out with the closing one, and exists only while the island is open without a file
// drag over it. Which pane each of the two slots holds is the view model's (paneSlots).
Item {
    id: pane

    property var view: null
    property var island: null
    property var settings: null
    property var music: null
    property var agents: null
    property var welcome: null
    property var tray: null
    property var clipboard: null
    property var preview: null
    property var equalizer: null
    property var weather: null
    property var systemMonitor: null
    property var bluetooth: null // BluetoothController
    property var pokemon: null
    property var pokemonNavigation: null
    property var translator: null // TranslateController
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
        sourceComponent: {
            switch (paneKind) {
            case "welcome": return welcomePane
            case "quickUpload": return quickUploadPane
            case "pokemonPeek": return pokemonPeekPane
            case "waterPeek": return waterPeekPane
            case "agentPeek": return agentPeekPane
            case "musicPeek": return musicPane
            case "nook": return nookPane
            case "khay": return trayPane
            case "bluetooth": return bluetoothPane
            case "calculator": return calculatorPane
            case "translate": return translatePane
            case "mirror": return mirrorPane
            case "focus": return focusPane
            case "clipboard": return clipboardPane
            case "equalizer": return equalizerPane
            case "pokemon": return pokemonPane
            }
            return null
        }
    }

    Component {
        id: welcomePane
        WelcomeIslandView {
            onStart: pane.welcome.finish()
        }
    }
    Component {
        id: quickUploadPane
        QuickUploadPanel { screen: pane.island }
    }
    Component {
        id: pokemonPeekPane
        PokemonCapturePeekView {
            store: pane.pokemon
            speciesID: pane.island.pokemonPeekSpecies
            shiny: pane.island.pokemonPeekShiny
            preview: pane.island.pokemonPeekIsPreview
        }
    }
    Component {
        id: waterPeekPane
        WaterPeekView {
            vertical: false
            settings: pane.settings
        }
    }
    Component {
        id: agentPeekPane
        AgentPeekView {
            agentState: pane.island.agentPeekState
            title: pane.island.agentPeekTitle
            project: pane.island.agentPeekProject
        }
    }
    Component {
        id: musicPane
        MusicPlayerView {
            music: pane.music
            settings: pane.settings
            titleFontSize: 14
        }
    }
    Component {
        id: nookPane
        NookContent {
            view: pane.view
            settings: pane.settings
            music: pane.music
            agents: pane.agents
            weather: pane.weather
            systemMonitor: pane.systemMonitor
            pokemon: pane.pokemon
        }
    }
    Component {
        id: trayPane
        TrayPane {
            tray: pane.tray
            settings: pane.settings
            island: pane.island
            preview: pane.preview
            menuBounds: pane
        }
    }
    Component {
        id: bluetoothPane
        BluetoothPane {
            devices: pane.bluetooth ? pane.bluetooth.devices : []
        }
    }
    Component {
        id: calculatorPane
        CalculatorView {}
    }
    Component {
        id: translatePane
        TranslateView {
            settings: pane.settings
            translator: pane.translator
            onClose: {
                pane.settings.manualOpen = false
                pane.settings.translateFlash = false
            }
        }
    }
    Component {
        id: mirrorPane
        MirrorView {}
    }
    Component {
        id: focusPane
        FocusToolPanel {
            objectName: "focusPanel"
            onExpand: FocusLauncher.open()
        }
    }
    Component {
        id: clipboardPane
        ClipboardPanelView { store: pane.clipboard }
    }
    Component {
        id: equalizerPane
        EqualizerPanelView { settings: pane.settings; controller: pane.equalizer }
    }
    Component {
        id: pokemonPane
        PokemonIslandView { store: pane.pokemon; navigation: pane.pokemonNavigation }
    }
}
