import QtQuick
import Nimbrel.Localization
import Nimbrel.Pets
import Nimbrel.SettingsWindow.Controls

// The clips of one pack in a grid: the chosen and the hovered clip play, a click chooses.
Flow {
    id: picker

    property var store: PetStore
    property string packId
    property bool forMusic: false
    property int hover: -1

    readonly property int chosen: store && store.revision >= 0 ? store.clipIndex(packId, forMusic) : 0
    readonly property int count: store && store.revision >= 0 ? store.clipCount(packId) : 0
    readonly property real cellWidth: Math.max(76, (width - 10 * (columns - 1)) / columns)
    readonly property int columns: Math.max(1, Math.floor((width + 10) / 86))

    spacing: 10
    topPadding: 4
    bottomPadding: 4

    Repeater {
        model: picker.count
        // The cell's height comes from its column of picture and label; the mouse area only
        // covers it, so no size here depends on itself.
        Item {
            id: cell
            required property int index
            readonly property bool isChosen: picker.chosen === index
            objectName: "clip_" + index
            width: picker.cellWidth
            height: cellColumn.implicitHeight

            Column {
                id: cellColumn
                width: parent.width
                spacing: 4

                Rectangle {
                    width: parent.width
                    height: 68
                    radius: 10
                    color: Qt.rgba(0, 0, 0, 0.06)
                    border.width: 2
                    border.color: cell.isChosen ? SettingsTheme.accent : "transparent"

                    PetSpriteView {
                        anchors.centerIn: parent
                        frames: picker.store.revision >= 0
                                ? picker.store.clip(picker.packId, cell.index) : undefined
                        size: 52
                        playing: cell.isChosen || picker.hover === cell.index
                    }
                }

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: Loc.format("widgets.pet.clipN", [cell.index + 1])
                    font.pixelSize: 10
                    color: cell.isChosen ? SettingsTheme.accent : SettingsTheme.secondary
                }
            }

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onEntered: picker.hover = cell.index
                onExited: picker.hover = -1
                onClicked: picker.store.setClip(cell.index, picker.packId, picker.forMusic)
            }
        }
    }
}
