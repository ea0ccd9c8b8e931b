import QtQuick

// A value of the wrong type for a typed property.
Item {
    Image {
        sourceSize: Qt.rect(0, 0, 1, 1)
    }
}
