/*
 * Draws the quarter dial: a dark scrim, a tick scale that turns with the level, and a yellow
 * pointer that stays still. paintDial works from its arguments alone, in the coordinates of the
 * dial's box. The item keeps the level and the look, and a setter that changes one of them emits
 * the shared changed signal and asks for a repaint. Its paint shifts and clips the painter before
 * it hands over to paintDial.
 */
#include "app/SystemControls/QuickControls/DialPainter.h"

#include "app/SystemControls/QuickControls/QcLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel {

namespace {

// The dial's box is 130 × 100; its bottom edge is the island's.
constexpr double kBoxHeight = 100;

// Angles run counterclockwise from the right, so 90 is straight up; the sine is subtracted because
// y grows downwards.
QPointF polar(double angleDeg, double radius) {
    const double a = angleDeg * std::numbers::pi / 180;
    return {qclook::kDialCentre.x() + radius * std::cos(a),
            qclook::kDialCentre.y() - radius * std::sin(a)};
}

QColor black(double alpha) {
    QColor c(Qt::black);
    c.setAlphaF(float(alpha));
    return c;
}

void paintScrim(QPainter& p) {
    using namespace qclook;
    // The dark rings of the scrim, faded out from 72 % of the radius to its edge.
    QRadialGradient g(kDialCentre, kScrimRadius);
    auto stop = [&g](double at, double base) {
        // Full strength up to 0.72, then linear to nothing at the edge: at 0.86 the fade is 0.14 /
        // 0.28 = 0.5, so a base of 0.44 gives an alpha of 0.22.
        const double fade = at <= 0.72 ? 1.0 : (1.0 - at) / (1.0 - 0.72);
        g.setColorAt(at, black(base * fade));
    };
    // A light veil stands in for the frosted material under the rings.
    stop(0.0, 0.52 + 0.12);
    stop(0.5, 0.44 + 0.12);
    stop(0.72, 0.3464 + 0.12);
    stop(0.86, 0.32 + 0.12);
    stop(1.0, 0.30);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(kDialCentre, kScrimRadius, kScrimRadius);
}

} // namespace

// The layers are painted from back to front. Pen, brush and render hint stay changed on the
// painter, so a caller that needs them saves it first, as DialPainter::paint does.
void paintDial(QPainter& p, double value, bool lit, bool scrim) {
    using namespace qclook;
    p.setRenderHint(QPainter::Antialiasing);
    if (scrim)
        paintScrim(p);
    for (const Tick& t : ticks(value)) {
        QColor c(Qt::white);
        c.setAlphaF(float(lit ? (t.major ? 0.45 : 0.28) : 0.1));
        QPen pen(c, t.major ? 1.8 : 1.3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        p.setPen(pen);
        const double r1 = t.major ? kInnerRadius - 2 : kInnerRadius;
        const double r2 = t.major ? kOuterRadius + 2 : kOuterRadius;
        p.drawLine(polar(t.angleDeg, r1), polar(t.angleDeg, r2));
    }
    QColor yellow(0xFF, 0xD6, 0x0A);
    yellow.setAlphaF(lit ? 1.0f : 0.35f);
    p.setPen(QPen(yellow, 3, Qt::SolidLine, Qt::RoundCap));
    // The pointer sits at 45 degrees for every level; ticks() turns the scale so that the current
    // level lies under it.
    p.drawLine(polar(45, kInnerRadius - 5), polar(45, kOuterRadius + 6));
}

DialPainter::DialPainter(QQuickItem* parent) : PaintedItem(parent) {
    setImplicitSize(146, 144);
    setAntialiasing(true);
}

void DialPainter::setValue(double v) {
    if (v == m_value)
        return;
    m_value = v;
    emit changed();
    update();
}

void DialPainter::setLit(bool on) {
    if (on == m_lit)
        return;
    m_lit = on;
    emit changed();
    update();
}

void DialPainter::setScrim(bool on) {
    if (on == m_scrim)
        return;
    m_scrim = on;
    emit changed();
    update();
}

void DialPainter::setWallInset(double inset) {
    if (inset == m_wallInset)
        return;
    m_wallInset = inset;
    emit changed();
    update();
}

void DialPainter::setCornerRadius(double radius) {
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    emit changed();
    update();
}

void DialPainter::paint(QPainter* painter) {
    painter->save();
    // The item starts 16 points left of the dial's box to hold the scrim's overhang.
    painter->translate(16, 0);
    // With either value above 0 the clip also cuts at the box's bottom; with both 0 nothing is
    // clipped.
    if (m_wallInset > 0 || m_cornerRadius > 0) {
        // The scrim stops at the island's wall and follows its rounded bottom corner.
        const double left = m_wallInset;
        const double bottom = kBoxHeight;
        const double r = std::clamp(m_cornerRadius, 0.0, bottom);
        // Far enough out that the top and right sides of the clip cut nothing of the dial.
        const double far = 1000;
        QPainterPath body;
        body.moveTo(left, -far);
        body.lineTo(left, bottom - r);
        // Goes from the wall round to the bottom edge: an inset of 10 and a radius of 20 give an
        // arc from (10, 80) to (30, 100).
        body.arcTo(QRectF(left, bottom - 2 * r, 2 * r, 2 * r), 180, 90);
        body.lineTo(far, bottom);
        body.lineTo(far, -far);
        body.closeSubpath();
        painter->setClipPath(body);
    }
    paintDial(*painter, m_value, m_lit, m_scrim);
    painter->restore();
}

} // namespace nimbrel
