import QtQuick

// A 4-point bar: a capsule track with the accent share of the width from the leading edge.
Item {
    id: track

    property real fraction: 0

    implicitHeight: 4

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.08)
    }
    Rectangle {
        width: parent.width * Math.max(0, Math.min(1, track.fraction))
        height: parent.height
        radius: 2
        color: Qt.rgba(0.48, 0.90, 0.77, 1)
    }
}
