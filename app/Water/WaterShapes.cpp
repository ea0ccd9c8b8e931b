/*
 * Builds the outlines of the drinking vessels and the geometry of the water inside them. The
 * vessel functions place their points as fractions of the given rectangle, and cup picks one by
 * style. calmY turns a level into a height, waveY adds a sine to it, and wave and surfaceLine both
 * sample waveY, so the filled body and the crest line agree for equal inputs. Nothing here keeps
 * state.
 */
#include "app/Water/WaterShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::WaterShapes {

namespace {
constexpr double kWaveCycles = 1.6;
constexpr double kSampleStep = 2;
} // namespace

// The walls taper: at w = 50 they run from 2 … 48 at the rim to 7.5 … 42.5 at the base. The corner
// curves take a fixed 9 units and don't scale with the frame.
QPainterPath glass(const QRectF& r) {
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath p;
    p.moveTo(x + 0.04 * w, y);
    p.lineTo(x + 0.96 * w, y);
    p.lineTo(x + 0.85 * w, y + h - 9);
    p.quadTo(x + 0.85 * w, y + h, x + 0.85 * w - 9, y + h);
    p.lineTo(x + 0.15 * w + 9, y + h);
    p.quadTo(x + 0.15 * w, y + h, x + 0.15 * w, y + h - 9);
    p.closeSubpath();
    return p;
}

QPainterPath bottle(const QRectF& r) {
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath p;
    p.moveTo(x + 0.33 * w, y);
    p.lineTo(x + 0.67 * w, y);
    p.lineTo(x + 0.67 * w, y + 0.24 * h);
    p.quadTo(x + 0.90 * w, y + 0.24 * h, x + 0.90 * w, y + 0.40 * h);
    p.lineTo(x + 0.90 * w, y + h - 10);
    p.quadTo(x + 0.90 * w, y + h, x + 0.90 * w - 10, y + h);
    p.lineTo(x + 0.10 * w + 10, y + h);
    p.quadTo(x + 0.10 * w, y + h, x + 0.10 * w, y + h - 10);
    p.lineTo(x + 0.10 * w, y + 0.40 * h);
    p.quadTo(x + 0.10 * w, y + 0.24 * h, x + 0.33 * w, y + 0.24 * h);
    p.closeSubpath();
    return p;
}

QPainterPath jar(const QRectF& r) {
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath p;
    p.moveTo(x + 0.15 * w, y);
    p.lineTo(x + 0.85 * w, y);
    p.quadTo(x + 0.94 * w, y, x + 0.94 * w, y + 0.16 * h);
    p.lineTo(x + 0.94 * w, y + h - 9);
    p.quadTo(x + 0.94 * w, y + h, x + 0.94 * w - 9, y + h);
    p.lineTo(x + 0.06 * w + 9, y + h);
    p.quadTo(x + 0.06 * w, y + h, x + 0.06 * w, y + h - 9);
    p.lineTo(x + 0.06 * w, y + 0.16 * h);
    p.quadTo(x + 0.06 * w, y, x + 0.15 * w, y);
    p.closeSubpath();
    return p;
}

QPainterPath mug(const QRectF& r) {
    QPainterPath p;
    // Qt has no continuous corners; a circular radius of the same size reads the same at
    // this scale.
    const QRectF body(r.x(), r.y(), 0.72 * r.width(), r.height());
    // The radius may not exceed half of either side, and the floor of 0 below covers a negative
    // size. A frame of 50 × 68 has a body 36 wide and keeps the full 11.
    const double radius = std::min({11.0, body.width() / 2, body.height() / 2});
    p.addRoundedRect(body, std::max(0.0, radius), std::max(0.0, radius));
    return p;
}

QPainterPath mugHandle(const QRectF& r) {
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath p;
    // Both ends start 4 units inside the body so the handle meets it without a gap. The curve gets
    // only three quarters of the way to its control points: at w = 50 it peaks at x + 50, not x +
    // 56.
    p.moveTo(x + 0.72 * w - 4, y + 0.28 * h);
    p.cubicTo(x + w + 6, y + 0.30 * h, x + w + 6, y + 0.70 * h, x + 0.72 * w - 4, y + 0.72 * h);
    return p;
}

QPainterPath cup(CupStyle style, const QRectF& rect) {
    switch (style) {
    case CupStyle::tumbler:
        return glass(rect);
    case CupStyle::bottle:
        return bottle(rect);
    case CupStyle::mug:
        return mug(rect);
    case CupStyle::jar:
        return jar(rect);
    }
    // Reached only by a value outside the enum, which is drawn as the tumbler.
    return glass(rect);
}

double calmY(double level, double fillHeight) {
    const double lv = std::clamp(level, 0.0, 1.0);
    // Height is measured from the top, so a fuller glass gives a smaller y: level 0.25 of 68 gives
    // 51.
    return fillHeight - lv * fillHeight;
}

double waveY(const Surface& s, double x) {
    const double wf = s.fillSize.width();
    // The width is raised to at least 1 so that an empty surface doesn't divide by zero.
    return calmY(s.level, s.fillSize.height()) +
           s.amp * std::sin(x / std::max(wf, 1.0) * s.cycles * 2 * std::numbers::pi + s.phase);
}

QPainterPath wave(double level, double phase, QSizeF fillSize, double amp) {
    const Surface s{level, phase, fillSize, amp, kWaveCycles};
    const double wf = fillSize.width(), hf = fillSize.height();
    QPainterPath p;
    p.moveTo(0, hf);
    p.lineTo(0, calmY(level, hf));
    for (double x = 0; x <= wf; x += kSampleStep)
        p.lineTo(x, waveY(s, x));
    p.lineTo(wf, hf);
    p.closeSubpath();
    return p;
}

QPainterPath surfaceLine(const Surface& s) {
    QPainterPath p;
    // At x = 0 the wave's sine reduces to the phase alone, so this start coincides with the first
    // sample.
    p.moveTo(0, calmY(s.level, s.fillSize.height()) + s.amp * std::sin(s.phase));
    for (double x = 0; x <= s.fillSize.width(); x += kSampleStep)
        p.lineTo(x, waveY(s, x));
    return p;
}

} // namespace nimbrel::WaterShapes
