import QtQuick
import Nimbrel.Equalizer

// One band of the equaliser: its frequency above, the track with the thumb (and the live
// level when `level` is 0 or more), its gain below. `edited` carries a gain the user set.
Column {
    id: band

    property real value: 0
    property string freqLabel
    property real level: -1
    property real range: 12
    property real trackH: 150
    property real colW: 40
    property real thumbH: 24
    property real thumbW: 22
    property bool interactive: true

    signal edited(real value)

    // What the track shows: a preset, a reset or another view moves the thumb smoothly; a
    // drag moves it at once.
    property real shown: value
    Behavior on shown {
        enabled: !track.pressed
        NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
    }

    spacing: 3

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: band.freqLabel
        color: Qt.rgba(1, 1, 1, 0.5)
        font.pixelSize: 9
        font.weight: Font.Medium
    }

    EqBandTrack {
        id: track

        width: band.colW
        height: band.trackH
        value: band.shown
        level: band.level
        range: band.range
        thumbHeight: band.thumbH
        thumbWidth: band.thumbW
        interactive: band.interactive
        onEdited: value => band.edited(value)
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: EqStyle.db(band.value)
        color: Qt.rgba(1, 1, 1, EqStyle.bright(band.value) ? 0.7 : 0.5)
        font.pixelSize: 8
        font.weight: Font.Medium
    }
}
