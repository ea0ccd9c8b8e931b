/*
 * Paints a small poster picture stretched over the whole item. A new slug empties the cache and
 * paint fills it again, so repaints at an unchanged slug and size reuse the picture.
 */
#include "app/Focus/FocusPosterItem.h"

#include "app/Scenes/ScenePoster.h"

#include <QPainter>

namespace nimbrel {

namespace {
constexpr int kShrink = 8;
} // namespace

FocusPosterItem::FocusPosterItem(QQuickItem* parent) : PaintedItem(parent) {}

void FocusPosterItem::setSlug(const QString& slug) {
    if (slug == m_slug)
        return;
    m_slug = slug;
    m_cache = {};
    emit slugChanged();
    update();
}

QImage FocusPosterItem::softened(const QString& slug, QSize size) {
    // Rounded up: a width of 1001 gives 1008 / 8 = 126, where plain division would give 125.
    const QSize small((size.width() + kShrink - 1) / kShrink,
                      (size.height() + kShrink - 1) / kShrink);
    // Tiny areas still get 2 by 2 pixels: 5 by 5 would otherwise shrink to a single one.
    return ScenePoster::render(slug, small.expandedTo(QSize(2, 2)));
}

void FocusPosterItem::paint(QPainter* painter) {
    if (m_slug.isEmpty() || width() < 1 || height() < 1)
        return;
    const QSize size = QSizeF(width(), height()).toSize();
    if (m_cache.isNull() || m_cacheFor != size) {
        m_cache = softened(m_slug, size);
        m_cacheFor = size;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_cache);
}

} // namespace nimbrel
