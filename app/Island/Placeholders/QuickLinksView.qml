import QtQuick

// Stands in for the tools view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "QuickLinksView"
    property var links: []
    property bool compact: false
    property string theme
    property int perRow: 4
    property bool showName: true
}
