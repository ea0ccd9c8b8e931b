#pragma once

#include "app/Drawing/IslandSprings.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The drag state of a drag-to-reorder list of `count` rows, each `rowHeight` high with
// `spacing` between them (one step = rowHeight + spacing). The list never changes its items:
// a completed drag reports moved(from, to), and the owner moves its item from index `from`
// so that it lands at index `to`.
//
// Idle until a row's pointer has moved `minimumDistance` from where it was pressed; then the
// row is lifted and follows the pointer by its raw translation, the row it would land on is
// the nearest whole step from where it started (halves away from zero, clamped to the
// list), and the rows in between move one step out of its way.
class ReorderDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY geometryChanged)
    Q_PROPERTY(qreal rowHeight READ rowHeight WRITE setRowHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY geometryChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY stateChanged)
    Q_PROPERTY(int fromIndex READ fromIndex NOTIFY stateChanged)
    Q_PROPERTY(int targetIndex READ targetIndex NOTIFY stateChanged)
    Q_PROPERTY(qreal dragOffset READ dragOffset NOTIFY stateChanged)
    Q_PROPERTY(qreal step READ step NOTIFY geometryChanged)
    // How the lifted row looks and moves: it grows to liftScale and casts a shadow (black
    // at shadowOpacity, blurred by shadowRadius, shadowOffsetY down); lifting and the other
    // rows making way move with the lift spring (response 0.32 s, damping 0.78), the drop
    // with the release spring (0.34 s, 0.82).
    Q_PROPERTY(qreal liftScale READ liftScale CONSTANT)
    Q_PROPERTY(qreal shadowOpacity READ shadowOpacity CONSTANT)
    Q_PROPERTY(qreal shadowRadius READ shadowRadius CONSTANT)
    Q_PROPERTY(qreal shadowOffsetY READ shadowOffsetY CONSTANT)
    // The shadow is drawn as shadowLayers rounded rectangles, each shadowRadius / layers
    // wider than the one before, of shadowLayerOpacity: together shadowOpacity where all
    // overlap, fading towards the edge (a blur without a shader).
    Q_PROPERTY(int shadowLayers READ shadowLayers CONSTANT)
    Q_PROPERTY(qreal shadowLayerOpacity READ shadowLayerOpacity CONSTANT)
    Q_PROPERTY(nimbrel::SpringCurve liftSpring READ liftSpring CONSTANT)
    Q_PROPERTY(nimbrel::SpringCurve releaseSpring READ releaseSpring CONSTANT)

public:
    static constexpr qreal minimumDistance = 6;
    static constexpr qreal kLiftScale = 1.03;
    static constexpr qreal kShadowOpacity = 0.28;
    static constexpr qreal kShadowRadius = 10;
    static constexpr qreal kShadowOffsetY = 6;
    static constexpr double kLiftResponse = 0.32;
    static constexpr double kLiftDamping = 0.78;
    static constexpr double kReleaseResponse = 0.34;
    static constexpr double kReleaseDamping = 0.82;

    static qreal liftScale() { return kLiftScale; }
    static qreal shadowOpacity() { return kShadowOpacity; }
    static qreal shadowRadius() { return kShadowRadius; }
    static qreal shadowOffsetY() { return kShadowOffsetY; }
    static constexpr int kShadowLayers = 4;
    static int shadowLayers() { return kShadowLayers; }
    static qreal shadowLayerOpacity();
    static SpringCurve liftSpring();
    static SpringCurve releaseSpring();

    using QObject::QObject;

    int count() const { return m_count; }
    void setCount(int count);
    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    qreal step() const { return m_rowHeight + m_spacing; }

    bool dragging() const { return m_from >= 0; }
    // -1 while idle.
    int fromIndex() const { return m_from; }
    int targetIndex() const { return m_target; }
    qreal dragOffset() const { return m_offset; }

    // The pointer of row `index`, pressed and now `translation` points below where it was
    // pressed (negative: above). A drag under way keeps its row, whatever `index` says.
    Q_INVOKABLE void update(int index, qreal translation);
    // The pointer was released (or the drag was cancelled): reports the move, if the target
    // differs from where the row started, and goes idle.
    Q_INVOKABLE void finish();
    // The vertical displacement of the row at `index` while the row of `from` is dragged
    // towards `target` (views pass fromIndex and targetIndex, so their bindings follow).
    Q_INVOKABLE qreal shift(int index, int from, int target) const;
    // Where a row of `from` would land after `translation`, for `count` rows of `step`.
    static int proposedIndex(int from, qreal translation, qreal step, int count);

signals:
    void geometryChanged();
    void stateChanged();
    void moved(int from, int to);

private:
    int m_count = 0;
    qreal m_rowHeight = 44;
    qreal m_spacing = 8;
    int m_from = -1;
    int m_target = -1;
    qreal m_offset = 0;
};

} // namespace nimbrel
