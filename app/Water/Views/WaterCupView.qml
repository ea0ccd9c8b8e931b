import QtQuick
import Nimbrel.Platform
import Nimbrel.Water
import Nimbrel.Weather
import Nimbrel.Settings

// The nook's water widget (and the settings pane's live cup): the animated glass with the
// percentage on it and the day's millilitres below, a plus and a minus button beside it.
Item {
    id: root

    property Settings settings: null

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    WaterDay {
        id: day

        settings: root.settings
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 20

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7

            WaterGlass {
                id: glass

                objectName: "glass"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 50
                height: 68
                progress: day.progress
                cupStyle: day.cupStyle

                // The island's rain settles on the water's target level.
                Item {
                    x: glass.rainRect.x
                    y: glass.rainRect.y
                    width: glass.rainRect.width
                    height: glass.rainRect.height
                    RainCollide.enabled: true
                }

                Text {
                    objectName: "percent"
                    anchors.centerIn: parent
                    text: day.percentText
                    color: "white"
                    font.family: Fonts.roundedFamily
                    font.pixelSize: 13
                    font.weight: Font.Black
                    style: Text.Raised
                    styleColor: Qt.rgba(0, 0, 0, 0.5)
                }
            }
            Text {
                objectName: "goalLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, root.width > 0 ? root.width - 52 : implicitWidth)
                horizontalAlignment: Text.AlignHCenter
                text: day.goalText
                color: Qt.rgba(1, 1, 1, 0.92)
                font.family: Fonts.roundedFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 9

            WaterStepButton {
                objectName: "plus"
                symbol: "plus"
                tinted: true
                accent: day.accent
                onClicked: day.add()
            }
            WaterStepButton {
                objectName: "minus"
                symbol: "minus"
                enabled: day.canRemove
                onClicked: day.remove()
            }
        }
    }
}
