import QtQuick
import Nimbrel.Weather
import Nimbrel.Settings

// The clock widget: the digital or the analog face as the settings say, tinted by the
// music, the custom colour or the theme; it ticks once a second while it is shown.
Item {
    id: root

    property Settings settings: null
    property var music: null
    // The colour a preview without music follows.
    property color previewColor: "transparent"

    ClockFace {
        id: clockFace

        settings: root.settings
        hasMusic: root.music !== null
        musicTitle: root.music ? root.music.title : ""
        musicColor: root.music ? root.music.artworkColor : "black"
        previewColor: root.previewColor
        running: root.visible
    }

    Loader {
        objectName: "face"
        anchors.fill: parent
        sourceComponent: clockFace.analog ? analogFace : digitalFace
    }

    Component {
        id: digitalFace
        DigitalClock {
            face: clockFace
        }
    }
    Component {
        id: analogFace
        AnalogClock {
            time: clockFace.now
            showSeconds: clockFace.showSeconds
            theme: clockFace.analogTheme
            tint: clockFace.analogTint
        }
    }
}
