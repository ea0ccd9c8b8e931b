/*
 * Eases a fill level over time and paints a vessel with water at a given level. WaterLevelGlide
 * turns progress changes into a level for any moment; paint takes level and time as plain
 * arguments and keeps no state, with time affecting just the wave phases. Its layers go from back
 * to front, so their order matters: body, clipped water, rim, gloss, outline and handle. Y grows
 * downward, so a full level lies at y 0.
 */
#include "app/Water/WaterGlass.h"

#include "app/Water/WaterShapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

// NaN fails both of clamp's comparisons and would come back unchanged, so it is turned into 0
// first.
double clamp01(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QPen strokePen(const QBrush& brush, double width, Qt::PenCapStyle cap = Qt::FlatCap) {
    QPen pen(brush, width, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

QRectF ellipseAt(double cx, double cy, double w, double h) {
    return {cx - w / 2, cy - h / 2, w, h};
}

} // namespace

// m_to copies m_from, so the class must declare m_from before m_to. With no start time set, the
// glide rests at this level.
WaterLevelGlide::WaterLevelGlide(double progress) : m_from(clamp01(progress)), m_to(m_from) {}

double WaterLevelGlide::level(double at) const {
    if (!m_start)
        return m_to;
    const double s = (at - *m_start) / kDuration;
    // q is the share of time left, and cubing it makes the glide start fast and settle slowly:
    // halfway from 0.2 to 0.6, eased is 0.875 and the level 0.55. Times before the start give
    // m_from, and times past the end give m_to.
    const double q = s >= 0 ? 1 - std::min(s, 1.0) : 1;
    const double eased = 1 - q * q * q;
    return m_from + (m_to - m_from) * eased;
}

void WaterLevelGlide::setProgress(double progress, double now) {
    const double p = clamp01(progress);
    // Must run before the target and start change, as level reads both. A change in mid-glide then
    // carries on from the level being drawn instead of jumping.
    m_from = level(now);
    m_to = p;
    m_start = now;
}

bool WaterLevelGlide::moving(double at) const {
    // A glide whose two ends are equal counts as still, so setting the level already reached does
    // not ask for frames.
    return m_start && at < *m_start + kDuration && m_from != m_to;
}

namespace WaterGlass {

double phase1(double t) {
    return 1.7 * t;
}

// Runs against phase1 and at another rate: from t 0 to 1 this falls from 1.3 to 0.15 while phase1
// rises from 0 to 1.7.
double phase2(double t) {
    return 1.3 - 1.15 * t;
}

double interiorHalf(CupStyle style, QSizeF size, double y) {
    // The side inset runs linearly from top to bottom. At width 100 a jar widens from a half-width
    // of 35 to 44, while the other styles narrow from 46 to 35; the result is at least 2.
    const double w = size.width(), h = size.height();
    const double u = std::clamp(h >= 1 ? y / h : y, 0.0, 1.0);
    const bool jar = style == CupStyle::jar;
    const double top = jar ? 0.15 : 0.04;
    const double bottom = jar ? 0.06 : 0.15;
    return std::max(w / 2 - (top + (bottom - top) * u) * w, 2.0);
}

QRectF rainSurface(const QRectF& frame, double progress) {
    // A frame of 100 by 200 at the origin with progress 0.25 gives x 10, y 150, width 80.
    const double w = frame.width(), h = frame.height();
    return {frame.x() + 0.1 * w, frame.y() + (1 - clamp01(progress)) * h,
            std::max(1.0, frame.width() - 0.2 * w), 3};
}

void paint(QPainter& p, QSizeF size, CupStyle style, double level, double t) {
    const double w = size.width(), h = size.height();
    if (w <= 0 || h <= 0)
        return;
    const double lvl = clamp01(level);
    const QRectF frame(QPointF(0, 0), size);
    const QPainterPath shape = WaterShapes::cup(style, frame);
    const double ph1 = phase1(t), ph2 = phase2(t);
    const bool open = style == CupStyle::tumbler || style == CupStyle::jar;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // The glass body: faint white bands across, like light through curved glass.
    QLinearGradient body(0, 0, w, 0);
    body.setStops({{0, white(0.05)},
                   {0.17, white(0.22)},
                   {0.40, white(0.06)},
                   {0.64, white(0.03)},
                   {0.88, white(0.14)},
                   {1, white(0.02)}});
    p.fillPath(shape, body);

    // The water, clipped to the vessel.
    p.save();
    p.setClipPath(shape);
    QLinearGradient water(0, 0, 0, h);
    water.setColorAt(0, white(0.12));
    water.setColorAt(1, white(0.03));
    p.fillPath(WaterShapes::wave(lvl, ph1, size, 2.4), water);
    p.setBrush(Qt::NoBrush);
    const double sy = (1 - lvl) * h;
    if (open) {
        // The surface oval takes the vessel's inner width at the water's height, so it follows the
        // slanted sides as the level moves.
        const double e = 2 * interiorHalf(style, size, sy);
        const QRectF oval = ellipseAt(w / 2, sy, e, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(white(0.16));
        p.drawEllipse(oval);
        p.setBrush(Qt::NoBrush);
        p.save();
        QPainterPath mask;
        mask.addEllipse(oval);
        // Intersecting keeps the vessel clip in force as well; the restore below drops just the
        // oval mask, so the oval's own outline is not cut in half.
        p.setClipPath(mask, Qt::IntersectClip);
        p.setPen(strokePen(white(0.75), 1.2));
        p.drawPath(WaterShapes::surfaceLine({lvl, ph1, size, 1.6, 1.6}));
        p.setPen(strokePen(white(0.45), 0.9));
        p.drawPath(WaterShapes::surfaceLine({lvl, ph2, size, 1.1, 1.6}));
        p.restore();
        p.setPen(strokePen(white(0.7), 1.2));
        p.drawEllipse(oval);
    } else {
        p.setPen(strokePen(white(0.85), 1.8));
        p.drawPath(WaterShapes::surfaceLine({lvl, ph1, size, 2.4, 1.6}));
        p.setPen(strokePen(white(0.4), 1.0));
        p.drawPath(WaterShapes::surfaceLine({lvl, ph2, size, 1.5, 1.6}));
    }
    p.restore();

    // The rim of an open vessel, with the shadow inside its opening.
    if (open) {
        const double r0 = 2 * interiorHalf(style, size, 0);
        QLinearGradient rim(0, 0, 0, 8);
        rim.setColorAt(0, white(0.25));
        rim.setColorAt(1, white(0.9));
        p.setBrush(Qt::NoBrush);
        p.setPen(strokePen(rim, 1.8));
        p.drawEllipse(ellipseAt(w / 2, 4, r0, 8));
        // Saved on its own so that the multiply mode does not reach the gloss and outline.
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.12f));
        p.drawEllipse(ellipseAt(w / 2, 5, r0 - 3, 6));
        p.restore();
    }

    // Gloss, outline and the mug's handle.
    QLinearGradient gloss(0, 0, w, h);
    gloss.setColorAt(0, white(0.5));
    // The last stop sits at 0.22, and the gradient stays transparent beyond it, so the shine is
    // confined to the top left corner.
    gloss.setColorAt(0.22, white(0));
    p.fillPath(shape, gloss);
    QLinearGradient outline(0, 0, 0, h);
    outline.setColorAt(0, white(0.85));
    outline.setColorAt(1, white(0.25));
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePen(outline, 1.3));
    p.drawPath(shape);
    if (style == CupStyle::mug) {
        p.setPen(strokePen(white(0.7), 2.5, Qt::RoundCap));
        p.drawPath(WaterShapes::mugHandle(frame));
    }
    p.restore();
}

} // namespace WaterGlass
} // namespace nimbrel
