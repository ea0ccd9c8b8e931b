import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Focus
import Nimbrel.Music.Visuals
import Nimbrel.Settings

// The full-screen focus room: the backdrop (the chosen scene's video, its softened poster
// until the video shows or when it cannot play, else a dark gradient), the timer (card, pill
// or off), the clock bar, the music capsule, and the tool rail at the left with the side
// panel it opened. The room's state is `room` (one per opening); the timer, sounds, tasks and
// scenes are the shared models.
Item {
    id: stage

    property var room: null
    property var timer: FocusTimer
    property var mixer: FocusSoundMixer
    property var tasks: FocusTasksStore
    // The scene library; none shows the gradient and no scenes panel.
    property var store: null
    // The application's music controller and settings, for the music capsule.
    property var music: null
    property Settings settings: null

    readonly property color accent: timer ? timer.accent : "white"

    // Backdrop, then a scrim that keeps white text legible.
    Item {
        objectName: "backdrop"
        anchors.fill: parent
        clip: true

        Rectangle {
            objectName: "fallback"
            anchors.fill: parent
            visible: !poster.visible
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0.10, 0.10, 0.10, 1) }
                GradientStop { position: 1; color: Qt.rgba(0.04, 0.04, 0.04, 1) }
            }
        }
        FocusBlurredPoster {
            id: poster

            objectName: "poster"
            anchors.fill: parent
            slug: stage.store ? stage.store.selected : ""
            visible: slug !== ""
        }
        // Transparent until its first frame shows, so the poster stands in until then.
        Loader {
            objectName: "video"
            anchors.fill: parent
            active: stage.store !== null && stage.store.selectedUrl.toString() !== ""
            sourceComponent: VideoBGView {
                fileUrl: stage.store.selectedUrl
                anchorY: 0.5
                playing: true
                fill: true
                onFailed: stage.store.playbackFailed(stage.store.selected)
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.45) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.15) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.45) }
        }
    }

    FocusTimerCard {
        objectName: "card"
        anchors.centerIn: parent
        timer: stage.timer
        opacity: stage.room && stage.room.showsCard ? 1 : 0
        scale: opacity > 0.99 ? 1 : 1.04
        visible: opacity > 0
        onMinimize: stage.room.minimize()
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }

    Column {
        objectName: "clockBar"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 28
        spacing: 2
        opacity: stage.room && !stage.room.showsPill ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Text {
            objectName: "time"
            anchors.right: parent.right
            text: stage.room ? stage.room.timeText : ""
            color: "white"
            font.family: Fonts.roundedFamily
            font.pixelSize: 40
            font.bold: true
        }
        Text {
            objectName: "date"
            anchors.right: parent.right
            text: stage.room ? stage.room.dateText : ""
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }

    FocusCompactPill {
        objectName: "pill"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 28
        timer: stage.timer
        opacity: stage.room && stage.room.showsPill ? 1 : 0
        visible: opacity > 0
        onExpand: stage.room.expandCard()
        onTurnOff: stage.room.hideTimer()
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }

    FocusMusicPlayer {
        objectName: "musicPlayer"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 34
        music: stage.music
        settings: stage.settings
    }

    // The left dock: the rail and the open panel.
    Row {
        x: 20
        y: 20
        height: parent.height - 40
        spacing: 12

        Rectangle {
            id: rail

            width: 54
            height: railColumn.implicitHeight + 20
            radius: 27
            color: Qt.rgba(0, 0, 0, 0.4)
            border.color: Qt.rgba(1, 1, 1, 0.1)
            border.width: 1
            z: 1

            Column {
                id: railColumn

                anchors.centerIn: parent
                spacing: 8

                FocusRailButton {
                    objectName: "railSound"
                    icon: "slider.horizontal.3"
                    label: Loc.t("focus.tipSound")
                    accent: stage.accent
                    tagShown: stage.room === null || stage.room.railTagsShown
                    active: stage.room !== null && stage.room.soundOpen
                    onClicked: stage.room.toggleSound()
                }
                FocusRailButton {
                    objectName: "railScenes"
                    visible: stage.store !== null
                    icon: "photo.fill"
                    label: Loc.t("focus.sceneLibrary")
                    accent: stage.accent
                    tagShown: stage.room === null || stage.room.railTagsShown
                    active: stage.room !== null && stage.room.scenesOpen
                    onClicked: stage.room.toggleScenes()
                }
                FocusRailButton {
                    objectName: "railTasks"
                    icon: "checklist"
                    label: Loc.t("focus.tipTasks")
                    accent: stage.accent
                    tagShown: stage.room === null || stage.room.railTagsShown
                    active: stage.room !== null && stage.room.tasksOpen
                    onClicked: stage.room.toggleTasks()
                }
                FocusRailButton {
                    objectName: "railTimer"
                    icon: "timer"
                    label: Loc.t("focus.tipTimer")
                    accent: stage.accent
                    tagShown: stage.room === null || stage.room.railTagsShown
                    active: stage.room !== null && stage.room.timerOpen
                    onClicked: stage.room.toggleTimer()
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 22
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.15)
                }
                FocusRailButton {
                    objectName: "railExit"
                    icon: "rectangle.portrait.and.arrow.right"
                    label: Loc.t("focus.exit")
                    accent: stage.accent
                    tagShown: stage.room === null || stage.room.railTagsShown
                    onClicked: stage.room.close()
                }
            }
        }

        FocusPanelChrome {
            objectName: "scenesPanel"
            visible: stage.store !== null && stage.room !== null && stage.room.scenesOpen
            height: parent.height
            title: Loc.format("focus.allScenes", [stage.store ? stage.store.sceneCount : 0])
            onCloseClicked: stage.room.closePanel()

            FocusScenesPanel {
                anchors.fill: parent
                store: stage.store
                accent: stage.accent
            }
        }
        FocusPanelChrome {
            objectName: "soundPanel"
            visible: stage.room !== null && stage.room.soundOpen
            height: parent.height
            title: Loc.t("focus.tipSound")
            onCloseClicked: stage.room.closePanel()

            FocusSoundPanel {
                anchors.fill: parent
                mixer: stage.mixer
                accent: stage.accent
            }
        }
        FocusPanelChrome {
            objectName: "tasksPanel"
            visible: stage.room !== null && stage.room.tasksOpen
            height: parent.height
            title: Loc.t("focus.tipTasks")
            onCloseClicked: stage.room.closePanel()

            FocusTasksPanel {
                anchors.fill: parent
                tasks: stage.tasks
                room: stage.room
                accent: stage.accent
            }
        }
        FocusPanelChrome {
            objectName: "timerPanel"
            visible: stage.room !== null && stage.room.timerOpen
            height: parent.height
            title: Loc.t("focus.tipTimer")
            onCloseClicked: stage.room.closePanel()

            FocusTimerPanel {
                width: parent.width
                timer: stage.timer
                accent: stage.accent
            }
        }
    }
}
