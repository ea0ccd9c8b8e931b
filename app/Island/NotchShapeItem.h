#pragma once

#include "app/Island/NotchShape.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The island outline as a QML item (`NotchShape` in Nimbrel.Island): fills, and optionally
// strokes, the NotchShape of its own bounds. Painted with QPainter, so it draws the same
// under the software renderer (offscreen) as on a display, and the same as PNG renders.
//
// Animating: put a Behavior or SpringAnimation on topRadius and bottomRadius; every change
// repaints. The rings are meant to switch without interpolation.
//
// Hit testing follows the outline (contains()), so an item elsewhere can take it as its
// `containmentMask` to receive the pointer only inside the island.
//
// Clipping other QML content to the outline: mask the content's layer with a hidden
// NotchShape of the same size and radii (Qt5Compat.GraphicalEffects):
//     NotchShape { id: outline; anchors.fill: content; visible: false; topRadius: … }
//     content.layer.enabled: true
//     content.layer.effect: OpacityMask {
//         maskSource: ShaderEffectSource { sourceItem: outline; hideSource: true }
//     }
// The mask must go through a ShaderEffectSource (or `layer.enabled: true` on the hidden
// outline): handed over directly, the painted item's texture is asked for from the wrong
// thread and the content disappears. This is a shader effect, so it draws on a display
// (OpenGL) only; under the offscreen software renderer the masked content is not drawn at
// all. C++ painters clip with QPainter::setClipPath(NotchShape::path(rect)), which works
// everywhere.
class NotchShapeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(NotchShape)
    Q_PROPERTY(qreal topRadius READ topRadius WRITE setTopRadius NOTIFY topRadiusChanged)
    Q_PROPERTY(
        qreal bottomRadius READ bottomRadius WRITE setBottomRadius NOTIFY bottomRadiusChanged)
    Q_PROPERTY(qreal ringInset READ ringInset WRITE setRingInset NOTIFY ringInsetChanged)
    Q_PROPERTY(qreal leftRing READ leftRing WRITE setLeftRing NOTIFY leftRingChanged)
    Q_PROPERTY(qreal rightRing READ rightRing WRITE setRightRing NOTIFY rightRingChanged)
    // Shadows QQuickPaintedItem's fillColor (the whole texture's background, which stays
    // transparent here): in QML, fillColor is the colour inside the outline.
    Q_PROPERTY(
        QColor fillColor READ shapeFillColor WRITE setShapeFillColor NOTIFY shapeFillColorChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    // Drawn centred on the outline; 0 (the default) draws no stroke.
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    explicit NotchShapeItem(QQuickItem* parent = nullptr);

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
    QColor shapeFillColor() const { return m_fillColor; }
    void setShapeFillColor(const QColor& color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);

    // The current outline values, for C++ painters that draw alongside the item.
    const NotchShape& shape() const { return m_shape; }
    // The outline in the item's own coordinates.
    QPainterPath outline() const;

    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter) override;

signals:
    void topRadiusChanged();
    void bottomRadiusChanged();
    void ringInsetChanged();
    void leftRingChanged();
    void rightRingChanged();
    void shapeFillColorChanged();
    void strokeColorChanged();
    void strokeWidthChanged();

private:
    bool assign(double& field, qreal value);

    NotchShape m_shape;
    QColor m_fillColor = Qt::black;
    QColor m_strokeColor = Qt::transparent;
    qreal m_strokeWidth = 0;
};

} // namespace nimbrel
