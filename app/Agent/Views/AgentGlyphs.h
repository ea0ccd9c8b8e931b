#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace nimbrel {

// The agent views' small glyphs, drawn from geometry at any size. Every length is a
// fraction of the side s of the square the glyph occupies; line widths stop at a minimum
// so small glyphs stay legible. No glyph picks a colour: each is drawn in the one it is
// given.
namespace AgentGlyphs {

enum class Glyph { chip, working, waiting, done, idle, folder };

// Line widths at side s.
double chipLineWidth(double s);    // max(1, 0.09 s)
double workingLineWidth(double s); // max(1.5, 0.12 s)
double waitingLineWidth(double s); // max(1.4, 0.09 s)
double doneLineWidth(double s);    // max(1.5, 0.1 s)
double idleLineWidth(double s);    // max(1, 0.08 s)
double folderLineWidth(double s);  // max(1, 0.1 s)

// The chip in an s × s frame centred on the origin.
struct ChipGeometry {
    double lineWidth;
    QRectF outline; // stroked, corner radius outlineRadius
    double outlineRadius;
    QRectF die; // filled, corner radius dieRadius
    double dieRadius;
    QRectF pins[12]; // filled capsules: top, bottom, left, right for each of three rows
};
ChipGeometry chipGeometry(double s);

// Closed speech bubble: a rounded body over 0.8 of the height, its tail below on the left.
QPainterPath bubblePath(const QRectF& rect);
// Open two-segment tick.
QPainterPath checkPath(const QRectF& rect);
// Closed folder with a slanted tab at the top left.
QPainterPath folderPath(const QRectF& rect);
// A rounded rectangle with continuous corners: each corner eases from the straight edge into
// its curve over about 1.53 radii, instead of a circle's quarter meeting the edge abruptly.
// The radius shrinks as needed to fit the rectangle.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);
// The first `fraction` (0…1) of an open polyline path's length.
QPainterPath trimmed(const QPainterPath& path, double fraction);

// The open arc of the working glyph in `square`: 8 % to 85 % of the circle's perimeter,
// starting at its rightmost point and running clockwise, turned clockwise by `turns`.
QPainterPath workingArc(const QRectF& square, double turns);

// The waiting bar's opacity at blink phase 0…1: 1 at rest, 0.18 at the bottom of a blink.
double waitingBarOpacity(double phase);

// Draws `glyph` centred in `frame` (side = the smaller of its width and height) in `color`.
// `phase` animates: the working arc's turn (0…1 is one full turn), the waiting bar's blink
// (0 = solid, 1 = faded) and the done check's drawing (0 = invisible, 1 = complete).
void paint(QPainter& painter, Glyph glyph, const QRectF& frame, const QColor& color,
           double phase = 0);

} // namespace AgentGlyphs
} // namespace nimbrel
