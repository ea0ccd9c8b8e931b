/*
 * Decides when a painted item holds a subscription to frame beats. Changes of pinned time,
 * visibility, window or size all lead to updateTicking(), which compares the wanted state with the
 * subscription and starts or stops it only when they differ. A beat just requests a repaint;
 * frameTime() supplies the moment to show.
 */
#include "platform/Quick/MovingPaintedItem.h"

#include <QQuickWindow>

#include <cmath>

namespace nimbrel {

MovingPaintedItem::MovingPaintedItem(const FrameSource& frames, QQuickItem* parent)
    : PaintedItem(parent), m_source(frames) {
    setOpaquePainting(false);
    connect(this, &QQuickItem::windowChanged, this, &MovingPaintedItem::watchWindow);
    // The parent passed to the base constructor may already have put the item in a window, before
    // the connection above existed.
    watchWindow(window());
}

MovingPaintedItem::~MovingPaintedItem() {
    // QQuickItem's destructor leaves the window and announces it; by then this part of the
    // item (and any subclass's) is gone, so nothing here may answer.
    disconnect(this, &QQuickItem::windowChanged, this, nullptr);
    disconnect(m_windowVisible);
    m_frames.stop();
}

void MovingPaintedItem::watchWindow(QQuickWindow* window) {
    disconnect(m_windowVisible);
    if (window)
        m_windowVisible =
            connect(window, &QWindow::visibleChanged, this, &MovingPaintedItem::updateTicking);
    updateTicking();
}

void MovingPaintedItem::setTime(double seconds) {
    // NaN never equals itself, so without the second test, setting NaN on an unpinned item would
    // signal a change every time.
    if (seconds == m_time || (std::isnan(seconds) && std::isnan(m_time)))
        return;
    m_time = seconds;
    emit timeChanged();
    updateTicking();
    update();
}

double MovingPaintedItem::frameTime() const {
    return std::isnan(m_time) ? m_source.now() : m_time;
}

void MovingPaintedItem::itemChange(ItemChange change, const ItemChangeData& data) {
    PaintedItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged)
        updateTicking();
}

void MovingPaintedItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    PaintedItem::geometryChange(newGeometry, oldGeometry);
    updateTicking();
}

void MovingPaintedItem::updateTicking() {
    const bool want = std::isnan(m_time) && moves() && isVisible() && window() &&
                      window()->isVisible() && width() > 0 && height() > 0;
    if (want == m_frames.active())
        return;
    if (want)
        m_frames.start(
            FrameTicker::of(m_source.scheduler()), [this] { update(); }, frameInterval());
    else
        m_frames.stop();
    emit tickingChanged();
}

} // namespace nimbrel
