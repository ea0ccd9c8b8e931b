import QtQuick
import Qt5Compat.GraphicalEffects
import Nimbrel.Island.Looks
import Nimbrel.Scenes

// The island background's video scene where Qt Quick draws with shaders: clipped to the
// outline by a layer mask. Loaded into the background's frame, which it fills; the
// background (IslandBackground) hands itself over as `background`.
Item {
    id: clipped

    property var background: null
    readonly property real pad: mask.bleed

    x: -pad
    y: -pad
    width: (parent ? parent.width : 0) + 2 * pad
    height: (parent ? parent.height : 0) + 2 * pad
    opacity: background && background.settings ? background.settings.opacity : 1
    layer.enabled: true
    layer.effect: OpacityMask { maskSource: mask }

    IslandSurface {
        id: mask

        anchors.fill: parent
        visible: false
        // Handed to the mask as a layer: a painted item gives its texture only once its
        // window is exposed.
        layer.enabled: true
        topRadius: clipped.background ? clipped.background.topRadius : 0
        bottomRadius: clipped.background ? clipped.background.bottomRadius : 0
        ringInset: clipped.background ? clipped.background.ringInset : 0
        leftRing: clipped.background ? clipped.background.leftRing : 0
        rightRing: clipped.background ? clipped.background.rightRing : 0
        fillColors: ["white"]
        rim: IslandSurface.NoRim
    }

    IslandSceneBG {
        x: clipped.pad
        y: clipped.pad
        width: clipped.width - 2 * clipped.pad
        height: clipped.height - 2 * clipped.pad
        store: clipped.background ? clipped.background.scenes : null
        playing: clipped.background ? clipped.background.playing : false
    }
}
