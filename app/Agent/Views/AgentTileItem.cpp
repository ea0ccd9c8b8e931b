/*
 * Paints the rounded tile and repaints it when a property takes a new value. The setters share one
 * path that stores the value, emits the change signal and schedules an update; painting then reads
 * the stored fields.
 */
#include "app/Agent/Views/AgentTileItem.h"

#include "app/Agent/Views/AgentGlyphs.h"

#include <QPainter>

namespace nimbrel {

AgentTileItem::AgentTileItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
}

// An equal value returns early, so a binding that yields the same result again costs neither a
// signal nor a repaint.
template <typename T> void AgentTileItem::assign(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
    update();
}

void AgentTileItem::setColor(const QColor& color) {
    assign(m_color, color);
}
void AgentTileItem::setBorderColor(const QColor& color) {
    assign(m_borderColor, color);
}
void AgentTileItem::setBorderWidth(double width) {
    assign(m_borderWidth, width);
}
void AgentTileItem::setRadius(double radius) {
    assign(m_radius, radius);
}

void AgentTileItem::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = boundingRect();
    painter->fillPath(AgentGlyphs::continuousRoundedRect(bounds, m_radius), m_color);
    if (m_borderWidth > 0) {
        // Inside the edge: the stroke's centre line runs half its width in.
        const double half = m_borderWidth / 2;
        // With width 2 and radius 10 the path is inset by 1 and its radius is 9, so the stroke
        // covers the outer 2 units.
        painter->strokePath(AgentGlyphs::continuousRoundedRect(
                                bounds.adjusted(half, half, -half, -half), m_radius - half),
                            QPen(m_borderColor, m_borderWidth));
    }
}

} // namespace nimbrel
