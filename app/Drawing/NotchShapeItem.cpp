/*
 * Paints the base class's outline at the item's current size and answers hit tests from the same
 * path. The path is rebuilt on each call, so no cached copy can go stale when a radius or the size
 * changes.
 */
#include "app/Drawing/NotchShapeItem.h"

#include <QPainter>
#include <QPen>

namespace nimbrel {

NotchShapeItem::NotchShapeItem(QQuickItem* parent) : NotchOutlineItem(parent) {}

void NotchShapeItem::setShapeFillColor(const QColor& color) {
    if (m_fillColor == color)
        return;
    m_fillColor = color;
    update();
    emit shapeFillColorChanged();
}

void NotchShapeItem::setStrokeColor(const QColor& color) {
    if (m_strokeColor == color)
        return;
    m_strokeColor = color;
    update();
    emit strokeColorChanged();
}

void NotchShapeItem::setStrokeWidth(qreal width) {
    if (m_strokeWidth == width)
        return;
    m_strokeWidth = width;
    update();
    emit strokeWidthChanged();
}

void NotchShapeItem::setOutside(bool outside) {
    if (m_outside == outside)
        return;
    m_outside = outside;
    update();
    emit outsideChanged();
}

QPainterPath NotchShapeItem::outline() const {
    return shape().path(QRectF(0, 0, width(), height()));
}

// Tests the inside of the outline even when `outside` is on and the paint covers the area around
// it.
bool NotchShapeItem::contains(const QPointF& point) const {
    return outline().contains(point);
}

void NotchShapeItem::paint(QPainter* painter) {
    const QPainterPath path = outline();
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    if (m_fillColor.alpha() > 0) {
        if (m_outside) {
            QPainterPath bounds;
            bounds.addRect(QRectF(0, 0, width(), height()));
            painter->fillPath(bounds.subtracted(path), m_fillColor);
        } else {
            painter->fillPath(path, m_fillColor);
        }
    }
    // Half the width falls on each side of the path: with a width of 4, where the outline runs
    // along the item's edge, 2 lie beyond its bounds.
    if (m_strokeWidth > 0 && m_strokeColor.alpha() > 0)
        painter->strokePath(path, QPen(m_strokeColor, m_strokeWidth));
}

} // namespace nimbrel
