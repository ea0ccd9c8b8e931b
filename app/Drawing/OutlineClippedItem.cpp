/*
 * Chooses between the outline and the full rectangle as the area a subclass may paint, which it
 * applies by calling clipPainter() before it draws.
 */
#include "app/Drawing/OutlineClippedItem.h"

#include <QPainter>

namespace nimbrel {

OutlineClippedItem::OutlineClippedItem(QQuickItem* parent) : NotchOutlineItem(parent) {}

void OutlineClippedItem::setOutline(bool on) {
    if (m_outline == on)
        return;
    m_outline = on;
    update();
    emit outlineChanged();
}

QPainterPath OutlineClippedItem::clipPath() const {
    const QRectF bounds(0, 0, width(), height());
    if (m_outline)
        return shape().path(bounds);
    QPainterPath path;
    path.addRect(bounds);
    return path;
}

// Intersecting keeps a clip already set on the painter, so this narrows the area and cannot widen
// it.
void OutlineClippedItem::clipPainter(QPainter& painter) const {
    if (m_outline)
        painter.setClipPath(clipPath(), Qt::IntersectClip);
    else
        painter.setClipRect(QRectF(0, 0, width(), height()), Qt::IntersectClip);
}

} // namespace nimbrel
