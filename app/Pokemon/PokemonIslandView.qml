import QtQuick
import Nimbrel.Pokemon

// The island's Pokémon tab: the collection at a glance with the terrain choice, and the
// store's latest error, if any, on a line of its own.
Item {
    id: view

    property var store: null
    property var navigation: null

    PokemonNookWidget {
        visible: !gifts.visible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        height: Math.max(120, parent.height - 24 - (error.visible ? error.height + 8 : 0))
        store: view.store
        interactive: true
    }
    // The gift sheet in place of the collection while the store shows it.
    Loader {
        id: gifts
        objectName: "giftSheetLoader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        height: Math.max(120, parent.height - 24 - (error.visible ? error.height + 8 : 0))
        active: view.store !== null && view.store.showingGifts
        visible: active
        sourceComponent: PokemonGiftView {
            store: view.store
            onClose: view.store.closeGifts()
        }
    }
    Text {
        id: error
        objectName: "errorLine"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        visible: view.store !== null && view.store.errorMessage !== ""
        text: view.store ? view.store.errorMessage : ""
        wrapMode: Text.Wrap
        font.pixelSize: 10
        color: "#ff8a80"
    }
}
