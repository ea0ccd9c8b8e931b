import QtQuick
import Nimbrel.Equalizer

// A read-only picture of the ten bands at 60 %, for previews: no meters, no input.
Item {
    id: preview

    // Ten gains in dB; missing bands stand at 0.
    property var gains: []
    property var labels: []

    implicitWidth: 276
    implicitHeight: 112

    Row {
        anchors.centerIn: parent
        spacing: 5
        scale: 0.6

        Repeater {
            model: 10
            EqBandSlider {
                required property int index
                value: index < preview.gains.length ? preview.gains[index] : 0
                freqLabel: index < preview.labels.length ? preview.labels[index] : ""
                interactive: false
            }
        }
    }
}
