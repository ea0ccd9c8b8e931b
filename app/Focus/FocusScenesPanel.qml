import QtQuick
import Nimbrel.Focus

// The scene library: one card per scene of the catalogue, in its order. A card on disk
// becomes the room's backdrop at once; another starts its download.
ListView {
    id: library

    property var store: null
    property color accent: "white"

    model: store ? store.cards : null
    spacing: 10
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    topMargin: 2
    bottomMargin: 2

    delegate: FocusSceneCard {
        required property var model

        objectName: "scene-" + model.slug
        width: ListView.view.width
        slug: model.slug
        name: model.name
        selected: model.selected
        downloading: model.showsDownloading
        failed: model.showsFailed
        notReady: model.showsNotReady
        percentText: model.percentText
        failureHint: model.failureHint
        accent: library.accent
        onTapped: library.store.select(model.slug)
    }
}
