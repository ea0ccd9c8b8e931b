import QtQuick
import Qt5Compat.GraphicalEffects
import Nimbrel.Platform
import Nimbrel.QuickControls
import Nimbrel.Settings

// The level HUD: a vertical pill, segments or a slim bar at the left of its 76 × 200 box,
// sliding in from the left while shown. With fixed values (sheetValue, sheetMode, forceOn)
// it is a picture of the centre that never reads its levels.
Item {
    id: hud

    property var center: null
    property Settings settings: null
    property var sheetValue: undefined
    property var sheetMode: undefined
    property bool forceOn: false
    // The stored look unless a caller fixes another.
    property string hudStyle: settings ? settings.qcHudStyle : "pill"
    property color levelColor: settings ? settings.qcHudColor : "white"

    readonly property bool shown: forceOn || (center !== null && center.hudVisible)
    readonly property int style: QcLook.hudStyle(hudStyle)
    readonly property bool slim: style === 2

    implicitWidth: 76
    implicitHeight: 200

    QcLevelSource {
        id: source

        center: hud.center
        sheetValue: hud.sheetValue
        sheetMode: hud.sheetMode
    }

    Item {
        id: body

        objectName: "hudBody"
        width: hud.slim ? 16 : 38
        height: 156
        anchors.verticalCenter: parent.verticalCenter
        x: (hud.width - width) / 2 + (hud.shown ? 0 : -78)
        opacity: hud.shown ? 1 : 0
        scale: hud.shown ? 1 : 0.92
        transformOrigin: Item.Left

        Behavior on x { NumberAnimation { duration: hud.shown ? 340 : 300; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: hud.shown ? 340 : 300; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: hud.shown ? 340 : 300; easing.type: Easing.OutCubic } }

        HudPainter {
            id: painter

            anchors.fill: parent
            hudStyle: hud.style
            value: source.value
            levelColor: hud.levelColor
            // The software renderer draws no shader effect: there the pill goes without
            // its shadow rather than vanish with the layer.
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: DropShadow {
                radius: 10
                samples: 21
                verticalOffset: 3
                color: Qt.rgba(0, 0, 0, 0.35)
            }

            Behavior on value { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
        }

        Icon {
            objectName: "hudIcon"
            visible: !hud.slim
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 11
            height: 15
            size: 13
            name: QcLook.hudIcon(source.mode, source.value)
            color: hud.style === 0 && QcLook.pillIconDark(source.value)
                   ? Qt.rgba(0, 0, 0, 0.72) : Qt.rgba(1, 1, 1, 0.85)
        }
    }
}
