import QtQuick
import QtQuick.Controls.Fusion
import QtMultimedia
import Nimbrel.Localization
import Nimbrel.Mirror
import Nimbrel.Music.Visuals
import Nimbrel.Platform

// The island's mirror tab: the live camera, flipped like a mirror until the button says
// otherwise, or what keeps it from showing. The camera runs only while this view exists.
Rectangle {
    id: root

    readonly property alias camera: cam

    color: "black"
    radius: 18
    clip: true

    CameraMirror {
        id: cam
    }

    Component.onCompleted: cam.start()
    Component.onDestruction: {
        cam.attachOutput(null)
        cam.stop()
    }

    Loader {
        objectName: "preview"
        anchors.fill: parent
        active: cam.status === CameraMirror.Ready
        sourceComponent: Item {
            id: preview

            // Under the software renderer, which draws no VideoOutput, the picture is
            // painted instead.
            readonly property bool painted: GraphicsInfo.api === GraphicsInfo.Software
            // The camera follows the output that draws.
            readonly property var target: painted ? paintedOutput.videoSink : output

            onTargetChanged: cam.attachOutput(target)
            Component.onCompleted: cam.attachOutput(target)

            // Both fill the panel and are cropped, never letterboxed.
            VideoOutput {
                id: output

                anchors.fill: parent
                visible: !preview.painted
                fillMode: VideoOutput.PreserveAspectCrop
                transform: Scale {
                    origin.x: output.width / 2
                    xScale: cam.mirrored ? -1 : 1
                }
            }

            SoftwareVideo {
                id: paintedOutput

                objectName: "paintedVideo"
                anchors.fill: parent
                visible: preview.painted
                fillMode: SoftwareVideo.PreserveAspectCrop
                transform: Scale {
                    origin.x: paintedOutput.width / 2
                    xScale: cam.mirrored ? -1 : 1
                }
            }

            Button {
                objectName: "flipButton"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                leftPadding: 12
                rightPadding: 12
                topPadding: 7
                bottomPadding: 7
                Accessible.name: cam.flipText
                onClicked: cam.toggleMirrored()
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.45)
                }
                contentItem: Row {
                    spacing: 5
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow.left.and.right"
                        size: 12
                        color: "white"
                    }
                    Text {
                        objectName: "flipText"
                        text: cam.flipText
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }

    Column {
        objectName: "opening"
        anchors.centerIn: parent
        spacing: 10
        visible: cam.status === CameraMirror.Idle || cam.status === CameraMirror.Requesting

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
            width: 24
            height: 24
            palette.dark: "white"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("mediaui.openingCamera")
            color: Qt.rgba(1, 1, 1, 0.9)
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }

    Column {
        objectName: "noCamera"
        anchors.centerIn: parent
        spacing: 10
        visible: cam.status === CameraMirror.NoCamera

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "video.slash.fill"
            size: 30
            color: Qt.rgba(1, 1, 1, 0.85)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("mediaui.noCamera")
            color: Qt.rgba(1, 1, 1, 0.9)
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }

    Column {
        objectName: "denied"
        anchors.centerIn: parent
        width: parent.width - 36
        spacing: 10
        visible: cam.status === CameraMirror.Denied

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "video.slash.fill"
            size: 30
            color: Qt.rgba(1, 1, 1, 0.85)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("mediaui.notGranted")
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        // No settings page grants a camera on Linux: the help says what does.
        Text {
            objectName: "deniedHelp"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Loc.t("mediaui.deniedHelpLinux")
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 11
        }
    }
}
