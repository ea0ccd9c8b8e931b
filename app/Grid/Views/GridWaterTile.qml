import QtQuick
import Nimbrel.Drawing
import Nimbrel.Grid
import Nimbrel.Island
import Nimbrel.Platform
import Nimbrel.Water
import Nimbrel.Settings

// The water widget in a wide or larger grid tile: the vessel at today's share of the goal,
// the numbers, and buttons that log a drink or take one back. The numbers roll to a new
// value; a pressed button's face shrinks with a spring.
Item {
    id: root

    property Settings settings: null
    property bool wide: false

    readonly property var water: {
        if (settings) {
            settings.waterConsumedML // qmllint disable type
            settings.waterDailyGoalML
        }
        return GridRules.water(settings)
    }
    readonly property var layout: GridRules.waterLayout(wide, width, height)
    readonly property color accent: water.accent

    component StepButton: Item {
        id: button

        property string symbol
        property bool tinted: false
        signal pressed()

        width: root.layout.buttonSide
        height: root.layout.buttonSide

        Item {
            objectName: "face"
            anchors.fill: parent
            scale: tap.pressed ? IslandSprings.pressedScale : 1
            Behavior on scale { SpringMotion { curve: IslandSprings.buttonPress } }

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: button.tinted ? root.accent : "white"
                opacity: button.tinted ? (hover.hovered ? 1 : 0.9) : (hover.hovered ? 0.18 : 0.1)
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.18)
            }
            Icon {
                anchors.centerIn: parent
                name: button.symbol
                size: 0.44 * button.width
                color: button.tinted ? Ink.on(Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.9))
                                     : Qt.rgba(1, 1, 1, 0.9)
            }
        }
        HoverHandler { id: hover }
        TapHandler {
            id: tap
            onTapped: button.pressed()
        }
    }

    component Vessel: Item {
        property real labelSize: 0

        width: root.layout.vesselW
        height: root.layout.vesselH

        // The vessel alone: the nook widget's own numbers and buttons are the tile's here.
        WaterDay {
            id: day

            settings: root.settings
        }
        WaterGlass {
            objectName: "glass"
            anchors.fill: parent
            progress: day.progress
            cupStyle: day.cupStyle
        }
        RollingText {
            objectName: "vesselPercent"
            anchors.centerIn: parent
            visible: parent.labelSize > 0
            text: root.water.percent + "%"
            color: "white"
            font.pixelSize: Math.max(1, parent.labelSize)
            font.weight: Font.Black
            style: Text.Raised
            styleColor: Qt.rgba(0, 0, 0, 0.5)
        }
    }

    Row {
        objectName: "wideLayout"
        visible: root.wide
        anchors.fill: parent
        spacing: 8

        Vessel { anchors.verticalCenter: parent.verticalCenter }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, parent.width - root.layout.vesselW - 2 * root.layout.buttonSide - 3 * 8 - 2)

            RollingText {
                objectName: "percent"
                text: root.water.percent + "%"
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Black
            }
            RollingText {
                objectName: "amount"
                width: parent.width
                text: root.water.amount
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 9
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 5
                elide: Text.ElideRight
            }
        }
        StepButton {
            objectName: "minus"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "minus"
            enabled: root.water.consumed > 0
            // Dimmed, not faded out: the disabled button still reads at 3:1.
            opacity: enabled ? 1 : 0.5
            onPressed: root.settings.removeWaterDrink()
        }
        StepButton {
            objectName: "plus"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "plus"
            tinted: true
            onPressed: root.settings.logWaterDrink()
        }
    }

    Row {
        objectName: "tallLayout"
        visible: !root.wide
        anchors.centerIn: parent
        spacing: 14

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5

            Vessel {
                anchors.horizontalCenter: parent.horizontalCenter
                labelSize: 12
            }
            RollingText {
                objectName: "tallAmount"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.water.spacedAmount
                color: Qt.rgba(1, 1, 1, 0.92)
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 9

            StepButton {
                symbol: "plus"
                tinted: true
                onPressed: root.settings.logWaterDrink()
            }
            StepButton {
                symbol: "minus"
                enabled: root.water.consumed > 0
                opacity: enabled ? 1 : 0.5
                onPressed: root.settings.removeWaterDrink()
            }
        }
    }
}
