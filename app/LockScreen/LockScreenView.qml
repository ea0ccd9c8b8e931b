import QtQuick
import Nimbrel.Localization
import Nimbrel.LockScreen
import Nimbrel.Music.Visuals
import Nimbrel.Scenes
import Nimbrel.Weather
import Nimbrel.Settings

// The full-screen clock of the lock screen, the screensaver and the preview: black or a
// scene under a veil, the clock in the middle, and in the preview only the hint telling how
// to leave. A click anywhere asks to leave. Every size and text is LockScreenFace's.
Item {
    id: root

    property Settings settings: null
    property var scenes: null
    property bool preview: false
    // Off for a view that stands still (a render that pins the time).
    property bool running: true
    property alias pinnedTime: face.pinnedTime
    readonly property alias face: face

    signal exitRequested()

    LockScreenFace {
        id: face

        settings: root.settings
        scenes: root.scenes
        canvasWidth: root.width
        canvasHeight: root.height
        running: root.running && root.visible
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        objectName: "scene"
        anchors.fill: parent
        clip: true
        visible: face.sceneSlug !== ""

        ScenePoster {
            anchors.fill: parent
            visible: String(face.videoUrl) === ""
            slug: face.sceneSlug
        }
        Loader {
            anchors.fill: parent
            active: String(face.videoUrl) !== ""
            sourceComponent: VideoBGView {
                fileUrl: face.videoUrl
                anchorY: face.anchorY
                playing: root.running
                fill: true
            }
        }
        Rectangle {
            objectName: "veil"
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.55) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.25) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.6) }
            }
        }
    }

    Column {
        objectName: "digital"
        visible: !face.analog
        anchors.centerIn: parent
        width: parent.width - 0.08 * parent.width
        spacing: face.spacing

        ClockText {
            objectName: "time"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            height: implicitHeight
            text: face.timeText
            pixelSize: face.fontSize
            weight: face.fontWeight
            design: face.fontDesign
            colors: [face.textColor]
            glowColor: face.glowColor
            glowRadius: face.glowRadius
            minimumScale: 0.3
        }
        Text {
            objectName: "date"
            visible: face.showDate
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            horizontalAlignment: Text.AlignHCenter
            text: face.dateText
            color: Qt.rgba(1, 1, 1, 0.65)
            font.pixelSize: face.dateSize
            font.weight: Font.Medium
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.max(1, face.dateSize / 2)
            maximumLineCount: 1
        }
    }

    Column {
        objectName: "analog"
        visible: face.analog
        anchors.centerIn: parent
        spacing: face.spacing

        AnalogClock {
            anchors.horizontalCenter: parent.horizontalCenter
            width: face.dialSize
            height: face.dialSize
            time: face.now
            showSeconds: face.showSeconds
            theme: face.analogTheme
        }
        Text {
            visible: face.showDate
            anchors.horizontalCenter: parent.horizontalCenter
            text: face.dateText
            color: Qt.rgba(1, 1, 1, 0.65)
            font.pixelSize: face.dateSize
            font.weight: Font.Medium
            maximumLineCount: 1
        }
    }

    Text {
        objectName: "exitHint"
        visible: root.preview
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 42
        text: Loc.t("lock.exitHint")
        color: Qt.rgba(1, 1, 1, 0.5)
        font.pixelSize: 13
        font.weight: Font.Medium
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.exitRequested()
    }
}
