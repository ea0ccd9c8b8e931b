import QtQuick
import Nimbrel.Platform
import Nimbrel.Tools

// The calculator: the expression line and the number above twenty round keys. Each view
// owns its model, so the island's calculator and the settings preview never share a sum.
// While the view is shown its model takes the keys it uses from every window of the
// application; the arithmetic and the texts are the model's.
Item {
    id: root

    readonly property alias model: calc
    readonly property int btn: 58
    readonly property int gap: 12
    readonly property int gridWidth: 4 * btn + 3 * gap
    readonly property color orange: "#ff9f0a"

    implicitWidth: gridWidth
    implicitHeight: 420

    CalculatorModel {
        id: calc

        monitorKeys: root.visible && root.enabled
    }

    Column {
        id: display

        anchors.bottom: keys.top
        anchors.bottomMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.gridWidth
        spacing: 2

        Text {
            objectName: "expr"
            width: parent.width
            height: 20
            horizontalAlignment: Text.AlignRight
            text: calc.expr === "" ? " " : calc.expr
            textFormat: Text.PlainText
            font.pixelSize: 16
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            color: Qt.rgba(1, 1, 1, 0.45)
        }
        Text {
            objectName: "number"
            width: parent.width
            height: 52
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignBottom
            text: calc.display
            textFormat: Text.PlainText
            font.pixelSize: 46
            font.family: "Quicksand"
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 14
            color: "white"
        }
    }

    Column {
        id: keys

        objectName: "keys"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: root.gap

        Repeater {
            model: calc.rows

            Row {
                required property var modelData

                spacing: root.gap

                Repeater {
                    model: parent.modelData

                    Item {
                        id: key

                        required property var modelData
                        // Kinds as CalcKey::Kind numbers them.
                        readonly property bool isOp: modelData.kind === 1
                        readonly property bool isEqual: modelData.kind === 3
                        readonly property bool light: modelData.kind === 4 || modelData.kind === 6
                                                      || modelData.kind === 7
                        readonly property bool active: isOp && calc.activeOp === modelData.payload
                        readonly property color fill: active ? "white"
                                                    : isOp || isEqual ? root.orange
                                                    : light ? Qt.rgba(0.4, 0.4, 0.4, 1)
                                                    : Qt.rgba(0.24, 0.24, 0.24, 1)

                        objectName: "key_" + modelData.id
                        width: root.btn
                        height: root.btn
                        scale: tap.pressed ? 0.94 : 1

                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: key.fill
                            opacity: tap.pressed ? 0.8 : 1
                        }
                        Text {
                            anchors.centerIn: parent
                            text: key.modelData.label
                            font.pixelSize: 24
                            // The orange keys take the dark ink (white does not read on them).
                            color: Ink.on(key.fill, Ink.symbol)
                        }
                        TapHandler {
                            id: tap

                            onTapped: calc.press(key.modelData.id)
                        }
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.label
                    }
                }
            }
        }
    }
}
