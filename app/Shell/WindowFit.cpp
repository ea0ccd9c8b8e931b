/*
 * Keeps the window only as tall as its content needs. Signals from the island, the view and the
 * popups lead to update(), which measures with extent(), has nextHeight() decide and calls the
 * resize function only when the height differs from m_height. watchPopups() hooks up the popups
 * anew when their layers change. Until setFullHeight() gives a positive height, update() does
 * nothing.
 */
#include "app/Shell/WindowFit.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSizeF>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace windowfit {

int nextHeight(int current, const Extent& extent, int full) {
    const double change = std::abs(extent.targetBottom - extent.drawnBottom);
    // Growing from 100 to 200, the change is 100 and the reach 200 + 0.2 × 100 + 48 = 268; at the
    // start of the way back the drawn edge rules, 200 + 48 = 248.
    const double reach = std::max({extent.drawnBottom, extent.targetBottom + kOvershoot * change,
                                   extent.popupBottom}) +
                         kReachBelow;
    // The inner max keeps the bounds in order, as std::clamp requires, for a full height of 0 or
    // less.
    const int needed = std::clamp(static_cast<int>(std::ceil(reach)), 1, std::max(1, full));
    // A window taller than the full height is cut at once, even while the island moves.
    if (needed > current || current > full)
        return needed;
    // Shrinking while the island still moves would cut an overshoot the rule allowed for
    // when it started: wait until it rests. Being near the target is not enough: the spring
    // passes through it on the way to its overshoot.
    const bool resting = change < 0.5 && !extent.moving;
    return resting ? needed : current;
}

} // namespace windowfit

WindowFit::WindowFit(QQuickWindow& window, QQuickItem* root, std::function<void(int)> resize)
    : m_window(window), m_root(root),
      m_island(root ? root->findChild<QQuickItem*>(QStringLiteral("island")) : nullptr),
      m_resize(std::move(resize)) {
    if (m_island) {
        for (auto signal : {&QQuickItem::yChanged, &QQuickItem::heightChanged})
            connect(m_island.data(), signal, this, &WindowFit::update);
        // The spring's end: the last frame has set the final height while it still ran.
        if (m_island->metaObject()->indexOfSignal("movingChanged()") >= 0)
            connect(m_island.data(), SIGNAL(movingChanged()), this, SLOT(update()));
    }
    if (m_root) {
        m_view = m_root->property("view").value<QObject*>();
        // Connected by name, as the view is known here only as a QObject; the check leaves out a
        // view without the signal.
        if (m_view && m_view->metaObject()->indexOfSignal("changed()") >= 0)
            connect(m_view.data(), SIGNAL(changed()), this, SLOT(update()));
    }
    // Popups live in the window's overlay, a child of the content item made when the first
    // one opens.
    connect(m_window.contentItem(), &QQuickItem::childrenChanged, this, &WindowFit::watchPopups);
    watchPopups();
}

WindowFit::~WindowFit() = default;

void WindowFit::setFullHeight(int full) {
    m_full = full;
    update();
}

windowfit::Extent WindowFit::extent() const {
    windowfit::Extent e;
    // Without an island both edges lie at the full height, and nextHeight() clamps the reach to
    // just that.
    if (!m_island)
        return {m_full * 1.0, m_full * 1.0, 0};
    const QRectF drawn =
        m_island->mapRectToScene(QRectF(0, 0, m_island->width(), m_island->height()));
    e.drawnBottom = drawn.bottom();
    // Stands when the view gives no valid size: target and drawn edge are then equal, and the
    // change is 0.
    e.targetBottom = drawn.bottom();
    e.moving = m_island->property("moving").toBool();
    if (m_view) {
        const QSizeF target = m_view->property("size").toSizeF();
        if (target.isValid())
            e.targetBottom = drawn.top() + target.height();
    }
    for (QQuickItem* layer : m_window.contentItem()->childItems()) {
        if (layer == m_root || !layer->isVisible())
            continue;
        for (QQuickItem* popup : layer->childItems()) {
            if (popup->isVisible())
                e.popupBottom = std::max(
                    e.popupBottom,
                    popup->mapRectToScene(QRectF(0, 0, popup->width(), popup->height())).bottom());
        }
    }
    return e;
}

void WindowFit::update() {
    if (m_full <= 0)
        return;
    const int next = windowfit::nextHeight(m_height, extent(), m_full);
    if (next == m_height)
        return;
    // Stored before the call, so an update() set off by the resize itself compares with the new
    // height.
    m_height = next;
    m_resize(next);
}

void WindowFit::watchPopups() {
    // Dropped first, or each rebuild would connect the same items once more.
    for (const auto& connection : m_popupConnections)
        disconnect(connection);
    m_popupConnections.clear();
    for (QQuickItem* layer : m_window.contentItem()->childItems()) {
        if (layer == m_root)
            continue;
        m_popupConnections << connect(layer, &QQuickItem::childrenChanged, this,
                                      &WindowFit::watchPopups);
        m_popupConnections << connect(layer, &QQuickItem::visibleChanged, this, &WindowFit::update);
        for (QQuickItem* popup : layer->childItems()) {
            for (auto signal :
                 {&QQuickItem::visibleChanged, &QQuickItem::yChanged, &QQuickItem::heightChanged})
                m_popupConnections << connect(popup, signal, this, &WindowFit::update);
        }
    }
    update();
}

} // namespace nimbrel
