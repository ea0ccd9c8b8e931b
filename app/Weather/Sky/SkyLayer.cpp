/*
 * Provides offscreen layers for the skies and the buffers they reuse. A SkyLayer picks its pixel
 * size, takes a kept picture or a cleared image from SkyScratch, lets the caller draw, then blurs
 * and lays it on the canvas in composite(). Without a scratch it owns its image. Layers alive at
 * the same time need different slots, since a slot holds a single image.
 */
#include "app/Weather/Sky/SkyLayer.h"

#include "app/Drawing/ImageBlur.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

QImage& SkyScratch::clearImage(int slot, QSize size) {
    QImage& image = m_images[std::size_t(std::clamp(slot, 0, kSlots - 1))];
    if (image.size() != size || image.format() != QImage::Format_ARGB32_Premultiplied)
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The old pixels are gone, so the key must go too, or kept() would hand out a half-drawn
    // layer.
    m_keys[std::size_t(std::clamp(slot, 0, kSlots - 1))].reset();
    return image;
}

void SkyScratch::setSoftStep(double seconds) {
    m_softStep = seconds > 0 ? seconds : 0;
}

// Rounds down to a whole step: with a step of 0.5, t = 7.3 gives 7.0.
double SkyScratch::softTime(double t) const {
    return m_softStep > 0 ? std::floor(t / m_softStep) * m_softStep : t;
}

const QImage* SkyScratch::kept(int slot, QSize size, double key) const {
    const auto i = std::size_t(std::clamp(slot, 0, kSlots - 1));
    // Exact comparison of doubles works for keys from softTime(), which yields the same value
    // throughout a step.
    return m_softStep > 0 && m_keys[i] == key && m_images[i].size() == size ? &m_images[i]
                                                                            : nullptr;
}

void SkyScratch::keep(int slot, double key) {
    if (m_softStep > 0)
        m_keys[std::size_t(std::clamp(slot, 0, kSlots - 1))] = key;
}

void SkyScratch::forgetKept() {
    for (auto& key : m_keys)
        key.reset();
}

std::vector<SkyScratch::Sprite>& SkyScratch::sprites(const QByteArray& shape, std::size_t count) {
    if (shape != m_spriteShape || m_sprites.size() != count) {
        m_spriteShape = shape;
        m_sprites.assign(count, Sprite());
    }
    return m_sprites;
}

void SkyScratch::releaseSprites() {
    m_spriteShape.clear();
    m_sprites = {};
}

SkyLayer::SkyLayer(QPainter& canvas, QSizeF area, double pixelsPerPoint, SkyScratch* scratch,
                   int slot, std::optional<double> key)
    : m_canvas(canvas), m_area(area), m_scratch(scratch), m_slot(slot), m_key(key) {
    const QTransform t = canvas.deviceTransform();
    double deviceScale = std::hypot(t.m11(), t.m12());
    if (!(deviceScale > 0))
        deviceScale = 1;
    // A device scale of 2 with a limit of 0.25 gives 0.25, so an area of 300 by 101 becomes 75 by
    // 26 pixels. The painter's scale is then taken from the rounded size, so the image covers the
    // area exactly.
    m_scale = std::min(deviceScale, pixelsPerPoint);
    const QSize pixels(std::clamp(int(std::ceil(area.width() * m_scale)), 1, kMaxSide),
                       std::clamp(int(std::ceil(area.height() * m_scale)), 1, kMaxSide));
    m_pixelsPerPoint = QPointF(double(pixels.width()) / std::max(area.width(), 1e-6),
                               double(pixels.height()) / std::max(area.height(), 1e-6));
    if (scratch && key) {
        if (const QImage* kept = scratch->kept(slot, pixels, *key)) {
            m_image = const_cast<QImage*>(kept);
            m_reused = true;
            // The painter is never begun here, so callers check reused() before drawing.
            return;
        }
    }
    if (scratch) {
        m_image = &scratch->clearImage(slot, pixels);
    } else {
        m_owned.emplace(pixels, QImage::Format_ARGB32_Premultiplied);
        m_owned->fill(Qt::transparent);
        m_image = &*m_owned;
    }
    m_painter.begin(m_image);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.scale(m_pixelsPerPoint.x(), m_pixelsPerPoint.y());
}

// A layer that was not composited explicitly is still laid down, unblurred.
SkyLayer::~SkyLayer() {
    if (!m_done)
        composite(0);
}

void SkyLayer::composite(double blurRadius, QPainter::CompositionMode mode) {
    if (m_done)
        return;
    m_done = true;
    if (!m_reused) {
        // Painting must end before the blur changes the pixels, and the key is kept only after it,
        // so a reused layer is already blurred.
        m_painter.end();
        if (blurRadius > 0)
            ImageBlur::blur(*m_image, ImageBlur::sigmaForRadius(blurRadius) * m_scale);
        if (m_scratch && m_key)
            m_scratch->keep(m_slot, *m_key);
    }
    m_canvas.save();
    m_canvas.setCompositionMode(mode);
    m_canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    m_canvas.drawImage(QRectF(QPointF(0, 0), m_area), *m_image);
    m_canvas.restore();
}

} // namespace nimbrel
