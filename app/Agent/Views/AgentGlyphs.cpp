/*
 * Builds the agent glyphs as vector paths and paints them. Every measure is a fraction of the side
 * s, so a glyph keeps its proportions at any size, apart from line widths, which have a lower
 * bound. paint() picks the shape, centres it in the frame and uses the phase for the moving
 * glyphs: it turns the working arc, fades the waiting bar and draws the check mark of done, while
 * chip, idle and folder ignore it.
 */
#include "app/Agent/Views/AgentGlyphs.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace nimbrel::AgentGlyphs {

// The lower bound keeps small glyphs visible: at s = 10 the width 0.9 is raised to 1, at s = 20 it
// is 1.8. The other widths work the same way with their own numbers.
double chipLineWidth(double s) {
    return std::max(1.0, 0.09 * s);
}
double workingLineWidth(double s) {
    return std::max(1.5, 0.12 * s);
}
double waitingLineWidth(double s) {
    return std::max(1.4, 0.09 * s);
}
double doneLineWidth(double s) {
    return std::max(1.5, 0.1 * s);
}
double idleLineWidth(double s) {
    return std::max(1.0, 0.08 * s);
}
double folderLineWidth(double s) {
    return std::max(1.0, 0.1 * s);
}

namespace {

QRectF centred(QPointF centre, double w, double h) {
    return {centre.x() - w / 2, centre.y() - h / 2, w, h};
}

QPen strokePen(const QColor& color, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    QPen pen(color, width, Qt::SolidLine, cap, join);
    pen.setMiterLimit(10);
    return pen;
}

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    // Half the shorter side as radius makes the two short ends full semicircles.
    const double r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

// All rectangles lie around (0, 0), so the painter has to be moved to the glyph's centre before
// they are drawn.
ChipGeometry chipGeometry(double s) {
    ChipGeometry g{};
    g.lineWidth = chipLineWidth(s);
    g.outline = centred({0, 0}, 0.54 * s, 0.54 * s);
    g.outlineRadius = 0.16 * s;
    const double die = 0.42 * 0.54 * s;
    g.die = centred({0, 0}, die, die);
    g.dieRadius = 0.05 * s;
    // Each pin starts inside the outline's stroke, 0.3 w in from its centre line.
    const double d = 0.35 * s - 0.3 * g.lineWidth;
    // Three positions on four sides fill 12 entries, which `pins` must have room for. At s = 100
    // the line width is 9 and d is 35 - 2.7 = 32.3, so a pin 16 deep reaches from 24.3 to 40.3,
    // while the outline's centre line is at 27.
    int i = 0;
    for (int k = -1; k <= 1; ++k) {
        const double along = k * 0.18 * s;
        g.pins[i++] = centred({along, -d}, 0.07 * s, 0.16 * s);
        g.pins[i++] = centred({along, d}, 0.07 * s, 0.16 * s);
        g.pins[i++] = centred({-d, along}, 0.16 * s, 0.07 * s);
        g.pins[i++] = centred({d, along}, 0.16 * s, 0.07 * s);
    }
    return g;
}

QPainterPath bubblePath(const QRectF& rect) {
    const double x = rect.x(), y = rect.y(), W = rect.width(), H = rect.height();
    const double B = 0.8 * H; // the body; the rest holds the tail
    // The bound of 0.3 W also keeps the lower left corner from starting to the right of the tail's
    // root at 0.3 W, where the outline would double back. A 90 × 90 rectangle has B = 72 and r =
    // min(27, 23.04) = 23.04.
    const double r = std::min(0.3 * W, 0.32 * B);
    QPainterPath p({x + r, y});
    p.lineTo(x + W - r, y);
    p.quadTo(x + W, y, x + W, y + r);
    p.lineTo(x + W, y + B - r);
    p.quadTo(x + W, y + B, x + W - r, y + B);
    p.lineTo(x + 0.46 * W, y + B);
    p.lineTo(x + 0.18 * W, y + H);
    p.lineTo(x + 0.3 * W, y + B);
    p.lineTo(x + r, y + B);
    p.quadTo(x, y + B, x, y + B - r);
    p.lineTo(x, y + r);
    p.quadTo(x, y, x + r, y);
    p.closeSubpath();
    return p;
}

QPainterPath checkPath(const QRectF& rect) {
    const double x = rect.x(), y = rect.y(), W = rect.width(), H = rect.height();
    // An open path of two straight strokes, from the short arm to the long one; this order is the
    // one in which trimmed() reveals it.
    QPainterPath p({x + 0.28 * W, y + 0.52 * H});
    p.lineTo(x + 0.44 * W, y + 0.68 * H);
    p.lineTo(x + 0.74 * W, y + 0.34 * H);
    return p;
}

QPainterPath folderPath(const QRectF& rect) {
    const double x = rect.x(), y = rect.y(), W = rect.width(), H = rect.height();
    const double r = 0.14 * H;
    const double t = 0.22 * H; // depth of the tab
    QPainterPath p({x + r, y});
    p.lineTo(x + 0.4 * W, y);
    // The tab slopes down to the body's top edge, so the right corner is rounded from y + t and
    // only the left one from y.
    p.lineTo(x + 0.52 * W, y + t);
    p.lineTo(x + W - r, y + t);
    p.quadTo(x + W, y + t, x + W, y + t + r);
    p.lineTo(x + W, y + H - r);
    p.quadTo(x + W, y + H, x + W - r, y + H);
    p.lineTo(x + r, y + H);
    p.quadTo(x, y + H, x, y + H - r);
    p.lineTo(x, y + r);
    p.quadTo(x, y, x + r, y);
    p.closeSubpath();
    return p;
}

QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    // The corner reaches this many radii along each edge; the curve is three cubic pieces
    // per corner, mirrored about the corner's diagonal.
    constexpr double kReach = 1.52866483;
    // Two corners share each edge, so neither may reach past its middle. A side of 54 allows 54 /
    // 2 / 1.52866483, about 17.7: a radius of 16 stays, one of 20 is reduced.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2 / kReach);
    QPainterPath p;
    if (r <= 0) {
        p.addRect(rect);
        return p;
    }
    // One corner in coordinates measured from the corner inward along the two edges: `u`
    // along the edge the path arrives on, `v` along the one it leaves on.
    const auto corner = [&p, r](QPointF at, QPointF alongIn, QPointF alongOut) {
        const auto pt = [&](double u, double v) {
            // Goes back from the corner by u radii against the arriving direction and on by v
            // radii in the leaving one, so the same numbers serve all four corners.
            return at - alongIn * (u * r) + alongOut * (v * r);
        };
        p.lineTo(pt(1.52866483, 0));
        p.cubicTo(pt(1.08849323, 0), pt(0.86840689, 0.00111882), pt(0.63149399, 0.07491100));
        p.cubicTo(pt(0.37282392, 0.16906013), pt(0.16906013, 0.37282392),
                  pt(0.07491100, 0.63149399));
        p.cubicTo(pt(0.00111882, 0.86840689), pt(0, 1.08849323), pt(0, 1.52866483));
    };
    const double l = rect.left(), t = rect.top(), rr = rect.right(), b = rect.bottom();
    // Starts where the top left corner, drawn last, will end.
    p.moveTo(l + kReach * r, t);
    corner({rr, t}, {1, 0}, {0, 1});  // top right: arriving rightwards, leaving downwards
    corner({rr, b}, {0, 1}, {-1, 0}); // bottom right
    corner({l, b}, {-1, 0}, {0, -1}); // bottom left
    corner({l, t}, {0, -1}, {1, 0});  // top left
    p.closeSubpath();
    return p;
}

