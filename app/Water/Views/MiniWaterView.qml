import QtQuick
import Nimbrel.Platform
import Nimbrel.Water
import Nimbrel.Settings

// The water item of the compact slots: a drop that fills with the day's progress and the
// millilitres drunk today, on one line at its own size.
Row {
    id: root

    property Settings settings: null
    property color color: "white"

    spacing: 4

    WaterDay {
        id: day

        settings: root.settings
    }

    WaterDropIcon {
        objectName: "drop"
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        progress: day.progress
        color: day.accent
    }
    Text {
        objectName: "amount"
        anchors.verticalCenter: parent.verticalCenter
        text: day.compactText
        color: root.color
        font.family: Fonts.roundedFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 5
        maximumLineCount: 1
    }
}
