import QtQuick
import Qt5Compat.GraphicalEffects

// A layer effect of the closed island's content: shows it through the closed outline. A
// layer's effect stands beside the layered item, under the same parent: the compact island,
// whose `outlineItem` is the outline.
OpacityMask {
    id: mask

    maskSource: ShaderEffectSource {
        sourceItem: mask.parent ? mask.parent.outlineItem : null
        hideSource: true
    }
}
