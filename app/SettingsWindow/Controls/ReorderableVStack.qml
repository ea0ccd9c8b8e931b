import QtQuick
import Nimbrel.Drawing
import Nimbrel.SettingsWindow.Controls

// A vertical list of fixed-height rows that the user reorders by dragging a row up or down:
// the row lifts and follows the pointer, the rows it passes slide out of its way, and on
// release the list reports moved(from, to); the owner then moves its item from `from` to
// `to` and hands the new `items` back. `row` draws one row: a component with the required
// properties `item` (the item) and `index` (its place), sized to the row.
Item {
    id: root

    property var items: []
    property real rowHeight: 44
    property real spacing: 8
    property Component row

    signal moved(int from, int to)

    implicitWidth: 300
    implicitHeight: items.length > 0 ? items.length * rowHeight + (items.length - 1) * spacing : 0

    ReorderDrag {
        id: reorder

        count: root.items.length
        rowHeight: root.rowHeight
        spacing: root.spacing
        onMoved: (from, to) => root.moved(from, to)
    }

    Repeater {
        model: root.items

        Item {
            id: slot

            required property var modelData
            required property int index
            readonly property bool lifted: reorder.dragging && reorder.fromIndex === index

            objectName: "reorderRow" + index
            width: root.width
            height: root.rowHeight
            y: index * reorder.step + (lifted ? reorder.dragOffset
                                           : reorder.shift(index, reorder.fromIndex, reorder.targetIndex))
            z: lifted ? 1 : 0
            scale: lifted ? reorder.liftScale : 1

            // Rows making way move with the lift spring while a drag is under way; after the
            // drop every row settles with the release spring.
            Behavior on y {
                enabled: !slot.lifted
                SpringMotion { curve: reorder.dragging ? reorder.liftSpring : reorder.releaseSpring }
            }
            Behavior on scale {
                SpringMotion { curve: slot.lifted ? reorder.liftSpring : reorder.releaseSpring }
            }

            // The lifted row's shadow, soft-edged without a shader: rings of the row's
            // outline, each a little wider and fainter, offset down. It fades with the lift.
            Item {
                objectName: "liftShadow"
                anchors.fill: parent
                anchors.topMargin: reorder.shadowOffsetY
                anchors.bottomMargin: -reorder.shadowOffsetY
                opacity: slot.lifted ? 1 : 0
                visible: opacity > 0
                Behavior on opacity {
                    SpringMotion { curve: slot.lifted ? reorder.liftSpring : reorder.releaseSpring }
                }

                Repeater {
                    model: reorder.shadowLayers
                    Rectangle {
                        required property int index
                        // From half the blur inside the row's edge to half of it outside.
                        readonly property real outset: reorder.shadowRadius
                                                       * ((index + 1) / reorder.shadowLayers - 0.5)
                        anchors.fill: parent
                        anchors.margins: -outset
                        radius: Math.max(0, 10 + outset)
                        color: Qt.rgba(0, 0, 0, reorder.shadowLayerOpacity)
                    }
                }
            }

            // Under the row's content, so a switch on the row keeps its own clicks while a
            // drag may start anywhere else on it.
            MouseArea {
                property real startY: 0

                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => startY = mapToItem(root, mouse.x, mouse.y).y
                onPositionChanged: mouse => reorder.update(slot.index,
                                                        mapToItem(root, mouse.x, mouse.y).y - startY)
                onReleased: reorder.finish()
                onCanceled: reorder.finish()
            }

            Item {
                id: content

                anchors.fill: parent
                Component.onCompleted: {
                    if (root.row)
                        root.row.createObject(content, {
                            "item": slot.modelData,
                            "index": slot.index,
                            "width": Qt.binding(() => content.width),
                            "height": Qt.binding(() => content.height)
                        })
                }
            }
        }
    }
}
