#include "app/Scenes/SceneShade.h"

#include <QLinearGradient>
#include <QPainter>

namespace nimbrel {

SceneShadeItem::SceneShadeItem(QQuickItem* parent) : OutlineClippedItem(parent) {}

void SceneShadeItem::setTopColor(const QColor& color) {
    if (m_top == color)
        return;
    m_top = color;
    update();
    emit colorsChanged();
}

void SceneShadeItem::setBottomColor(const QColor& color) {
    if (m_bottom == color)
        return;
    m_bottom = color;
    update();
    emit colorsChanged();
}

void SceneShadeItem::paint(QPainter* painter) {
    QLinearGradient blend(0, 0, 0, height());
    blend.setColorAt(0, m_top);
    blend.setColorAt(1, m_bottom);
    painter->setPen(Qt::NoPen);
    painter->setBrush(blend);
    // Drawn as the path itself rather than through a clip: the outline's edge is then
    // smoothed like the island body's.
    painter->drawPath(clipPath());
}

} // namespace nimbrel
