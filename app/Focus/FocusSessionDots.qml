import QtQuick

// Four dots, one lit per focus period completed in the current round of four.
Row {
    id: dots

    property int lit: 0
    property color accent: "white"

    spacing: 8

    Repeater {
        model: 4

        Rectangle {
            required property int index

            width: 7
            height: 7
            radius: 3.5
            color: index < dots.lit ? dots.accent
                                                                  : Qt.rgba(1, 1, 1, 0.3)
        }
    }
}