// Measures straight lines between path elements, so it suits polylines only; a curve's control
// points would be taken for corners.
QPainterPath trimmed(const QPainterPath& path, double fraction) {
    QPainterPath out;
    // Written as a negation so that NaN gives an empty path too.
    if (path.elementCount() == 0 || !(fraction > 0))
        return out;
    fraction = std::min(fraction, 1.0);
    double total = 0;
    for (int i = 1; i < path.elementCount(); ++i)
        total += QLineF(path.elementAt(i - 1), path.elementAt(i)).length();
    double left = total * fraction;
    out.moveTo(path.elementAt(0));
    for (int i = 1; i < path.elementCount() && left > 0; ++i) {
        const QLineF segment(path.elementAt(i - 1), path.elementAt(i));
        const double length = segment.length();
        if (length <= left) {
            out.lineTo(segment.p2());
            left -= length;
        } else {
            // For the check mark at fraction 0.5, the short arm takes 0.226 of the 0.340 to be
            // drawn (in units of the side), and the rest ends a quarter of the way along the long
            // arm. The division cannot be by zero, as the length exceeds `left` here.
            out.lineTo(segment.pointAt(left / length));
            left = 0;
        }
    }
    return out;
}

QPainterPath workingArc(const QRectF& square, double turns) {
    // Qt's angles run counter-clockwise on screen; the arc runs clockwise from 0°.
    constexpr double kFrom = 0.08 * 360;
    // The arc covers 0.85 - 0.08 = 0.77 of the circle, about 277°, and leaves a gap.
    constexpr double kTo = 0.85 * 360;
    QPainterPath arc;
    arc.arcMoveTo(square, -kFrom);
    arc.arcTo(square, -kFrom, -(kTo - kFrom));
    QTransform turn;
    // The calls take effect on a point in reverse order: the centre is moved to the origin, the
    // arc turned, then moved back. A positive angle is clockwise on screen, and a whole turn ends
    // where it began, so a phase running from 0 to 1 repeats without a jump.
    turn.translate(square.center().x(), square.center().y());
    turn.rotate(turns * 360);
    turn.translate(-square.center().x(), -square.center().y());
    return turn.map(arc);
}

