#pragma once

#include "app/Drawing/NotchOutlineItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The island outline as a QML item (`NotchShape` in Nimbrel.Island): fills, and optionally
// strokes, the NotchShape of its own bounds. Painted with QPainter, so it draws the same
// under the software renderer (offscreen) as on a display, and the same as PNG renders.
//
// Animating: put a Behavior or SpringAnimation on topRadius and bottomRadius (the outline
// properties of NotchOutlineItem); every change repaints. The rings are meant to switch
// without interpolation.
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
// everywhere; a painted item that may be clipped derives from OutlineClippedItem.
//
// The base is named with its namespace: Qt 6.4's QML type registrar finds a base class only
// by its full name, and without it the QML tooling loses the inherited properties.
class NotchShapeItem : public nimbrel::NotchOutlineItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(NotchShape)
    // Shadows QQuickPaintedItem's fillColor (the whole texture's background, which stays
    // transparent here): in QML, fillColor is the colour inside the outline.
    Q_PROPERTY(
        QColor fillColor READ shapeFillColor WRITE setShapeFillColor NOTIFY shapeFillColorChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    // Drawn centred on the outline; 0 (the default) draws no stroke.
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    // Fills what lies outside the outline (within the item's bounds) instead: laid in the
    // colour of what is behind over content, it cuts the content to the outline under every
    // renderer, without a layer mask.
    Q_PROPERTY(bool outside READ outside WRITE setOutside NOTIFY outsideChanged)

public:
    explicit NotchShapeItem(QQuickItem* parent = nullptr);

    QColor shapeFillColor() const { return m_fillColor; }
    void setShapeFillColor(const QColor& color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    bool outside() const { return m_outside; }
    void setOutside(bool outside);

    // The outline in the item's own coordinates.
    QPainterPath outline() const;

    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter) override;

signals:
    void shapeFillColorChanged();
    void strokeColorChanged();
    void strokeWidthChanged();
    void outsideChanged();

private:
    QColor m_fillColor = Qt::black;
    QColor m_strokeColor = Qt::transparent;
    qreal m_strokeWidth = 0;
    bool m_outside = false;
};

} // namespace nimbrel
