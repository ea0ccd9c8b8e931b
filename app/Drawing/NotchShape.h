#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

namespace nimbrel {

// The island's outline: a body with rounded lower corners hanging from the top edge,
// flaring into that edge with two concave ears, with an optional round bite (a ring) out
// of either lower corner. Every island surface is filled with or clipped to it, in QML
// (NotchShapeItem) and in PNG renders alike. View coordinates: y grows downwards, so the
// rectangle's top is the screen's top edge.
//
// Only topRadius and bottomRadius are meant to be animated; views change the rings at once.
struct NotchShape {
    // The concave flare at each top corner; also how far the side walls sit inside the
    // rectangle's sides.
    double topRadius = 0;
    // Radius of the convex lower corners.
    double bottomRadius = 0;
    // Distance of a ring's centre from the side wall and from the bottom edge.
    double ringInset = 0;
    // Ring radius at the lower right corner; not greater than ringInset means no ring, so
    // 0 turns it off.
    double rightRing = 0;
    // The same for the lower left corner.
    double leftRing = 0;

    // The closed outline for `r`, drawn with quadratic curves (a ring arc as eight of
    // them). Radii larger than the rectangle allows are clamped and scaled down.
    QPainterPath path(const QRectF& r) const;

    friend bool operator==(const NotchShape&, const NotchShape&) = default;
};

// `shape` filled with `color` in a transparent image of `size` logical pixels at
// `devicePixelRatio` (antialiased). Contact sheets and tests render the outline with it.
QImage renderNotchShape(const NotchShape& shape, QSizeF size, qreal devicePixelRatio, QColor color);

} // namespace nimbrel
