import QtQuick

// Stands in for the weather and clock view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "WeatherView"
    property var weather: null
    property var settings
}
