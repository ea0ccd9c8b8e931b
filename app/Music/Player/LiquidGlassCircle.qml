import QtQuick

// The circular glass behind a round button: a faint frosted disc with a hairline rim.
// (There is no system glass material here; this is the thin-material look.)
Item {
    id: glass

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.12)
        border.color: Qt.rgba(1, 1, 1, 0.22)
        border.width: 0.5
    }
    Rectangle {
        // The top light of the glass.
        anchors.fill: parent
        anchors.margins: 1
        radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.10) }
            GradientStop { position: 0.6; color: Qt.rgba(1, 1, 1, 0) }
        }
    }
}
