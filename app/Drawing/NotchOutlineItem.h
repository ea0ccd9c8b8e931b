#pragma once

#include "app/Drawing/NotchShape.h"

#include "platform/Quick/PaintedItem.h"
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The base of the items that paint the island outline (NotchShape, and the looks'
// surfaces and shadows): the outline's radii and rings as QML properties. Each change
// repaints, so a Behavior or SpringAnimation on a radius animates the drawing.
class NotchOutlineItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal topRadius READ topRadius WRITE setTopRadius NOTIFY topRadiusChanged)
    Q_PROPERTY(
        qreal bottomRadius READ bottomRadius WRITE setBottomRadius NOTIFY bottomRadiusChanged)
    Q_PROPERTY(qreal ringInset READ ringInset WRITE setRingInset NOTIFY ringInsetChanged)
    Q_PROPERTY(qreal leftRing READ leftRing WRITE setLeftRing NOTIFY leftRingChanged)
    Q_PROPERTY(qreal rightRing READ rightRing WRITE setRightRing NOTIFY rightRingChanged)

public:
    explicit NotchOutlineItem(QQuickItem* parent = nullptr);

    qreal topRadius() const { return m_shape.topRadius; }
    void setTopRadius(qreal value);
    qreal bottomRadius() const { return m_shape.bottomRadius; }
    void setBottomRadius(qreal value);
    qreal ringInset() const { return m_shape.ringInset; }
    void setRingInset(qreal value);
    qreal leftRing() const { return m_shape.leftRing; }
    void setLeftRing(qreal value);
    qreal rightRing() const { return m_shape.rightRing; }
    void setRightRing(qreal value);

    // The current outline values, for C++ painters that draw alongside the item.
    const NotchShape& shape() const { return m_shape; }

signals:
    void topRadiusChanged();
    void bottomRadiusChanged();
    void ringInsetChanged();
    void leftRingChanged();
    void rightRingChanged();

private:
    bool assign(double& field, qreal value);

    NotchShape m_shape;
};

} // namespace nimbrel
