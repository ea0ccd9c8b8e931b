#pragma once

#include <QPointF>
#include <QRectF>

namespace nimbrel {

// The island's rules place zones and frames in global coordinates whose y axis grows
// upwards: a rectangle's maxY is its top edge, and the top edge of the top-most screen row
// has the largest y. Qt's virtual desktop grows downwards. This is the one place where the
// two meet: y flips about the bottom edge of the primary screen, so the primary screen's
// bottom-left corner is the origin of the upward space.
class ScreenSpace {
public:
    ScreenSpace() = default;
    // primaryBottom: y (Qt, downwards) of the primary screen's bottom edge, i.e.
    // geometry().y() + geometry().height().
    explicit ScreenSpace(double primaryBottom) : m_primaryBottom(primaryBottom) {}

    double primaryBottom() const { return m_primaryBottom; }

    QPointF toUpward(const QPointF& downward) const {
        return {downward.x(), m_primaryBottom - downward.y()};
    }
    QPointF toDownward(const QPointF& upward) const {
        return {upward.x(), m_primaryBottom - upward.y()};
    }
    // A rectangle keeps its size; its top edge in one space is its maxY in the other.
    QRectF toUpward(const QRectF& downward) const {
        return {downward.x(), m_primaryBottom - downward.y() - downward.height(), downward.width(),
                downward.height()};
    }
    QRectF toDownward(const QRectF& upward) const {
        return {upward.x(), m_primaryBottom - upward.y() - upward.height(), upward.width(),
                upward.height()};
    }

    bool operator==(const ScreenSpace&) const = default;

private:
    double m_primaryBottom = 0;
};

// Rectangle helpers in upward coordinates (maxY is the top edge).
inline double maxY(const QRectF& r) {
    return r.y() + r.height();
}
inline double midX(const QRectF& r) {
    return r.x() + r.width() / 2.0;
}
// Containment as the island's zones use it: edges included on the low side, excluded on
// the high side, like a half-open interval on each axis.
inline bool zoneContains(const QRectF& zone, const QPointF& p) {
    return p.x() >= zone.x() && p.x() < zone.x() + zone.width() && p.y() >= zone.y() &&
           p.y() < zone.y() + zone.height();
}

} // namespace nimbrel
