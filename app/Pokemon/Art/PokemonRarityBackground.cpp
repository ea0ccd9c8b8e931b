/*
 * Draws the ground behind a creature's picture and, for sparkling rarities, keeps it moving. The
 * free functions paint one frame from size, rarity, seed and time, without state of their own; the
 * item stores those inputs and passes them on when painted. Its property setters do nothing for an
 * equal value and otherwise emit changed() and request a repaint. updateTicking() decides whether
 * the item listens to the shared frame ticker, so a change to rarity, reduced motion, visibility,
 * window or size has to reach it.
 */
#include "app/Pokemon/Art/PokemonRarityBackground.h"

#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "platform/Time/Clock.h"
#include "platform/UserPresence/ReduceMotion.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel {

namespace PokemonRarityArt {

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

} // namespace

QColor specialColor(bool shiny) {
    return shiny ? QColor::fromRgbF(1.0f, 0.57f, 0.82f) : QColor::fromRgbF(1.0f, 0.79f, 0.36f);
}

void paintSpecial(QPainter& painter, const QSizeF& size, int seed, bool shiny, double t) {
    const double w = size.width();
    const double h = size.height();
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(w > 0) || !(h > 0))
        return;
    const QColor c = specialColor(shiny);
    const QRectF all(0, 0, w, h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QLinearGradient wash(0, 0, w, h);
    wash.setColorAt(0, withAlpha(c, 0.14));
    wash.setColorAt(0.5, withAlpha(c, 0.025));
    wash.setColorAt(1, withAlpha(c, 0.1));
    painter.fillRect(all, wash);

    QRadialGradient glow(QPointF(0.5 * w, 0.48 * h), 0.65 * std::max(w, h));
    glow.setColorAt(0, withAlpha(c, 0.15));
    glow.setColorAt(1, withAlpha(c, 0));
    painter.fillRect(all, glow);

    // Seeds are non-negative in use; folding a negative one keeps every remainder so too.
    const qint64 s = std::abs(qint64(seed));
    const double beat = 1.65 * t;
    for (int i = 0; i < 11; ++i) {
        // The sum is taken in 64 bits, so a large seed cannot overflow. 19 and 31 share no factor,
        // so the eleven sparkles get eleven different phases and never pulse in step.
        const double phase = double((7 * s + 19 * i) % 31) / 31.0 * 2 * std::numbers::pi;
        const double p = 0.5 + 0.5 * std::sin(phase + beat);
        // The remainder is at most 88, so x runs from 0.08 to about 0.92 of the width; y likewise
        // ends at 0.90 of the height. With seed 1 and i = 1, x is 50 / 105 + 0.08, about 0.56 of
        // the width.
        const double x = (double((13 * s + 37 * i) % 89) / 105.0 + 0.08) * w;
        const double y = (double((23 * s + 29 * i) % 83) / 100.0 + 0.08) * h;
        const double k = i % 3 == 0 ? 2.9 : 1.6;
        // The pulse p runs from 0 to 1, so a star shrinks to 70 % of its full radius at most: 2.03
        // to 2.9 for every third one, 1.12 to 1.6 for the others.
        const double r = (0.7 + 0.3 * p) * k;
        const double d = 0.24 * r;

        QRadialGradient halo(QPointF(x, y), 6);
        halo.setColorAt(0, withAlpha(c, 0.12 * p));
        halo.setColorAt(1, withAlpha(c, 0));
        painter.setBrush(halo);
        painter.drawEllipse(QRectF(x - 6, y - 6, 12, 12));

        // Tips and inner corners alternate around the centre; the inner ones sit at only 0.24 r on
        // both axes, which gives the star its narrow arms.
        const QPointF star[] = {{x, y - r}, {x + d, y - d}, {x + r, y}, {x + d, y + d},
                                {x, y + r}, {x - d, y + d}, {x - r, y}, {x - d, y - d}};
        painter.setBrush(withAlpha(c, 0.22 + 0.55 * p));
        painter.drawPolygon(star, 8);
    }
    painter.restore();
}

