import QtQuick
import Qt5Compat.GraphicalEffects

// The status corner row's shadow, as its layer's effect.
DropShadow {
    color: Qt.rgba(0, 0, 0, 0.35)
    radius: 2
    samples: 5
    horizontalOffset: 0
    verticalOffset: 0.5
}
