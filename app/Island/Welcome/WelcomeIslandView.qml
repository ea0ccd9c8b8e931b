import QtQuick
import Nimbrel.Island.Welcome
import Nimbrel.Localization
import Nimbrel.Platform

// The welcome panel: the word written by hand, the subtitle, and the start button that
// appears once the word has been written for the first time. It fills what it is offered
// and centres its column in it.
Item {
    id: root

    // Pressing the start button.
    signal start()

    property bool showButton: false

    WelcomeScriptClock {
        id: clock
        objectName: "scriptClock"
        onWritten: root.showButton = true
    }

    // Seconds since the view appeared, for as long as it is shown. One long linear run
    // rather than a loop: the clock's timeline repeats by itself, and a looping animation
    // would go back to the first pass.
    NumberAnimation {
        id: run
        objectName: "scriptRun"
        target: clock
        property: "time"
        from: 0
        to: 86400
        duration: 86400 * 1000
        loops: Animation.Infinite
        running: root.visible
    }

    onVisibleChanged: {
        if (visible) {
            // Shown anew: a fresh first pass with the button hidden again.
            root.showButton = false
            clock.restart()
        }
    }

    Column {
        id: column

        anchors.centerIn: parent
        width: parent.width
        spacing: 0

        WelcomeScript {
            id: script
            objectName: "script"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 270
            height: 62
            head: clock.head
            tail: clock.tail
        }

        // The flexible space: whatever the other rows leave, at least 8.
        Item {
            width: 1
            height: Math.max(8, root.height - script.height - subtitle.height - button.height)
        }

        Text {
            id: subtitle
            objectName: "subtitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Loc.t("welcome.subtitle")
            color: Qt.rgba(1, 1, 1, 0.65)
            // 12.5 in the design; Qt Quick sizes text in whole pixels (a size in points
            // would depend on the screen's DPI). It may shrink to 70 % of 12.5 before it
            // elides.
            font.pixelSize: 13
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Item {
            id: button
            objectName: "startButton"

            readonly property real topPadding: 10

            anchors.horizontalCenter: parent.horizontalCenter
            width: capsule.width
            height: capsule.height + topPadding

            Rectangle {
                id: capsule

                y: button.topPadding
                width: label.implicitWidth + 2 * 18
                height: label.implicitHeight + 2 * 7
                radius: height / 2
                color: "white"
                opacity: root.showButton ? 1 : 0
                scale: root.showButton ? 1 : 0.9

                // Ease-out, 0.6 s.
                Behavior on opacity {
                    NumberAnimation { duration: 600; easing.type: Easing.BezierSpline
                                      easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
                }
                Behavior on scale {
                    NumberAnimation { duration: 600; easing.type: Easing.BezierSpline
                                      easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
                }

                Row {
                    id: label

                    anchors.centerIn: parent
                    spacing: 6

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Loc.t("welcome.start")
                        color: "black"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow.right"
                        size: 11
                        color: "black"
                    }
                }

                MouseArea {
                    objectName: "startArea"
                    anchors.fill: parent
                    enabled: root.showButton
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.start()
                }
            }
        }
    }
}
