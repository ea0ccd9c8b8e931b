import QtQuick
import Nimbrel.Drawing
import Nimbrel.QuickControls
import Nimbrel.Settings

// The "--qc-sheet" picture: the dial open and collapsed in mock island corners, and the
// HUD in its stored look and two fixed ones, all at fixed levels.
Rectangle {
    id: sheet

    property Settings settings: null
    property var center: null

    color: Qt.rgba(0.45, 0.45, 0.45, 1)
    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48

    component MockCorner: Item {
        id: corner

        required property real value
        required property int mode
        required property bool collapsed

        width: 330
        height: 170

        NotchShape {
            anchors.fill: parent
            topRadius: 30
            bottomRadius: 44
            ringInset: 16
            leftRing: 0
            rightRing: 0
            fillColor: "black"
        }

        Item {
            anchors.fill: parent
            clip: true

            CornerArcSlider {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                settings: sheet.settings
                center: sheet.center
                sheetValue: corner.value
                sheetMode: corner.mode
                sheetCollapsed: corner.collapsed
                sheetNoScrim: false
            }
        }

        // The island's outline cuts the dial: the sheet's ground is laid over what lies
        // outside it, which every renderer draws alike (a layer mask would vanish under the
        // software one).
        NotchShape {
            anchors.fill: parent
            topRadius: 30
            bottomRadius: 44
            ringInset: 16
            leftRing: 0
            rightRing: 0
            fillColor: sheet.color
            outside: true
        }
    }

    component SheetHud: Item {
        id: frame

        required property real value
        required property int mode
        property string hudStyle: sheet.settings ? sheet.settings.qcHudStyle : "pill"
        property color levelColor: sheet.settings ? sheet.settings.qcHudColor : "white"

        width: 92
        height: 264

        QcHudView {
            anchors.centerIn: parent
            center: sheet.center
            settings: sheet.settings
            sheetValue: frame.value
            sheetMode: frame.mode
            forceOn: true
            hudStyle: frame.hudStyle
            levelColor: frame.levelColor
        }
    }

    Column {
        id: column

        x: 24
        y: 24
        spacing: 18

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18

            MockCorner { value: 0.68; mode: QcLook.volumeMode; collapsed: false }
            MockCorner { value: 0.35; mode: QcLook.brightnessMode; collapsed: false }
        }

        MockCorner {
            anchors.horizontalCenter: parent.horizontalCenter
            value: 0.5
            mode: QcLook.volumeMode
            collapsed: true
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 26

            SheetHud { value: 0.68; mode: QcLook.volumeMode }
            SheetHud { value: 0.35; mode: QcLook.brightnessMode }
            SheetHud { value: 0.0; mode: QcLook.volumeMode }
            SheetHud { value: 0.68; mode: QcLook.volumeMode; hudStyle: "bars"; levelColor: "yellow" }
            SheetHud { value: 0.68; mode: QcLook.brightnessMode; hudStyle: "slim"; levelColor: "cyan" }
        }
    }
}
