import QtQuick
import QtQuick.Shapes
import Nimbrel.Platform

// A place to drop files: a dashed rounded frame in its accent colour with a symbol and a
// title. `dropped` carries the dropped file URLs.
Item {
    id: zone

    property string title
    property string icon
    property color accent: "teal"
    property var dashes: [6, 5]
    readonly property bool hovered: drop.containsDrag

    signal dropped(var urls)

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(zone.accent.r, zone.accent.g, zone.accent.b, zone.hovered ? 0.22 : 0.1)
    }

    Shape {
        anchors.fill: parent
        antialiasing: true

        ShapePath {
            strokeColor: Qt.rgba(zone.accent.r, zone.accent.g, zone.accent.b, 0.9)
            strokeWidth: 1.5
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            // Qt measures dashes in stroke widths.
            dashPattern: [zone.dashes[0] / 1.5, zone.dashes[1] / 1.5]
            startX: 16; startY: 0.75
            PathLine { x: zone.width - 16; y: 0.75 }
            PathArc { x: zone.width - 0.75; y: 16; radiusX: 15.25; radiusY: 15.25 }
            PathLine { x: zone.width - 0.75; y: zone.height - 16 }
            PathArc { x: zone.width - 16; y: zone.height - 0.75; radiusX: 15.25; radiusY: 15.25 }
            PathLine { x: 16; y: zone.height - 0.75 }
            PathArc { x: 0.75; y: zone.height - 16; radiusX: 15.25; radiusY: 15.25 }
            PathLine { x: 0.75; y: 16 }
            PathArc { x: 16; y: 0.75; radiusX: 15.25; radiusY: 15.25 }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 6

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: zone.icon
            size: 22
            color: zone.accent
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, zone.width - 16)
            text: zone.title
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }

    DropArea {
        id: drop

        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: (event) => {
            if (event.hasUrls) {
                zone.dropped(event.urls)
                event.acceptProposedAction()
            }
        }
    }
}
