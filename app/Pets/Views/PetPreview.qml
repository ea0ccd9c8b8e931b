import QtQuick
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Pets
import Nimbrel.Settings

// The island pet in the pet pane's preview box, standing or walking as the pane's settings
// say; a paw and a prompt while no pet is chosen.
Item {
    id: preview

    property var store: PetStore
    property Settings settings: null
    property var model: null

    readonly property bool hasPack: store !== null && store.revision >= 0 && store.hasSelectedPack

    Column {
        anchors.centerIn: parent
        spacing: 8
        visible: !preview.hasPack
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "pawprint.fill"
            size: 30
            color: "white"
            opacity: 0.5
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("widgets.pet.pickPrompt")
            font.pixelSize: 12
            color: "white"
            opacity: 0.6
        }
    }

    Text {
        id: title
        visible: preview.hasPack
        anchors.horizontalCenter: parent.horizontalCenter
        text: preview.hasPack ? preview.store.title(preview.store.selected) : ""
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: "white"
    }

    PetDecorLayer {
        objectName: "previewLayer"
        visible: preview.hasPack
        anchors.top: title.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        store: preview.store
        petHeight: preview.model ? preview.model.previewPetHeight : 60
        walk: preview.settings ? preview.settings.petWalk : true
        speed: preview.settings ? preview.settings.petSpeed : 1
        posX: preview.settings ? preview.settings.petPosX : 0.5
        playing: true
        bottomInset: 2
    }
}
