/*
 * Connects a frame player to a painted item. Changes of clip, speed, play state, visibility or
 * window go through apply() to the player; its callback asks for a repaint, and paint() then takes
 * the player's current frame. The shadow setters bypass the player and just repaint. paint() keeps
 * the last blurred shadow and builds a new one through shadowOf() when the frame, pixel size or
 * blur has changed.
 */
#include "app/Pets/Views/PetSpriteItem.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nimbrel {

PetSpriteItem::PetSpriteItem(QQuickItem* parent)
    : PaintedItem(parent), m_player(FrameTicker::shared(), [this] {
          update();
          emit frameChanged();
      }) {
    setAntialiasing(false);
}

void PetSpriteItem::setFrames(const QVariant& frames) {
    setClip(frames.canConvert<PetClip>() ? frames.value<PetClip>() : PetClip{});
}

void PetSpriteItem::setClip(const PetClip& clip) {
    // An equal clip stops here, so a binding that re-evaluates to the same frames does not
    // reconfigure the player.
    if (clip == m_clip)
        return;
    m_clip = clip;
    emit framesChanged();
    apply();
}

void PetSpriteItem::setFps(double fps) {
    if (fps == m_fps)
        return;
    m_fps = fps;
    emit fpsChanged();
    apply();
}

void PetSpriteItem::setPlaying(bool playing) {
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit playingChanged();
    apply();
}

void PetSpriteItem::setShadowOpacity(double value) {
    if (value == m_shadowOpacity)
        return;
    m_shadowOpacity = value;
    emit shadowChanged();
    update();
}

void PetSpriteItem::setShadowRadius(double value) {
    if (value == m_shadowRadius)
        return;
    m_shadowRadius = value;
    emit shadowChanged();
    update();
}

void PetSpriteItem::setShadowOffsetY(double value) {
    if (value == m_shadowOffsetY)
        return;
    m_shadowOffsetY = value;
    emit shadowChanged();
    update();
}

namespace {

QRectF fittedRect(QSizeF frame, QSizeF into) {
    // A 100 × 50 frame in a 60 × 60 area scales to 60 × 30 and starts at (0, 15).
    const QSizeF fitted = frame.scaled(into, Qt::KeepAspectRatio);
    return {(into.width() - fitted.width()) / 2, (into.height() - fitted.height()) / 2,
            fitted.width(), fitted.height()};
}

// One box pass of `radius` over the alpha of a premultiplied black image, along rows
// (`horizontal`) or columns.
void boxPass(QImage& image, int radius, bool horizontal) {
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int span = 2 * radius + 1;
    // A copy of the line's alphas, because the loop overwrites pixels whose old values later
    // windows still subtract.
    std::vector<int> in(static_cast<size_t>(length));
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> QRgb* {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(line)) + i
                              : reinterpret_cast<QRgb*>(image.scanLine(i)) + line;
        };
        for (int i = 0; i < length; ++i)
            in[size_t(i)] = qAlpha(*at(i));
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += i >= 0 && i < length ? in[size_t(i)] : 0;
        // The window slides by one cell: the leftmost value leaves and the next enters, so the
        // cost per pixel does not grow with the radius. Cells beyond the ends count as 0 but the
        // divisor stays `span`, which fades the edges. With radius 1, alphas 0, 255, 0 become 85,
        // 85, 85.
        for (int i = 0; i < length; ++i) {
            *at(i) = qRgba(0, 0, 0, sum / span);
            const int out = i - radius;
            const int next = i + radius + 1;
            sum -= out >= 0 ? in[size_t(out)] : 0;
            sum += next < length ? in[size_t(next)] : 0;
        }
    }
}

} // namespace

QImage PetSpriteItem::shadowOf(const QImage& frame, QSize pixels, int radius) {
    if (frame.isNull() || pixels.isEmpty())
        return {};
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        // The inner block ends the painter before boxPass() writes to the pixels directly.
        QPainter p(&shadow);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(fittedRect(frame.size(), pixels), frame);
        // SourceIn keeps the alpha already drawn and replaces the colour, leaving a black
        // silhouette.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), Qt::black);
    }
    // The cap bounds the blur. A radius of 5 gives half 2 below, a window of 5 pixels.
    radius = std::clamp(radius, 0, 16);
    if (radius > 0) {
        // Two passes of half the radius each way: a box blur twice is close to a Gaussian.
        const int half = std::max(1, radius / 2);
        for (int pass = 0; pass < 2; ++pass) {
            boxPass(shadow, half, true);
            boxPass(shadow, half, false);
        }
    }
    return shadow;
}

void PetSpriteItem::itemChange(ItemChange change, const ItemChangeData& data) {
    PaintedItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        apply();
}

void PetSpriteItem::apply() {
    // An item off screen costs nothing: it keeps its frame and its place in the clip.
    m_player.configure(m_clip, m_fps, m_playing && isVisible() && window() != nullptr);
}

void PetSpriteItem::paint(QPainter* painter) {
    const QImage frame = m_player.current();
    if (frame.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF target = fittedRect(frame.size(), size());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (m_shadowOpacity > 0) {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
        const int blur = int(std::lround(m_shadowRadius * dpr));
        // Opacity and offset are no part of the key, since they are applied at drawing time and
        // leave the cached image valid.
        if (m_shadow.isNull() || m_shadowKey != frame.cacheKey() || m_shadowPixels != pixels ||
            m_shadowBlur != blur) {
            m_shadow = shadowOf(frame, pixels, blur);
            m_shadowKey = frame.cacheKey();
            m_shadowPixels = pixels;
            m_shadowBlur = blur;
        }
        painter->save();
        painter->setOpacity(m_shadowOpacity);
        // The shadow image covers the whole item with the frame already fitted inside, so it goes
        // into the item's rectangle, not `target`.
        painter->drawImage(QRectF(0, m_shadowOffsetY, width(), height()), m_shadow);
        painter->restore();
    }
    painter->drawImage(target, frame);
}

} // namespace nimbrel
