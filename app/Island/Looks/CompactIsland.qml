import QtQuick
import QtQuick.Layouts
import Nimbrel.Drawing
import Nimbrel.Island
import Nimbrel.Island.Looks
import Nimbrel.Pets
import Nimbrel.Music.Visuals
import Nimbrel.Settings

// What the closed island shows beside the notch, framed to this item (the island's size):
// the charge view, the music row (artwork, visualiser, progress line), the two compact
// slots or the agent view, as `content` says ("charge", "music", "slots", "agent" or "").
// Which one shows is decided by the island's root view; this file lays each out, fades
// between them and clips them to the closed outline.
//
// The outline clip and the small shadows are shader effects, which the software renderer
// (offscreen) cannot draw and would drop the content with; there the content is clipped
// to the island's rectangle and drawn without shadows.
Item {
    id: root

    property string content
    property Settings settings: null
    // The island (its ScreenNotch: chargePercent, chargeFull, chargeUnplugged) and the agent
    // monitor; the charge values may also be given one by one.
    property var island: null
    property var agents: null
    // The island's size when it differs from this item's: laid out top-centred.
    property size islandSize: Qt.size(0, 0)
    // The music controller (title, isPlaying, duration, artworkColor, hasArtwork).
    property var music: null
    property int chargePercent: island ? island.chargePercent : 0
    property bool chargeFull: island ? island.chargeFull : false
    property bool chargeUnplugged: island ? island.chargeUnplugged : false
    property var agentMonitor: agents
    // Models of the slot views that need one: the weather controller; the others do not
    // exist yet.
    property var weather: null
    property var ticker: null
    property var systemMonitor: null
    // The power source the battery gauges read.
    property var powerSource: null
    // Whether the island pet's pack is chosen and sliced.
    property bool hasPet: PetStore.hasSelectedPack
    // How the pet of the closed island went or came last, and so whether it shows: "hide"
    // (gone as the island opened), "return" (back after the island closed), "swapOut" or
    // "swapIn" (music or an agent took the closed island or left it). The island's view
    // model says which.
    property string petMotion: "swapIn"
    readonly property bool petShown: petMotion === "return" || petMotion === "swapIn"

    readonly property bool shaderEffects: GraphicsInfo.api !== GraphicsInfo.Software
                                          && GraphicsInfo.api !== GraphicsInfo.Unknown

    CompactLook {
        id: look

        objectName: "compactLook"
        settings: root.settings
        artworkColor: root.music ? root.music.artworkColor : "black"
        playing: root.music ? root.music.isPlaying : false
        duration: root.music ? root.music.duration : 0
        powerSource: root.powerSource
    }

    // One content: faded in with the liquid spring (or, popping, scaled up from half its
    // size at the top centre with the charge spring), faded out in 0.2 s.
    component ContentLayer: Item {
        id: layer

        property bool shown: false
        property bool pops: false

        opacity: 0
        visible: opacity > 0
        transformOrigin: Item.Top

        states: State {
            name: "shown"
            when: layer.shown
            PropertyChanges {
                target: layer
                opacity: 1
            }
        }
        transitions: [
            Transition {
                to: "shown"
                NumberAnimation {
                    target: layer
                    property: "opacity"
                    duration: layer.pops ? IslandSprings.chargePop.duration
                                         : IslandSprings.liquid.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: layer.pops ? IslandSprings.chargePop.curve
                                                   : IslandSprings.liquid.curve
                }
                NumberAnimation {
                    target: layer
                    property: "scale"
                    from: layer.pops ? 0.5 : 1
                    to: 1
                    duration: IslandSprings.chargePop.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: IslandSprings.chargePop.curve
                }
            },
            Transition {
                from: "shown"
                NumberAnimation {
                    target: layer
                    property: "opacity"
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                }
            }
        ]
    }

    // The effects come from their own files, made only where Qt Quick draws with shaders:
    // under the software renderer their module, and the shader compiler it brings (some
    // 7 MB), are never loaded.
    readonly property Component contentShadow: shaderEffects ? Qt.createComponent("ContentShadow.qml")
                                                              : null
    readonly property Component outlineMask: shaderEffects ? Qt.createComponent("OutlineMask.qml")
                                                            : null
    // The closed outline the mask shows the content through (OutlineMask reads it).
    readonly property Item outlineItem: outline

    // Sized only while the mask reads it: Qt paints a hidden item again at every change of
    // its size as well, and this one follows the island through every frame of a spring.
    NotchShape {
        id: outline

        x: clipped.x
        y: clipped.y
        width: clipped.masked ? clipped.width : 0
        height: clipped.masked ? clipped.height : 0
        visible: false
        topRadius: look.closedTopRadius
        bottomRadius: look.closedBottomRadius
    }

    Item {
        id: clipped

        anchors.horizontalCenter: parent.horizontalCenter
        width: root.islandSize.width > 0 ? root.islandSize.width : root.width
        height: root.islandSize.height > 0 ? root.islandSize.height : root.height
        // A live layer costs a second frame for every change inside it (Qt draws the
        // frame, then hears that the layer's texture is stale and draws again), so the
        // music row and the pet, which move on every beat, are not masked: they keep clear
        // of the outline's corners (the pet's sheet leaves a transparent margin round it),
        // and the island's rectangle clips them as well, as under the software renderer.
        readonly property bool masked: root.shaderEffects && !musicRow.visible
                                       && !closedPet.active
        clip: !masked
        layer.enabled: masked
        layer.effect: root.outlineMask

        // The pet of the closed island, behind the content. It is there whenever a pet may
        // walk on the closed island, and seen only while the island is closed and quiet: it
        // leaves an opening island at once and walks back in shortly after it closed.
        Loader {
            id: closedPet

            objectName: "closedPet"
            anchors.fill: parent
            anchors.leftMargin: look.closedPetPadding
            anchors.rightMargin: look.closedPetPadding
            active: root.hasPet && root.settings !== null && root.settings.compactIslandEnabled
                    && root.settings.petEnabled && root.settings.petOnSmall
            opacity: 0
            visible: opacity > 0
            // One state per motion, so each change plays its own timing.
            states: [
                State {
                    name: "hide"
                    when: root.petMotion === "hide"
                    PropertyChanges { target: closedPet; opacity: 0 }
                },
                State {
                    name: "return"
                    when: root.petMotion === "return"
                    PropertyChanges { target: closedPet; opacity: 1 }
                },
                State {
                    name: "swapOut"
                    when: root.petMotion === "swapOut"
                    PropertyChanges { target: closedPet; opacity: 0 }
                },
                State {
                    name: "swapIn"
                    when: root.petMotion === "swapIn"
                    PropertyChanges { target: closedPet; opacity: 1 }
                }
            ]
            transitions: [
                Transition {
                    to: "hide"
                    SpringMotion { target: closedPet; property: "opacity"; curve: IslandSprings.fadeOut }
                },
                Transition {
                    to: "return"
                    SpringMotion { target: closedPet; property: "opacity"; curve: IslandSprings.petReturn }
                },
                Transition {
                    to: "swapOut,swapIn"
                    SpringMotion { target: closedPet; property: "opacity"; curve: IslandSprings.petSwap }
                }
            ]
            onActiveChanged: root.load(closedPet, active ? "PetDecorLayer" : "")
            Component.onCompleted: if (active) root.load(closedPet, "PetDecorLayer")
        }

        ContentLayer {
            id: charge

            objectName: "chargeLayer"
            anchors.fill: parent
            shown: root.content === "charge"
            pops: true

            Loader {
                id: chargeView

                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                active: charge.visible || charge.shown
                layer.enabled: root.shaderEffects
                layer.effect: root.contentShadow
                onActiveChanged: root.load(chargeView, active ? "ChargeCompactView" : "")
                Component.onCompleted: if (active) root.load(chargeView, "ChargeCompactView")
            }
        }

        ContentLayer {
            id: musicRow

            objectName: "musicLayer"
            anchors.fill: parent
            shown: root.content === "music"

            Loader {
                anchors.fill: parent
                active: musicRow.visible || musicRow.shown
                sourceComponent: Item {
                    Item {
                        id: row

                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 18
                        anchors.rightMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        height: Math.max(artwork.height, visualizer.height)

                        AlbumArtView {
                            id: artwork

                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            width: look.artworkSize
                            height: look.artworkSize
                            artwork: root.music ? root.music.artworkImage : null
                            playing: look.playing
                            style: look.artworkStyle
                            artSize: look.artworkSize
                            corner: look.artworkCorner
                            spin: root.settings ? root.settings.vinylSpin : 1
                            trackTitle: root.music ? root.music.title : ""
                            source: look.artworkSource
                            trackKey: root.music ? root.music.trackKey : ""
                            tappable: false
                        }

                        Loader {
                            id: visualizer

                            objectName: "visualizer"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            readonly property string view: look.visualizerView
                            onViewChanged: root.load(visualizer, view, "visualizer")
                            Component.onCompleted: root.load(visualizer, view, "visualizer")
                        }
                    }

                    Loader {
                        objectName: "progress"
                        anchors.left: row.left
                        anchors.right: row.right
                        anchors.bottom: row.bottom
                        active: look.showsProgress
                        sourceComponent: CompactProgress {
                            settings: root.settings
                            music: root.music
                        }
                    }
                }
            }
        }

        ContentLayer {
            id: slots

            objectName: "slotsLayer"
            anchors.fill: parent
            shown: root.content === "slots"
            // The widths the two slots take, which the pet keeps clear of.
            property real leftWidth: 0
            property real rightWidth: 0

            Loader {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                active: slots.visible || slots.shown
                sourceComponent: Item {
                    layer.enabled: root.shaderEffects
                    layer.effect: root.contentShadow

                    RowLayout {
                        anchors.fill: parent
                        spacing: 0

                        Loader {
                            id: leftSlot

                            objectName: "leftSlot"
                            Layout.alignment: Qt.AlignVCenter
                            readonly property string view: look.leftSlotView
                            onViewChanged: root.load(leftSlot, view, "slot")
                            Component.onCompleted: root.load(leftSlot, view, "slot")
                        }
                        Binding { target: slots; property: "leftWidth"; value: leftSlot.width }
                        Binding { target: slots; property: "rightWidth"; value: rightSlot.width }
                        Item {
                            Layout.fillWidth: true
                            Layout.minimumWidth: 8
                        }
                        Loader {
                            id: rightSlot

                            objectName: "rightSlot"
                            Layout.alignment: Qt.AlignVCenter
                            readonly property string view: look.rightSlotView
                            onViewChanged: root.load(rightSlot, view, "slot")
                            Component.onCompleted: root.load(rightSlot, view, "slot")
                        }
                    }
                }
            }
        }

        ContentLayer {
            id: agent

            objectName: "agentLayer"
            anchors.fill: parent
            shown: root.content === "agent"

            Loader {
                id: agentView

                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                active: agent.visible || agent.shown
                layer.enabled: root.shaderEffects
                layer.effect: root.contentShadow
                onActiveChanged: root.load(agentView, active ? "AgentCompactView" : "")
                Component.onCompleted: if (active) root.load(agentView, "AgentCompactView")
            }
        }
    }

    // The closed island's views that show only with some content or choice, each from its
    // own file, compiled the first time it shows: a closed island that shows none of them
    // never loads them nor the modules they draw with.
    readonly property var viewFiles: ({
        "EqualizerView": "qrc:/qt/qml/Nimbrel/Music/Visuals/EqualizerView.qml",
        "WaveView": "qrc:/qt/qml/Nimbrel/Music/Visuals/WaveView.qml",
        "VibratingCircleView": "qrc:/qt/qml/Nimbrel/Music/Visuals/VibratingCircleView.qml",
        "DotsView": "qrc:/qt/qml/Nimbrel/Music/Visuals/DotsView.qml",
        "MiniClockView": "qrc:/qt/qml/Nimbrel/Weather/MiniClockView.qml",
        "MiniBatteryView": "qrc:/qt/qml/Nimbrel/SystemControls/MiniBatteryView.qml",
        "PetVisualizerView": "qrc:/qt/qml/Nimbrel/Pets/Views/PetVisualizerView.qml",
        "MiniWeatherView": "qrc:/qt/qml/Nimbrel/Weather/MiniWeatherView.qml",
        "MiniWaterView": "qrc:/qt/qml/Nimbrel/Water/MiniWaterView.qml",
        "MiniTickerView": "qrc:/qt/qml/Nimbrel/Tools/MiniTickerView.qml",
        "MiniSystemMonitorView": "qrc:/qt/qml/Nimbrel/SystemControls/MiniSystemMonitorView.qml",
        "AgentCompactView": "qrc:/qt/qml/Nimbrel/Agent/AgentCompactView.qml",
        "ChargeCompactView": "qrc:/qt/qml/Nimbrel/SystemControls/ChargeCompactView.qml",
        "PetDecorLayer": "qrc:/qt/qml/Nimbrel/Pets/Views/PetDecorLayer.qml"
    })

    // Loads the view `name` into `loader` with its properties bound from the first moment;
    // an unknown name (none chosen) leaves it empty. The GIF visualiser sits in a clipping
    // frame of its own, made here. `role`: "visualizer" (the music row, in the visualiser's
    // colours), "slot" (white) or none.
    function load(loader, name, role) {
        const file = viewFiles[name]
        if (name === "GIFView" && role === "visualizer")
            loader.sourceComponent = gif
        else if (file === undefined)
            loader.sourceComponent = null
        else
            loader.setSource(file, viewProperties(name, role))
    }

    function viewProperties(name, role) {
        const colors = role === "visualizer" ? Qt.binding(() => look.visualizerColors)
                                             : ["white"]
        switch (name) {
        case "EqualizerView":
            return { playing: Qt.binding(() => look.playing), colors: colors, count: 4, maxH: 13 }
        case "WaveView":
        case "VibratingCircleView":
            return { playing: Qt.binding(() => look.playing), colors: colors }
        case "DotsView":
            return { playing: Qt.binding(() => look.playing), colors: colors, count: 3 }
        case "MiniClockView":
            return {
                colors: colors,
                showSeconds: Qt.binding(() => root.settings ? root.settings.clockShowSeconds : false),
                use24Hour: Qt.binding(() => root.settings ? root.settings.clock24Hour : true)
            }
        case "MiniBatteryView":
            return { powerSource: Qt.binding(() => root.powerSource), colors: colors }
        case "PetVisualizerView":
            return {
                petHeight: Qt.binding(() => look.petVisualizerHeight),
                playing: Qt.binding(() => look.playing)
            }
        case "MiniWeatherView":
            return { weather: Qt.binding(() => root.weather) }
        case "MiniWaterView":
            return { settings: Qt.binding(() => root.settings) }
        case "MiniTickerView":
            return {
                ticker: Qt.binding(() => root.ticker),
                currency: Qt.binding(() => look.tickerCurrency)
            }
        case "MiniSystemMonitorView":
            return { monitor: Qt.binding(() => root.systemMonitor) }
        case "AgentCompactView":
            return { monitor: Qt.binding(() => root.agentMonitor) }
        case "ChargeCompactView":
            return {
                percent: Qt.binding(() => root.chargePercent),
                full: Qt.binding(() => root.chargeFull),
                unplugged: Qt.binding(() => root.chargeUnplugged)
            }
        case "PetDecorLayer":
            return {
                objectName: "closedPetLayer",
                petHeight: Qt.binding(() => look.closedPetHeight),
                walk: Qt.binding(() => root.settings.petWalk),
                speed: Qt.binding(() => root.settings.petSpeed),
                posX: Qt.binding(() => root.settings.petPosX),
                playing: Qt.binding(() => root.petShown),
                bottomInset: 1,
                liveHeight: false,
                wallInset: look.closedPetWallInset,
                cornerRadius: look.closedBottomRadius,
                // Clear of the slots (the clock's digits) while they show.
                clearLeft: Qt.binding(() => slots.shown ? look.closedPetClearance(slots.leftWidth) : 0),
                clearRight: Qt.binding(() => slots.shown ? look.closedPetClearance(slots.rightWidth) : 0)
            }
        }
        return {}
    }

    // ---- the GIF visualiser, in its frame ----
    Component {
        id: gif
        Item {
            width: look.gifSide
            height: look.gifSide
            clip: true
            transform: Translate {
                x: look.gifX
                y: look.gifY
            }

            GIFView {
                anchors.fill: parent
                path: root.settings ? root.settings.gifPath : ""
                pixelPerfect: look.gifPixelPerfect
                playing: look.playing
            }
        }
    }
}
