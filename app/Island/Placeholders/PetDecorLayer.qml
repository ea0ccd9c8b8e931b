import QtQuick

// Stands in for the pets view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "PetDecorLayer"
    property real petHeight: 16
    property bool playing: false
    property real bottomInset: 1
    property bool liveHeight: false
    property real heightFadeLo: 0
    property real heightFadeHi: 0
}
