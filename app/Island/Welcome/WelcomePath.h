#pragma once

#include <QGradientStops>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <span>

namespace nimbrel {

// The word "Welcome" in joined-up handwriting: 32 anchors with Bézier handles, joined by
// cubic curves, in the path's own coordinates (y grows downwards, origin near the middle).
class WelcomePath {
public:
    // An anchor and its handles, each handle an offset from the anchor. The first record's
    // incoming handle and the last record's outgoing handle play no part.
    struct Record {
        double x, y;
        double inDx, inDy;
        double outDx, outDy;
    };

    static std::span<const Record> records();
    // One cubic from each anchor to the next: controls anchor i + out i and
    // anchor i+1 + in i+1.
    static const QPainterPath& raw();
    // The tight bounds of the curves (not their control points) grown by 4.5 on each side,
    // so the stroke's round caps stay inside.
    static QRectF bounds();
    // Total arc length of raw().
    static qreal length();

    // Uniform scale that fits bounds() into `rect`, and the transform that puts the
    // centre of bounds() on the centre of `rect`.
    static qreal scale(const QRectF& rect);
    static QTransform fitting(const QRectF& rect);
    static QPainterPath fitted(const QRectF& rect);
    // The stroke width for a frame `width` wide: it follows the width only, so a frame of
    // another shape keeps the word's weight tied to its size across.
    static qreal lineWidth(qreal width);

    // The part of raw() between the fractions `from` and `to` of its arc length, cut
    // inside the curves (the pieces stay cubics). Empty when to <= from; the whole path
    // when the range covers [0, 1].
    static QPainterPath trimmed(qreal from, qreal to);

    // The stroke's rainbow, left to right.
    static QGradientStops stops();
};

} // namespace nimbrel
