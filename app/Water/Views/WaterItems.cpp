/*
 * Bridges QML properties to the painters of the water views: the glass, the drop and the peeking
 * character. Setters ignore an unchanged value, otherwise store it, signal and ask for a repaint;
 * `paint()` then hands the stored state to the drawing code. The glass and the character take
 * their time from one shared frame source, while the drop has no clock and repaints when a
 * property changes.
 */
#include "app/Water/Views/WaterItems.h"

#include "app/Settings/Values/WaterValues.h"
#include "app/Water/WaterCharacters.h"
#include "app/Water/WaterDrop.h"

#include <QPainter>

#include <cmath>

namespace nimbrel {

// Created on first use and shared by the moving items, so they all run on the same source.
FrameSource& WaterFrames::source() {
    static FrameSource frames;
    return frames;
}

WaterMovingItem::WaterMovingItem(QQuickItem* parent)
    : MovingPaintedItem(WaterFrames::source(), parent) {
    setAntialiasing(true);
}

// ---- WaterGlassItem --------------------------------------------------------------------------

WaterGlassItem::WaterGlassItem(QQuickItem* parent) : WaterMovingItem(parent) {}

void WaterGlassItem::setProgress(double progress) {
    if (progress == m_progress)
        return;
    m_progress = progress;
    // Until the view is complete the water simply stands at its first progress.
    if (m_complete)
        m_glide.setProgress(progress, frameTime());
    else
        m_glide = WaterLevelGlide(progress);
    emit progressChanged();
    emit rainRectChanged();
    update();
}

// Values outside the range are pulled to its ends: -1 gives style 0, and anything above `jar`
// gives `jar`. This relies on the styles filling that range without gaps.
void WaterGlassItem::setCupStyle(int style) {
    const auto next = static_cast<CupStyle>(std::clamp(style, 0, int(CupStyle::jar)));
    if (next == m_style)
        return;
    m_style = next;
    emit cupStyleChanged();
    update();
}

// Follows the target progress, not the gliding level, so it jumps to its new place at once while
// the painted water is still moving.
QRectF WaterGlassItem::rainRect() const {
    return WaterGlass::rainSurface(QRectF(0, 0, width(), height()), m_progress);
}

double WaterGlassItem::levelNow() const {
    return m_glide.level(frameTime());
}

// From here on a new progress glides. Values set while QML builds the item replace the glide
// instead, so the water doesn't rise from a default when it first appears.
void WaterGlassItem::componentComplete() {
    WaterMovingItem::componentComplete();
    m_complete = true;
}

void WaterGlassItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    WaterMovingItem::geometryChange(newGeometry, oldGeometry);
    // The rectangle is in the item's own coordinates, so moving the item without resizing it
    // changes nothing.
    if (newGeometry.size() != oldGeometry.size())
        emit rainRectChanged();
}

void WaterGlassItem::paint(QPainter* painter) {
    // Read once, so that the level and the drawing belong to the same moment.
    const double t = frameTime();
    WaterGlass::paint(*painter, size(), m_style, m_glide.level(t), t);
}

// ---- WaterDropItem ---------------------------------------------------------------------------

WaterDropItem::WaterDropItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
    // The setters below only emit `changed()`; this connection is what repaints the item.
    connect(this, &WaterDropItem::changed, this, [this] { update(); });
}

void WaterDropItem::setProgress(double v) {
    if (v == m_progress)
        return;
    m_progress = v;
    emit changed();
}
void WaterDropItem::setColor(const QColor& c) {
    if (c == m_color)
        return;
    m_color = c;
    emit changed();
}
void WaterDropItem::setBadge(bool on) {
    if (on == m_badge)
        return;
    m_badge = on;
    emit changed();
}
void WaterDropItem::setSymbolSize(double v) {
    if (v == m_symbol)
        return;
    m_symbol = v;
    emit changed();
}

void WaterDropItem::paint(QPainter* painter) {
    const QRectF frame(0, 0, width(), height());
    // A badge ignores the progress, and the plain drop ignores the symbol size. The shorter side
    // sets the badge's size: 40 by 24 gives 24, centred on (20, 12).
    if (m_badge)
        WaterDrop::paintBadge(*painter, frame.center(), std::min(width(), height()), m_symbol,
                              m_color);
    else
        WaterDrop::paintProgress(*painter, frame, m_progress, m_color);
}

// ---- WaterCharacterItem ----------------------------------------------------------------------

WaterCharacterItem::WaterCharacterItem(QQuickItem* parent) : WaterMovingItem(parent) {
    connect(this, &WaterCharacterItem::inputsChanged, this, [this] { update(); });
}

void WaterCharacterItem::setPeekStyle(int style) {
    // Clamping needs `girl` to be the lowest style and `shark` the highest; `paint()` draws
    // whatever is neither girl nor boy as the shark.
    const int next = std::clamp(style, int(WaterPeekStyle::girl), int(WaterPeekStyle::shark));
    if (next == m_style)
        return;
    m_style = next;
    emit inputsChanged();
}

void WaterCharacterItem::setTint(const QColor& tint) {
    if (tint == m_tint)
        return;
    m_tint = tint;
    emit inputsChanged();
}

void WaterCharacterItem::paint(QPainter* painter) {
    const auto c = m_style == int(WaterPeekStyle::girl)  ? WaterCharacters::Character::girl
                   : m_style == int(WaterPeekStyle::boy) ? WaterCharacters::Character::boy
                                                         : WaterCharacters::Character::shark;
    WaterCharacters::paint(*painter, c, QRectF(0, 0, width(), height()), m_tint, frameTime());
}

} // namespace nimbrel
