import QtQuick
import Nimbrel.Platform
import Nimbrel.Scenes

// One scene of the library: its poster and name, and over them the state of its video file
// (downloading with its percentage, failed, not yet downloaded). A click selects or
// downloads it. Everything it shows is handed in, from the card model.
Item {
    id: card

    property string slug
    property string name
    property bool selected: false
    // At most one is true: the card model's status.
    property bool downloading: false
    property bool failed: false
    property bool notReady: true
    property string percentText
    // Why the download failed (offline, host not found, too large), shown under the mark.
    property string failureHint
    property color accent: "white"
    signal tapped()

    height: 86
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.description: failed ? failureHint : ""

    Rectangle {
        id: frame

        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.06)
        clip: true

        ScenePoster {
            anchors.fill: parent
            slug: card.slug
        }
        // The shade the name sits on: deep enough under it that white reads at 4.5:1 on the
        // brightest poster.
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.3; color: "transparent" }
                GradientStop { position: 0.6; color: Qt.rgba(0, 0, 0, 0.56) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.78) }
            }
        }

        Rectangle {
            objectName: "downloading"
            anchors.fill: parent
            visible: card.downloading
            color: Qt.rgba(0, 0, 0, 0.4)

            Column {
                anchors.centerIn: parent
                spacing: 4

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "arrow.down.circle.fill"
                    size: 14
                    color: "white"
                    opacity: 0.9
                }
                Text {
                    objectName: "percent"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.percentText
                    color: "white"
                    font.pixelSize: 11
                    font.bold: true
                }
            }
        }
        Rectangle {
            objectName: "failed"
            anchors.fill: parent
            visible: card.failed
            color: Qt.rgba(0, 0, 0, 0.4)

            Column {
                anchors.centerIn: parent
                // Clear of the name along the bottom.
                anchors.verticalCenterOffset: -9
                width: parent.width - 20
                spacing: 4

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "exclamationmark.arrow.triangle.2.circlepath"
                    size: 18
                    color: "white"
                }
                Text {
                    objectName: "failureHint"
                    width: parent.width
                    visible: card.failureHint !== ""
                    text: card.failureHint
                    horizontalAlignment: Text.AlignHCenter
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
        Rectangle {
            objectName: "notReady"
            anchors.fill: parent
            visible: card.notReady
            color: Qt.rgba(0, 0, 0, 0.5)

            Icon {
                anchors.centerIn: parent
                name: "arrow.down.circle.fill"
                size: 34
                color: "white"
            }
        }

        Text {
            objectName: "name"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            text: card.name
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    // The outline, drawn inside the edge over everything.
    Rectangle {
        objectName: "outline"
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: card.selected ? 2.5 : 1
        border.color: card.selected ? card.accent : Qt.rgba(1, 1, 1, 0.12)
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
}
