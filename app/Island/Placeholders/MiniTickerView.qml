import QtQuick

// Stands in for the tools view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "MiniTickerView"
    property var ticker: null
    property string currency
}
