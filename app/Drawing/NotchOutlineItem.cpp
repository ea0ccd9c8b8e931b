/*
 * Stores the outline's radii and rings for QML in one NotchShape. The setters go through assign(),
 * which requests a repaint, and they emit their signal only when it reports a real change.
 */
#include "app/Drawing/NotchOutlineItem.h"

namespace nimbrel {

NotchOutlineItem::NotchOutlineItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
}

// Compares exactly, so a binding that writes the same value back costs nothing. The caller emits,
// after the field already holds the new value.
bool NotchOutlineItem::assign(double& field, qreal value) {
    if (field == value)
        return false;
    field = value;
    update();
    return true;
}

void NotchOutlineItem::setTopRadius(qreal value) {
    if (assign(m_shape.topRadius, value))
        emit topRadiusChanged();
}

void NotchOutlineItem::setBottomRadius(qreal value) {
    if (assign(m_shape.bottomRadius, value))
        emit bottomRadiusChanged();
}

void NotchOutlineItem::setRingInset(qreal value) {
    if (assign(m_shape.ringInset, value))
        emit ringInsetChanged();
}

void NotchOutlineItem::setLeftRing(qreal value) {
    if (assign(m_shape.leftRing, value))
        emit leftRingChanged();
}

void NotchOutlineItem::setRightRing(qreal value) {
    if (assign(m_shape.rightRing, value))
        emit rightRingChanged();
}

} // namespace nimbrel
