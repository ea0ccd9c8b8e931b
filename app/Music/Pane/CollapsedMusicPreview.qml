import QtQuick
import Qt5Compat.GraphicalEffects
import Nimbrel.Pets
import Nimbrel.Music.Visuals
import Nimbrel.SystemControls
import Nimbrel.Weather
import Nimbrel.Music.Pane
import Nimbrel.Settings

// The collapsed island with the music row as the music settings draw it: the demo cover,
// the chosen visualiser and, when switched on, the progress line; always playing.
Item {
    id: preview

    property Settings settings: null

    MusicPaneModel {
        id: look

        settings: preview.settings
    }

    readonly property var effectColors: look.effectColors
    readonly property color firstColor: effectColors.length > 0 ? effectColors[0] : "white"
    readonly property color lastColor: effectColors.length > 0 ? effectColors[effectColors.length - 1]
                                                               : "white"

    implicitWidth: 240
    implicitHeight: 70

    Rectangle {
        anchors.fill: parent
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.2, 0.2, 0.2, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.07, 0.07, 0.07, 1) }
        }
    }

    Rectangle {
        id: capsule

        anchors.centerIn: parent
        width: 220
        height: 42
        radius: 21
        color: "black"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)
        // The software renderer draws no shader effect: there the capsule goes without
        // its shadow rather than vanish with the layer.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: DropShadow {
            radius: 8
            verticalOffset: 3
            color: Qt.rgba(0, 0, 0, 0.5)
        }

        AlbumArtView {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            artwork: look.cover
            playing: true
            style: preview.settings ? preview.settings.artworkStyle : 0 // qmllint disable type
            artSize: 30
            corner: 7
            spin: 1
            source: preview.settings ? preview.settings.artworkSource : 0 // qmllint disable type
            trackKey: "preview-demo"
            tappable: false
        }

        Item {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 30
            clip: look.previewVisualizer === "GIFView"

            Loader {
                objectName: "previewVisualizer"
                anchors.centerIn: parent
                sourceComponent: ({
                    "EqualizerView": bars,
                    "WaveView": waves,
                    "VibratingCircleView": circle,
                    "DotsView": dots,
                    "MiniClockView": clock,
                    "MiniBatteryView": battery,
                    "GIFView": gif,
                    "PetVisualizerView": pet
                })[look.previewVisualizer] ?? null
            }
        }

        Rectangle {
            visible: preview.settings !== null && preview.settings.compactProgressBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottomMargin: 4
            height: 2.5
            radius: 1.25
            color: Qt.rgba(1, 1, 1, 0.18)

            Rectangle {
                width: parent.width * 0.35
                height: parent.height
                radius: 1.25
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: preview.firstColor }
                    GradientStop { position: 1; color: preview.lastColor }
                }
            }
        }
    }

    Component {
        id: bars
        EqualizerView {
            playing: true
            colors: look.visualizerColors
            count: 4
            maxH: 13
        }
    }
    Component {
        id: waves
        WaveView {
            playing: true
            colors: look.visualizerColors
        }
    }
    Component {
        id: circle
        VibratingCircleView {
            playing: true
            colors: look.visualizerColors
        }
    }
    Component {
        id: dots
        DotsView {
            playing: true
            colors: look.visualizerColors
            count: 3
        }
    }
    Component {
        id: clock
        MiniClockView {
            colors: look.visualizerColors
            showSeconds: preview.settings ? preview.settings.clockShowSeconds : false
            use24Hour: preview.settings ? preview.settings.clock24Hour : true
        }
    }
    Component {
        id: battery
        MiniBatteryView {
            colors: look.visualizerColors
        }
    }
    Component {
        id: gif
        GIFView {
            width: 36
            height: 30
            path: preview.settings ? preview.settings.gifPath : ""
            pixelPerfect: look.gifPixelPerfect
            playing: true
        }
    }
    Component {
        id: pet
        PetVisualizerView {
            petHeight: preview.settings ? preview.settings.collapsedHeight - 4 : 28
            playing: true
        }
    }
}
