/*
 * Draws the incubator egg and works out its tilt. The item's paint() asks angle(), which feeds the
 * frame time to wobbleAngle(), and the drawing function turns the egg by the result. Both setters
 * update their field before updateTicking(), because moves() answers from those fields.
 */
#include "app/Pokemon/Art/PokemonEggArt.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace nimbrel {

namespace PokemonEggDrawing {

FrameSource& frames() {
    // Created on the first call and shared by all egg items, so a source set here reaches each of
    // them.
    static FrameSource source;
    return source;
}

double wobbleAngle(bool ready, bool reduceMotion, double t) {
    if (!ready || reduceMotion || !std::isfinite(t))
        return 0;
    // The sine takes radians: at t = π/14, about 0.22 s, it is 1 and the tilt is 5°.
    return 5.0 * std::sin(7.0 * t);
}

void paint(QPainter& painter, const QSizeF& size, double angle) {
    if (size.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(size.width() / 2, size.height() / 2);
    // Moving the origin to the centre before rotating makes the egg turn about its middle.
    painter.translate(centre);
    painter.rotate(angle);
    painter.setBrush(QColor::fromRgbF(0.94f, 0.92f, 0.80f));
    painter.drawEllipse(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
    // The spots keep their size in points whatever the frame; offsets are from the centre.
    QColor mint(0, 199, 190);
    mint.setAlphaF(0.75f);
    painter.setBrush(mint);
    struct Spot {
        double w, h, dx, dy;
    };
    // Sizes are full widths and heights, halved into radii: the first spot is 13 by 17, centred 9
    // left of and 8 above the middle.
    for (const Spot& s : {Spot{13, 17, -9, -8}, Spot{10, 12, 10, 6}, Spot{8, 7, -6, 15}})
        painter.drawEllipse(QPointF(s.dx, s.dy), s.w / 2, s.h / 2);
    painter.restore();
}

} // namespace PokemonEggDrawing

PokemonEggArtItem::PokemonEggArtItem(QQuickItem* parent)
    : MovingPaintedItem(PokemonEggDrawing::frames(), parent) {
    setAntialiasing(true);
}

void PokemonEggArtItem::setReady(bool on) {
    if (m_ready == on)
        return;
    m_ready = on;
    emit readyChanged();
    updateTicking();
    update();
}

void PokemonEggArtItem::setReduceMotion(bool on) {
    if (m_reduceMotion == on)
        return;
    m_reduceMotion = on;
    emit reduceMotionChanged();
    updateTicking();
    update();
}

double PokemonEggArtItem::angle() const {
    // A still egg never reads the clock.
    if (!m_ready || m_reduceMotion)
        return 0;
    return PokemonEggDrawing::wobbleAngle(m_ready, m_reduceMotion, frameTime());
}

void PokemonEggArtItem::paint(QPainter* painter) {
    PokemonEggDrawing::paint(*painter, size(), angle());
}

} // namespace nimbrel
