#pragma once

#include "platform/PointerMonitor/PointerMonitor.h"

namespace nimbrel {

// A PointerMonitor driven by hand. moveTo() and the button calls emit exactly what the X11
// monitor would for the same change; setLocation() places the pointer silently, for a
// state to start from.
class FakePointerMonitor final : public PointerMonitor {
public:
    using PointerMonitor::PointerMonitor;

    QPointF location() const override { return m_location; }
    bool leftButtonDown() const override { return m_leftDown; }

    void setLocation(QPointF location) { m_location = location; }

    // Emits leftDragged() while the left button is down, moved() otherwise; nothing when
    // the position does not change, as the real monitor does.
    void moveTo(QPointF location) {
        if (location == m_location)
            return;
        m_location = location;
        if (m_leftDown)
            emit leftDragged();
        else
            emit moved();
    }
    void press() {
        if (m_leftDown)
            return;
        m_leftDown = true;
        emit leftPressed();
    }
    void release() {
        if (!m_leftDown)
            return;
        m_leftDown = false;
        emit leftReleased();
    }
    void click() {
        press();
        release();
    }

private:
    QPointF m_location;
    bool m_leftDown = false;
};

} // namespace nimbrel
