/*
 * Draws the body of the level HUD in one of three styles. paintHud works in a box of fixed size
 * and depends on its arguments alone. The item holds style, level and colour, and a setter that
 * changes one of them emits the shared changed signal and asks for a repaint. Its paint scales the
 * painter so that the fixed box fills the item, whatever its size.
 */
#include "app/SystemControls/QuickControls/HudPainter.h"

#include "app/SystemControls/QuickControls/QcLook.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace nimbrel {

namespace {

constexpr double kWide = 38;
constexpr double kSlim = 16;
constexpr double kHeight = 156;

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

QPainterPath capsule(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace

void paintHud(QPainter& p, int style, double value, const QColor& level) {
    using qclook::HudStyle;
    // A level outside 0…1 would otherwise make the pill's fill taller than its body or give it a
    // negative height.
    const double v = std::clamp(value, 0.0, 1.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (HudStyle(style)) {
    case HudStyle::slim: {
        const QRectF body(0, 0, kSlim, kHeight);
        p.setBrush(withAlpha(Qt::black, 0.75));
        p.drawPath(capsule(body, kSlim / 2));
        const QRectF inner = body.adjusted(3, 3, -3, -3);
        // The inner box is 10 × 150, so level 0.5 fills the lower 75. The height is never between
        // 0 and 10, which leaves room for both round ends of radius 5.
        const double h = qclook::slimFillHeight(v, inner.height());
        if (h > 0) {
            p.setBrush(withAlpha(level, 0.95));
            p.drawPath(capsule(QRectF(inner.left(), inner.bottom() - h, inner.width(), h),
                               inner.width() / 2));
        }
        break;
    }
    case HudStyle::bars: {
        const QRectF body(0, 0, kWide, kHeight);
        p.setBrush(withAlpha(Qt::black, 0.86));
        p.drawPath(capsule(body, 19));
        const QRectF stack = body.adjusted(8, 12, -8, -34);
        constexpr int count = 10;
        constexpr double spacing = 4;
        // The stack is 22 × 110; nine gaps of 4 leave (110 - 36) / 10 = 7.4 for each segment.
        const double segment = (stack.height() - spacing * (count - 1)) / count;
        const int lit = qclook::litSegments(v);
        for (int i = 0; i < count; ++i) {
            // Segments are counted from the top, so the lit ones come last: level 0.3 lights
            // three, with i at 7, 8 and 9.
            const bool on = i >= count - lit;
            p.setBrush(on ? withAlpha(level, 0.95) : withAlpha(Qt::white, 0.16));
            p.drawPath(capsule(
                QRectF(stack.left(), stack.top() + i * (segment + spacing), stack.width(), segment),
                2.5));
        }
        break;
    }
    case HudStyle::pill: {
        const QRectF body(0, 0, kWide, kHeight);
        const QPainterPath shape = capsule(body, 19);
        p.setBrush(withAlpha(Qt::black, 0.86));
        p.drawPath(shape);
        p.save();
        // The fill is a plain rectangle, and the clip gives it the body's round ends. Level 0.5
        // fills the lower 78 of 156.
        p.setClipPath(shape);
        const double h = v * kHeight;
        p.fillRect(QRectF(0, kHeight - h, kWide, h), withAlpha(level, 0.95));
        p.restore();
        break;
    }
    }
}

HudPainter::HudPainter(QQuickItem* parent) : PaintedItem(parent) {
    setImplicitSize(kWide, kHeight);
    setAntialiasing(true);
}

void HudPainter::setHudStyle(int style) {
    if (style == m_style)
        return;
    m_style = style;
    emit changed();
    update();
}

void HudPainter::setValue(double v) {
    if (v == m_value)
        return;
    m_value = v;
    emit changed();
    update();
}

void HudPainter::setLevelColor(const QColor& c) {
    if (c == m_color)
        return;
    m_color = c;
    emit changed();
    update();
}

void HudPainter::paint(QPainter* painter) {
    // Must be the width paintHud uses for the style; scaled from 38, the slim body would cover
    // only 16/38 of the item.
    const double w = qclook::HudStyle(m_style) == qclook::HudStyle::slim ? kSlim : kWide;
    painter->save();
    painter->scale(width() / w, height() / kHeight);
    paintHud(*painter, m_style, m_value, m_color);
    painter->restore();
}

} // namespace nimbrel
