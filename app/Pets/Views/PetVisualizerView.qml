import QtQuick
import Nimbrel.Pets

// The music pet in the compact island's visualiser slot: it plays while music plays. It
// does not listen to the audio.
Item {
    id: root

    property var store: PetStore
    property real petHeight: 28
    property bool playing: false

    readonly property bool hasPack: store !== null && store.revision >= 0
                                    && store.hasRolePack(true)

    implicitWidth: petHeight
    implicitHeight: petHeight

    PetSpriteView {
        anchors.centerIn: parent
        frames: root.store !== null && root.store.revision >= 0 && root.hasPack
                ? root.store.roleClip(true) : undefined
        size: root.petHeight
        playing: root.playing
        pawScale: 0.5
    }
}
