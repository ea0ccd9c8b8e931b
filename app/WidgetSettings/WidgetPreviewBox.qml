import QtQuick

// The black rounded box, `height` points high and as wide as it is given, that holds a
// pane's live preview 16 points in from every side. It does not clip its content.
Item {
    id: box

    default property alias content: inner.data

    implicitWidth: 300
    implicitHeight: 120

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "black"
    }

    Item {
        id: inner

        anchors.fill: parent
        anchors.margins: 16
    }
}
