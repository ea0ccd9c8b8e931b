import QtQuick
import Qt5Compat.GraphicalEffects

// A page of the nook pager blurred while it slides, as its layer's effect: the blur's
// radius is the page's own `blurRadius` (the layer's source shows that page).
FastBlur {
    radius: source && source.sourceItem ? source.sourceItem.blurRadius : 0
}
