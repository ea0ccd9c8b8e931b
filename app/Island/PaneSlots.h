#pragma once

#include "app/Island/IslandPresentation.h"

#include <QString>

namespace nimbrel::island {

// The open island's two pane slots: the front one shows the pane, the other holds the pane
// that is fading out after a change of key. Only a change while the pane stays on screen
// cross-fades. A pane that comes on screen shows its own content at once, never a fade out
// of whatever the island last showed; a pane on its way out keeps what it showed until it
// is gone. So a peek or the welcome never lets the nook show through as it opens or closes.
class PaneSlots {
public:
    struct Slot {
        QString key; // empty: nothing loaded
        Pane pane = Pane::nook;
        friend bool operator==(const Slot&, const Slot&) = default;
    };

    // The pane the island wants now: whether the pane is on screen, its key and its kind.
    // Returns whether the slots changed.
    bool update(bool shown, const QString& key, Pane pane);

    const Slot& slot(int i) const { return i == 0 ? m_a : m_b; }
    int front() const { return m_front; }
    const Slot& frontSlot() const { return slot(m_front); }
    const Slot& backSlot() const { return slot(1 - m_front); }

    friend bool operator==(const PaneSlots&, const PaneSlots&) = default;

private:
    Slot& frontRef() { return m_front == 0 ? m_a : m_b; }
    Slot& backRef() { return m_front == 0 ? m_b : m_a; }

    Slot m_a;
    Slot m_b;
    int m_front = 0;
    bool m_shown = false;
};

} // namespace nimbrel::island
