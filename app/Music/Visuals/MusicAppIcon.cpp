/*
 * Keeps two images: the icon as the launcher gave it and a copy scaled to the pixels last painted.
 * A change of launcher, service or silhouette drops the copy and requests a repaint, and paint()
 * rebuilds it when its size does not match.
 */
#include "app/Music/Visuals/MusicAppIcon.h"

#include "app/Music/Visuals/MusicServices.h"

#include <QPainter>
#include <QQuickWindow>

namespace nimbrel {

MusicAppIconItem::MusicAppIconItem(QQuickItem* parent) : PaintedItem(parent) {}

QObject* MusicAppIconItem::launcherObject() const {
    return m_launcher.data();
}

void MusicAppIconItem::setLauncher(QObject* launcher) {
    // An object of another type casts to null, so reload() clears the picture.
    m_launcher = qobject_cast<MusicLauncher*>(launcher);
    reload();
}

void MusicAppIconItem::setServiceId(const QString& id) {
    m_serviceId = id;
    reload();
}

void MusicAppIconItem::reload() {
    m_picture = m_launcher && !m_serviceId.isEmpty() ? m_launcher->iconFor(m_serviceId) : QImage();
    m_scaled = QImage();
    emit imageChanged();
    update();
}

void MusicAppIconItem::setSilhouette(bool on) {
    if (on == m_silhouette)
        return;
    m_silhouette = on;
    // The silhouette is baked into the scaled copy, and paint() compares only sizes, so the copy
    // must be dropped here.
    m_scaled = QImage();
    emit imageChanged();
    update();
}

void MusicAppIconItem::paint(QPainter* painter) {
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                        fitted);
    // Scaled once per size in whole steps of quality (a large icon made small directly
    // would alias), at the display's pixels.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A 64-pixel icon fitted to 100 units at ratio 2 would need 200 pixels but stays at 64. The
    // lower bound keeps very thin results at 1 pixel.
    const QSize pixels = (fitted * dpr).toSize().boundedTo(m_picture.size()).expandedTo({1, 1});
    if (m_scaled.size() != pixels) {
        m_scaled = m_picture.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (m_silhouette) {
            QPainter shape(&m_scaled);
            // SourceIn keeps the icon's alpha and replaces its colours with black.
            shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
            shape.fillRect(m_scaled.rect(), Qt::black);
        }
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_scaled);
}

} // namespace nimbrel
