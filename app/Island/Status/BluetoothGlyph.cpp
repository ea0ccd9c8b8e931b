/*
 * Draws a rune as one open polyline scaled to the item's bounds. The setters ask for a repaint
 * only when a value differs, and paint() rebuilds the path from the current bounds and line width.
 */
#include "app/Island/Status/BluetoothGlyph.h"

#include <QPainter>

namespace nimbrel {

BluetoothGlyph::BluetoothGlyph(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
}

void BluetoothGlyph::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void BluetoothGlyph::setLineWidth(double width) {
    if (m_lineWidth == width)
        return;
    m_lineWidth = width;
    emit lineWidthChanged();
    update();
}

QPainterPath BluetoothGlyph::runePath(const QRectF& rect) {
    const auto at = [&](double x, double y) {
        return QPointF(rect.left() + x * rect.width(), rect.top() + y * rect.height());
    };
    // In a 7 × 13 rectangle at the origin the points are (0, 3.25), (7, 9.75), (3.5, 13), (3.5,
    // 0), (7, 3.25), (0, 9.75).
    QPainterPath path(at(0, 0.25));
    path.lineTo(at(1, 0.75));
    path.lineTo(at(0.5, 1));
    path.lineTo(at(0.5, 0));
    path.lineTo(at(1, 0.25));
    path.lineTo(at(0, 0.75));
    return path;
}

void BluetoothGlyph::paint(QPainter* painter) {
    // A stroke is centred on its path, so half its width falls outside it.
    const double inset = m_lineWidth / 2;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(runePath(boundingRect().adjusted(inset, inset, -inset, -inset)),
                        QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace nimbrel
