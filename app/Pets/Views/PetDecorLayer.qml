import QtQuick
import Nimbrel.Pets

// The island pet over an island: it stands at `posX` or walks back and forth along the
// bottom edge, mirrored while it walks left, fading in as the layer grows. It keeps inside
// the outline it is laid over (`wallInset`, `cornerRadius`) and out of the room kept free
// at the sides (`clearLeft`, `clearRight`).
Item {
    id: layer

    property var store: PetStore
    property real petHeight: 16
    property bool walk: true
    property real speed: 1
    property real posX: 0.5
    property bool playing: true
    property real bottomInset: 0
    property bool liveHeight: false
    property real heightFadeLo: 0
    property real heightFadeHi: 0
    property real wallInset: 0
    property real cornerRadius: 0
    property real clearLeft: 0
    property real clearRight: 0

    readonly property bool hasPack: store !== null && store.revision >= 0 && store.hasSelectedPack
    readonly property alias moving: place.moving
    readonly property alias phase: walker.phase

    PetDecorModel {
        id: place
        layerWidth: layer.width
        layerHeight: layer.height
        petHeight: layer.petHeight
        walk: layer.walk
        posX: layer.posX
        playing: layer.playing
        bottomInset: layer.bottomInset
        liveHeight: layer.liveHeight
        heightFadeLo: layer.heightFadeLo
        heightFadeHi: layer.heightFadeHi
        phase: walker.phase
        wallInset: layer.wallInset
        cornerRadius: layer.cornerRadius
        clearLeft: layer.clearLeft
        clearRight: layer.clearRight
    }

    PetWalker {
        id: walker
        speed: layer.speed
        running: place.moving && layer.hasPack && layer.visible
    }

    PetSpriteView {
        objectName: "decorPet"
        visible: layer.hasPack
        frames: layer.store !== null && layer.store.revision >= 0 && layer.hasPack
                ? layer.store.roleClip(false) : undefined
        size: place.side
        playing: layer.playing
        x: place.centerX - width / 2
        y: place.centerY - height / 2
        opacity: place.opacity
        shadowOpacity: place.shadowOpacity
        shadowRadius: place.shadowRadius
        shadowOffsetY: place.shadowOffsetY
        transform: Scale {
            origin.x: place.side / 2
            xScale: place.facing
        }
    }
}
