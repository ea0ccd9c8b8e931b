import QtQuick
import Qt5Compat.GraphicalEffects

// A layer effect of the closed island's content: shows it through the closed outline. A
// layer's effect stands beside the layered item, under the same parent: the compact island,
// whose `outlineItem` is the outline.
OpacityMask {
    id: mask

    maskSource: ShaderEffectSource {
        // The parent is the compact island only once the layer places the effect there.
        sourceItem: {
            const island = mask.parent
            return island ? island.outlineItem : null
        }
        hideSource: true
    }
}
