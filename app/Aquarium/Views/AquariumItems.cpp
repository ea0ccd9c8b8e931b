/*
 * Puts the fish and the tank on screen as Qt Quick items. Property changes end in a signal that
 * schedules a repaint, while the moving tank also takes its time from one frame source shared by
 * the aquarium's views. Each tank frame lays kelp, bubbles and fish over a cached image of the
 * still water, which is redrawn only when the item's size or device scale changes.
 */
#include "app/Aquarium/Views/AquariumItems.h"

#include "app/Aquarium/AquariumGame.h"
#include "app/Aquarium/AquariumTexts.h"
#include "app/Aquarium/AquariumWater.h"
#include "app/Aquarium/PixelFish.h"
#include "app/Aquarium/SwimmingTank.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

namespace nimbrel {

FrameSource& AquariumFrames::source() {
    // Created on first use and then shared, so views that ask for the time read the same clock.
    static FrameSource frames;
    return frames;
}

namespace {

// The moment a layer that changes `step` seconds apart shows at t.
double stepped(double t, double step) {
    // Rounds down, also below zero: with a step of 0.5, 12.3 gives 12.0 and -0.2 gives -0.5. Times
    // within one step therefore draw the same picture.
    return std::floor(t / step) * step;
}

} // namespace

// ---- AquariumMovingItem ----------------------------------------------------------------------

AquariumMovingItem::AquariumMovingItem(QQuickItem* parent)
    : MovingPaintedItem(AquariumFrames::source(), parent) {}

double AquariumMovingItem::deviceScale() const {
    // An item that is not in a window yet has no pixel ratio to ask for.
    return window() ? window()->effectiveDevicePixelRatio() : 1.0;
}

const QImage& AquariumMovingItem::stillWater() {
    const double scale = deviceScale();
    const QSize want = (size() * scale).toSize();
    // The wanted size is bounded just as SwimmingTank::stillWater bounds it; without that, an item
    // beyond the limit would never match its image and would redraw it on each call.
    if (m_still.size() !=
            want.boundedTo({SwimmingTank::kMaxImageSide, SwimmingTank::kMaxImageSide}) ||
        m_still.devicePixelRatio() != scale)
        m_still = SwimmingTank::stillWater(size(), scale);
    return m_still;
}

// ---- PixelFishItem ---------------------------------------------------------------------------

PixelFishItem::PixelFishItem(QQuickItem* parent) : PaintedItem(parent) {
    // Covers growth as well, which has no setter here and announces its writes through the same
    // signal.
    connect(this, &PixelFishItem::changed, this, [this] { update(); });
}

void PixelFishItem::setSpecies(int species) {
    // Numbers from QML are brought into range before the cast, so -1 gives species 0 and anything
    // past dragon gives dragon. This relies on dragon being the last value.
    const auto next = static_cast<FishSpecies>(std::clamp(species, 0, int(FishSpecies::dragon)));
    if (next == m_species)
        return;
    m_species = next;
    emit changed();
}

void PixelFishItem::setFrame(int frame) {
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit changed();
}

void PixelFishItem::paint(QPainter* painter) {
    PixelFish::paint(*painter, m_species, m_frame, QRectF(0, 0, width(), height()));
}

// ---- SwimmingTankCanvas ----------------------------------------------------------------------

SwimmingTankCanvas::SwimmingTankCanvas(QQuickItem* parent) : AquariumMovingItem(parent) {
    connect(this, &SwimmingTankCanvas::inputsChanged, this, [this] { update(); });
}

QObject* SwimmingTankCanvas::gameObject() const {
    return m_game.data();
}

void SwimmingTankCanvas::setGameObject(QObject* game) {
    // An object of another type becomes null and is treated as no game.
    auto* next = qobject_cast<AquariumGame*>(game);
    if (next == m_game)
        return;
    // Without this the previous game would go on repainting the canvas.
    disconnect(m_gameChanged);
    m_game = next;
    // A frame pinned in time (a sheet) still shows what the game has now.
    if (next)
        m_gameChanged = connect(next, &AquariumGame::changed, this, [this] { update(); });
    emit inputsChanged();
}

void SwimmingTankCanvas::setInteractive(bool on) {
    if (on == m_interactive)
        return;
    m_interactive = on;
    emit inputsChanged();
}

void SwimmingTankCanvas::setPreview(bool on) {
    if (on == m_preview)
        return;
    m_preview = on;
    emit inputsChanged();
}

void SwimmingTankCanvas::setCornerRadius(double radius) {
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit inputsChanged();
}

QList<Fish> SwimmingTankCanvas::shownFish() {
    const QList<Fish> tank = m_game ? m_game->fish() : QList<Fish>();
    if (!m_preview || !tank.isEmpty()) {
        // Forgotten once real fish appear or the preview ends, so the next empty preview asks for
        // new ones.
        m_demo.clear();
        return tank;
    }
    // The demonstration fish stay the same while the tank stays empty.
    if (m_demo.isEmpty())
        m_demo = AquariumTexts::demoFish(AquariumFrames::source().clock().now());
    return m_demo;
}

void SwimmingTankCanvas::paint(QPainter* painter) {
    const double t = frameTime();
    const QRectF frame(QPointF(0, 0), size());
    painter->save();
    // The clip comes before any drawing, so water and fish alike are cut at the corners.
    if (m_radius > 0) {
        QPainterPath outline;
        outline.addRoundedRect(frame, m_radius, m_radius);
        painter->setClipPath(outline);
    }
    // Drawn into the full rectangle, which stretches an image whose size was limited.
    painter->drawImage(frame, stillWater());
    // Kelp and bubbles move in coarser steps of their own, while the fish below use the exact
    // frame time.
    AquariumWater::paintKelp(*painter, size(), stepped(t, AquariumWater::kKelpStep));
    AquariumWater::paintBubbles(*painter, size(), stepped(t, AquariumWater::kBubbleStep));
    SwimmingTank::paintFishes(*painter, shownFish(), t, size(), m_interactive,
                              AquariumFrames::source().clock().now());
    painter->restore();
}

} // namespace nimbrel
