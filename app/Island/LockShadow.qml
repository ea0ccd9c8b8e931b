import QtQuick
import Qt5Compat.GraphicalEffects

// The lock button's shadow, as its layer's effect.
DropShadow {
    color: Qt.rgba(0, 0, 0, 0.6)
    radius: 2
    verticalOffset: 0.5
    samples: 5
}
