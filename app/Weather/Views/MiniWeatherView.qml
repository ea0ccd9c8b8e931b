import QtQuick
import Nimbrel.Platform
import Nimbrel.Weather

// The weather of a compact slot: its symbol and temperature on one line, sized to its
// content; a cloud and "—" until there is data.
Row {
    id: root

    property var weather: null
    // The text takes the colour it is given.
    property color color: "white"

    spacing: 4

    MiniWeather {
        id: mini

        weather: root.weather
    }

    Icon {
        objectName: "symbol"
        anchors.verticalCenter: parent.verticalCenter
        name: mini.symbol
        size: 14
        color: mini.symbolColor
    }
    ClockText {
        objectName: "temperature"
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        height: implicitHeight
        text: mini.temperature
        pixelSize: 13
        weight: Font.DemiBold
        design: ClockText.Rounded
        colors: [root.color]
    }
}