// Falls from 1 at phase 0 through 0.59 at 0.5 to 0.18 at 1, so the bar never vanishes; phases
// outside that range are held at its ends.
double waitingBarOpacity(double phase) {
    return 1.0 - 0.82 * std::clamp(phase, 0.0, 1.0);
}

void paint(QPainter& painter, Glyph glyph, const QRectF& frame, const QColor& color, double phase) {
    const double s = std::min(frame.width(), frame.height());
    const QPointF c = frame.center();
    // Pen, brush, translation and opacity set below are undone by restore(), so the caller's
    // painter keeps its state.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Glyph::chip: {
        const ChipGeometry g = chipGeometry(s);
        painter.translate(c);
        painter.setPen(strokePen(color, g.lineWidth, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRoundedRect(g.outline, g.outlineRadius));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(continuousRoundedRect(g.die, g.dieRadius));
        for (const QRectF& pin : g.pins)
            painter.drawPath(capsule(pin));
        break;
    }
    case Glyph::working:
        painter.strokePath(workingArc(centred(c, 0.78 * s, 0.78 * s), phase),
                           strokePen(color, workingLineWidth(s), Qt::RoundCap, Qt::MiterJoin));
        break;
    case Glyph::waiting: {
        const double w = waitingLineWidth(s);
        painter.strokePath(bubblePath(centred(c, 0.9 * s, 0.9 * s)),
                           strokePen(color, w, Qt::FlatCap, Qt::RoundJoin));
        // Set after the bubble is drawn, so only the bar fades. Multiplying keeps an opacity the
        // caller has already set.
        painter.setOpacity(painter.opacity() * waitingBarOpacity(phase));
        painter.fillPath(capsule(centred({c.x(), c.y() - 0.09 * s}, 1.1 * w, 0.26 * s)), color);
        break;
    }
    case Glyph::done: {
        const double w = doneLineWidth(s);
        const QRectF square = centred(c, 0.9 * s, 0.9 * s);
        QPainterPath circle;
        circle.addEllipse(square);
        painter.strokePath(circle, strokePen(color, w, Qt::FlatCap, Qt::MiterJoin));
        const QPainterPath check = trimmed(checkPath(square), phase);
        // At phase 0 there is no check mark, only the circle.
        if (!check.isEmpty())
            painter.strokePath(check, strokePen(color, w, Qt::RoundCap, Qt::RoundJoin));
        break;
    }
    case Glyph::idle: {
        const double w = idleLineWidth(s);
        const QRectF square = centred(c, 0.8 * s, 0.8 * s);
        QPainterPath circle;
        circle.arcMoveTo(square, 0);
        circle.arcTo(square, 0, -360);
        QPen pen = strokePen(color, w, Qt::FlatCap, Qt::MiterJoin);
        // Qt multiplies the pattern by the pen width, so dividing by w gives dashes of 0.16 s and
        // gaps of 0.12 s at any width. The circle's length of about 2.51 s holds nearly nine such
        // pairs, so the seam hardly shows.
        pen.setDashPattern({0.16 * s / w, 0.12 * s / w}); // in line widths
        painter.strokePath(circle, pen);
        break;
    }
    case Glyph::folder:
        painter.strokePath(folderPath(centred(c, s, 0.82 * s)),
                           strokePen(color, folderLineWidth(s), Qt::FlatCap, Qt::RoundJoin));
        break;
    }
    painter.restore();
}

} // namespace nimbrel::AgentGlyphs
