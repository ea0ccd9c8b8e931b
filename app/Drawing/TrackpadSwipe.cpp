#include "app/Drawing/TrackpadSwipe.h"

namespace nimbrel {

TrackpadSwipe::TrackpadSwipe(QQuickItem* parent)
    : QQuickItem(parent), m_arbiter(&SwipeArbiter::shared()) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
    setFiltersChildMouseEvents(false);
}

TrackpadSwipe::~TrackpadSwipe() {
    detach();
}

void TrackpadSwipe::setArbiter(SwipeArbiter& arbiter) {
    QQuickWindow* current = m_window;
    detach();
    m_arbiter = &arbiter;
    attach(current);
}

void TrackpadSwipe::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        detach();
        attach(data.window);
    }
}

void TrackpadSwipe::attach(QQuickWindow* window) {
    if (!window)
        return;
    m_window = window;
    m_arbiter->watch(window);
    // The arbiter's filter reports the window as a QObject; key it the same way.
    const void* key = static_cast<const QObject*>(window);
    m_id = m_arbiter->add(
        key,
        [this] {
            // Hidden (say, on a pane not shown), it is under no pointer.
            if (!isVisible())
                return QRectF();
            return mapRectToScene(QRectF(0, 0, width(), height()));
        },
        [this](int step) { emit swipe(step); });
}

void TrackpadSwipe::detach() {
    if (m_id != 0) {
        m_arbiter->remove(m_id);
        m_id = 0;
    }
    if (m_window)
        m_arbiter->unwatch(m_window);
    m_window = nullptr;
}

} // namespace nimbrel
