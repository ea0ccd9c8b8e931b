#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace nimbrel::WaterCharacters {

// The reminder's three line-art characters: a girl and a boy who lift a drink (their arm is
// a layer of its own, turned about the elbow) and a shark that rocks and bobs.
enum class Character { girl, boy, shark };

// The picture's canvas in pixels (the arm layers share their body's canvas).
QSizeF canvasSize(Character c);
// The arm's pivot as fractions of the canvas; (0, 0) for the shark, which has no arm.
QPointF elbow(Character c);
// Where the picture lands in `frame`: its canvas scaled to fit, centred.
QRectF fittedRect(Character c, const QRectF& frame);

// Draws the character in `tint` (lines only, the rest transparent) fitted into `frame`,
// posed as at `t` seconds since 2001-01-01 UTC.
void paint(QPainter& painter, Character c, const QRectF& frame, const QColor& tint, double t);

} // namespace nimbrel::WaterCharacters
