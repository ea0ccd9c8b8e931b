import QtQuick
import QtQuick.Shapes
import Nimbrel.Drawing
import Nimbrel.Platform
import Nimbrel.Music.Player

// A place to drop files: a rounded zone in its accent colour with a symbol and a title. It
// lights up while a drag of files hovers over it, and its dashed border marches meanwhile.
// `dropped` carries the local files of a drop (never an empty list).
Item {
    id: zone

    property string title
    property string icon
    property color accent: "teal"
    // The border's dash pattern, in points.
    property var dash: [6, 5]
    readonly property bool targeted: drop.containsDrag
    // Where the border's dashes start along its path.
    property real dashPhase: 0

    signal dropped(var urls)

    property real strokeWidth: targeted ? 2 : 1.5
    // The border is stroked inside the zone's edge.
    readonly property real inset: strokeWidth / 2

    Behavior on strokeWidth { SpringMotion { curve: IslandSprings.make(0.25, 0.7) } }

    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(zone.accent.r, zone.accent.g, zone.accent.b, zone.targeted ? 0.5 : 0.1)
        Behavior on color { ColorAnimation { duration: 250 } }
    }

    Shape {
        objectName: "border"
        anchors.fill: parent
        antialiasing: true

        ShapePath {
            strokeColor: Qt.rgba(zone.accent.r, zone.accent.g, zone.accent.b,
                                 zone.targeted ? 0.95 : 0.4)
            strokeWidth: zone.strokeWidth
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            miterLimit: 10
            // Qt measures dashes and their offset in stroke widths.
            dashPattern: zone.dash.map(d => d / zone.strokeWidth)
            dashOffset: zone.dashPhase / zone.strokeWidth
            startX: 16; startY: zone.inset
            PathLine { x: zone.width - 16; y: zone.inset }
            PathArc { x: zone.width - zone.inset; y: 16; radiusX: 16 - zone.inset; radiusY: 16 - zone.inset }
            PathLine { x: zone.width - zone.inset; y: zone.height - 16 }
            PathArc { x: zone.width - 16; y: zone.height - zone.inset; radiusX: 16 - zone.inset; radiusY: 16 - zone.inset }
            PathLine { x: 16; y: zone.height - zone.inset }
            PathArc { x: zone.inset; y: zone.height - 16; radiusX: 16 - zone.inset; radiusY: 16 - zone.inset }
            PathLine { x: zone.inset; y: 16 }
            PathArc { x: 16; y: zone.inset; radiusX: 16 - zone.inset; radiusY: 16 - zone.inset }
        }
    }

    // The march: one pattern length every half second, for as long as the drag hovers.
    NumberAnimation {
        id: march

        objectName: "march"
        target: zone
        property: "dashPhase"
        from: 0
        to: DropFiles.marchDistance(zone.dash)
        duration: 500
        loops: Animation.Infinite
        easing.type: Easing.Linear
    }

    onTargetedChanged: {
        if (targeted) {
            dashPhase = 0
            march.restart()
        } else {
            march.stop()
            dashPhase = 0
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 8

        Icon {
            objectName: "icon"
            anchors.horizontalCenter: parent.horizontalCenter
            name: zone.icon
            size: 28
            color: zone.targeted ? "white" : zone.accent
            scale: zone.targeted ? 1.12 : 1
            Behavior on scale { SpringMotion { curve: IslandSprings.make(0.25, 0.7) } }
        }

        Text {
            objectName: "title"
            anchors.horizontalCenter: parent.horizontalCenter
            // A title longer than the zone is wide wraps, centred, rather than losing its end.
            // The box takes the zone's width (less a margin): a width bound to the text's
            // own width would be measured again with every wrap.
            width: Math.max(0, zone.width - 16)
            text: zone.title
            color: Qt.rgba(1, 1, 1, zone.targeted ? 1 : 0.8)
            font.pixelSize: 12
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    DropArea {
        id: drop

        anchors.fill: parent
        keys: ["text/uri-list"]
        // Always a copy, whatever the source proposes: the island keeps references to the
        // files, and a source that was told "move" would take the file out of its folder.
        onEntered: (drag) => drag.accept(Qt.CopyAction)
        onDropped: (event) => {
            const files = DropFiles.fileUrls(event.urls)
            if (files.length > 0)
                zone.dropped(files)
            // The drop counts as taken either way.
            event.accept(Qt.CopyAction)
        }
    }
}
