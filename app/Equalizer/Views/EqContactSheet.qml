import QtQuick
import Nimbrel.Equalizer
import Nimbrel.Settings

// The equaliser's contact sheet: the panel as the island shows it, the band row with
// meters, and the settings pane's preview, on a grey ground.
Rectangle {
    id: sheet

    property Settings settings: null
    property real panelWidth: 560
    property var demoLevels: []
    readonly property var gains: settings ? settings.eqGains : [] // qmllint disable type

    implicitWidth: stack.implicitWidth + 48
    implicitHeight: stack.implicitHeight + 48
    color: Qt.rgba(0.45, 0.45, 0.45, 1)

    EqPanelModel {
        id: labels
    }

    Column {
        id: stack

        anchors.centerIn: parent
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: sheet.panelWidth
            height: 380
            radius: 30
            color: "black"

            EqualizerPanelView {
                anchors.fill: parent
                anchors.leftMargin: 44
                anchors.rightMargin: 54
                anchors.topMargin: 50
                anchors.bottomMargin: 40
                settings: sheet.settings
                controller: null
                sheetMode: true
            }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: bands.implicitWidth + 88
            height: bands.implicitHeight + 60
            radius: 30
            color: "black"

            Row {
                id: bands

                anchors.centerIn: parent
                spacing: 5

                Repeater {
                    model: 10
                    EqBandSlider {
                        required property int index
                        value: index < sheet.gains.length ? sheet.gains[index] : 0
                        freqLabel: labels.bandLabels[index]
                        level: index < sheet.demoLevels.length ? sheet.demoLevels[index] : -1
                        interactive: false
                    }
                }
            }
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 430
            height: 150 + 16

            Rectangle {
                anchors.fill: parent
                anchors.margins: 8
                radius: 20
                color: "black"

                EqBandPreview {
                    anchors.centerIn: parent
                    gains: sheet.gains
                    labels: labels.bandLabels
                }
            }
        }
    }
}