void paintPlain(QPainter& painter, const QSizeF& size, PokemonRarity rarity) {
    if (!(size.width() > 0) || !(size.height() > 0))
        return;
    const QColor tint = rarityTint(rarity);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, withAlpha(tint, 0.19));
    gradient.setColorAt(0.5, withAlpha(tint, 0.045));
    gradient.setColorAt(1, withAlpha(tint, 0.1));
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

void paint(QPainter& painter, const QSizeF& size, PokemonRarity rarity, int seed, double t) {
    if (sparkles(rarity))
        paintSpecial(painter, size, seed, rarity == PokemonRarity::shiny, t);
    else
        paintPlain(painter, size, rarity);
}

double animationTime(const QDateTime& now) {
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return double(reference.msecsTo(now)) / 1000.0;
}

} // namespace PokemonRarityArt

PokemonRarityBackgroundItem::PokemonRarityBackgroundItem(QQuickItem* parent)
    : PaintedItem(parent), m_reduceMotion(systemReducesMotion()), m_clock(&Clock::system()) {
    // Clicks pass through to what lies under the background.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void PokemonRarityBackgroundItem::setRarity(int rarity) {
    // Clamped before the cast, so the enum never holds an unknown value: -1 becomes common and 9
    // becomes shiny.
    const auto value = PokemonRarity(std::clamp(rarity, 0, int(PokemonRarity::shiny)));
    if (m_rarity == value)
        return;
    m_rarity = value;
    emit changed();
    updateTicking();
    update();
}

void PokemonRarityBackgroundItem::setSeed(int seed) {
    if (m_seed == seed)
        return;
    m_seed = seed;
    emit changed();
    update();
}

void PokemonRarityBackgroundItem::setReduceMotion(bool on) {
    if (m_reduceMotion == on)
        return;
    m_reduceMotion = on;
    emit changed();
    updateTicking();
    update();
}

void PokemonRarityBackgroundItem::setRadius(double radius) {
    if (m_radius == radius)
        return;
    m_radius = radius;
    emit changed();
    update();
}

// Only the address is kept, so the clock must outlive its use by this item.
void PokemonRarityBackgroundItem::setClock(const Clock& clock) {
    m_clock = &clock;
    update();
}

double PokemonRarityBackgroundItem::now() const {
    return m_reduceMotion ? 0.0 : PokemonRarityArt::animationTime(m_clock->now());
}

// Compares the wanted state with the subscription itself, so repeated calls are harmless and
// tickingChanged() is emitted only on a real start or stop.
void PokemonRarityBackgroundItem::updateTicking() {
    const bool shown = isVisible() && window() && window()->isVisible();
    const bool moving =
        shown && sparkles(m_rarity) && !m_reduceMotion && width() > 0 && height() > 0;
    if (moving == m_frames.active())
        return;
    if (moving)
        m_frames.start(
            FrameTicker::shared(), [this] { update(); }, kFrameInterval);
    else
        m_frames.stop();
    emit tickingChanged();
}

void PokemonRarityBackgroundItem::itemChange(ItemChange change, const ItemChangeData& value) {
    PaintedItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // The item may move to another window; without this the old window would go on calling
        // updateTicking().
        disconnect(m_windowShown);
        if (value.window)
            m_windowShown = connect(value.window, &QWindow::visibleChanged, this,
                                    &PokemonRarityBackgroundItem::updateTicking);
    }
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        updateTicking();
}

void PokemonRarityBackgroundItem::geometryChange(const QRectF& next, const QRectF& old) {
    PaintedItem::geometryChange(next, old);
    updateTicking();
}

void PokemonRarityBackgroundItem::paint(QPainter* painter) {
    // Read once, so paintedTime() reports exactly the time this frame was drawn with.
    m_paintedTime = now();
    if (m_radius > 0) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setClipPath(outline);
    }
    PokemonRarityArt::paint(*painter, QSizeF(width(), height()), m_rarity, m_seed, m_paintedTime);
}

} // namespace nimbrel
