#include "app/Island/PaneSlots.h"

namespace nimbrel::island {

bool PaneSlots::update(bool shown, const QString& key, Pane pane) {
    const PaneSlots before = *this;
    const bool wasShown = m_shown;
    m_shown = shown;
    if (!shown) {
        // Closing or closed: what was on screen stays until the pane has faded out; the
        // new pane is put in place when the island opens again.
    } else if (!wasShown) {
        // Opening: the pane arrives with its own content.
        if (frontRef().key != key || frontRef().pane != pane)
            frontRef() = Slot{key, pane};
        backRef() = Slot{};
    } else if (frontRef().key != key) {
        // A new pane while open: the old one fades out behind it.
        m_front = 1 - m_front;
        frontRef() = Slot{key, pane};
    } else {
        // The same key with another kind (a capture's details arriving): in place.
        frontRef().pane = pane;
    }
    return !(before == *this);
}

} // namespace nimbrel::island
