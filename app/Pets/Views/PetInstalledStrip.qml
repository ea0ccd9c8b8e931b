import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.Pets
import Nimbrel.SettingsWindow.Controls

// The installed and sliced packs in a row; a click makes one the pet of the strip's role,
// the context menu deletes it. Only the role's pet animates.
ListView {
    id: strip

    property var store: PetStore
    property bool forMusic: false

    orientation: ListView.Horizontal
    spacing: 10
    implicitHeight: 56 + 3 + 14 + 4
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: store ? store.packIds : []

    // Packs that were not in use at start are sliced now, and join the strip when ready.
    Component.onCompleted: if (store) store.loadPending()

    delegate: Item {
        id: item

        required property string modelData
        readonly property bool selected: strip.store.revision >= 0
                                         && strip.store.roleSelection(strip.forMusic) === modelData

        objectName: "strip_" + modelData
        width: 60
        height: strip.height

        Rectangle {
            id: tile
            anchors.horizontalCenter: parent.horizontalCenter
            y: 2
            width: 56
            height: 56
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.06)
            border.width: 2
            border.color: item.selected ? SettingsTheme.accent : "transparent"

            PetSpriteView {
                anchors.centerIn: parent
                frames: strip.store.revision >= 0 ? strip.store.chosenClip(item.modelData, strip.forMusic)
                                                  : undefined
                size: 42
                playing: item.selected
                pawColor: SettingsTheme.secondary
            }
        }

        Text {
            anchors.top: tile.bottom
            anchors.topMargin: 3
            width: 60
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: strip.store.revision >= 0 ? strip.store.displayName(item.modelData) : ""
            font.pixelSize: 10
            color: SettingsTheme.primary
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouse => {
                if (mouse.button === Qt.RightButton)
                    menu.popup()
                else
                    strip.store.select(item.modelData, strip.forMusic)
            }
        }

        Menu {
            id: menu
            MenuItem {
                text: Loc.t("widgets.pet.delete")
                onTriggered: strip.store.remove(item.modelData)
            }
        }
    }
}
