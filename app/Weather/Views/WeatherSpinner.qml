import QtQuick
import QtQuick.Controls

// The weather widget's spinner while the weather loads, in a file of its own: the toolkit's
// controls are loaded only once a widget waits for the weather, not with the widget.
BusyIndicator {
    objectName: "spinner"
    width: 22
    height: 22
    running: visible
    palette.dark: "white"
}
