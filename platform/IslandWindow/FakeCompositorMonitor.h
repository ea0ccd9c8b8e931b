/*
 * Holds the compositing state in memory and signals only real changes, so setting the same value
 * twice emits once.
 */
#pragma once

#include "platform/IslandWindow/CompositorMonitor.h"

namespace nimbrel {

// A CompositorMonitor set by hand.
class FakeCompositorMonitor final : public CompositorMonitor {
public:
    explicit FakeCompositorMonitor(bool compositing = true) : m_compositing(compositing) {}

    bool compositing() const override { return m_compositing; }
    void setCompositing(bool compositing) {
        if (m_compositing == compositing)
            return;
        // Stored before the signal, so a slot calling compositing() reads the new value.
        m_compositing = compositing;
        emit compositingChanged(compositing);
    }

private:
    bool m_compositing;
};

} // namespace nimbrel
