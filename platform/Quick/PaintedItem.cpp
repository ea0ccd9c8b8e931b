#include "platform/Quick/PaintedItem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNode>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

// While an item grows past its largest size, a picture has this much room, so that an item
// growing by a few pixels a frame does not make a new one in each.
constexpr double kGrowthRoom = 1.25;
// How long what an item draws must hold before it counts as still (the pictures are then
// trimmed to its size).
constexpr std::chrono::milliseconds kHeldStillAfter{300};
// A picture is never made larger than this a side.
constexpr int kMaxSide = 8192;

} // namespace

PaintedItem::PaintedItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

bool PaintedItem::paintable(QSizeF size) {
    return qRound(size.width()) > 0 && qRound(size.height()) > 0;
}

bool PaintedItem::drawnBySoftware(const QQuickWindow* window) {
    return window && window->rendererInterface() &&
           window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

void PaintedItem::afterHeldStill(std::function<void()> then) {
    // Started from the item's own thread, whichever thread draws.
    QMetaObject::invokeMethod(
        this,
        [this, then = std::move(then)]() mutable {
            Scheduler& scheduler = m_scheduler ? *m_scheduler : Scheduler::main();
            m_heldStill = ScopedTask(scheduler, scheduler.after(kHeldStillAfter, std::move(then)));
        },
        Qt::QueuedConnection);
}

QSGNode* PaintedItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) {
    if (!paintable(size())) {
        // As Qt does for an item of no size: the old picture goes, nothing is drawn.
        delete oldNode;
        m_pictures = {};
        m_lastPixels = {};
        return nullptr;
    }
    if (m_repaintsOften && drawnBySoftware(window()))
        return updateOwnPicture(oldNode);
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

QSGNode* PaintedItem::updateOwnPicture(QSGNode* oldNode) {
    // As Qt's painted node: the item's size rounded, times the window's pixel ratio.
    const QSize itemSize(qRound(width()), qRound(height()));
    const QSize pixels = (itemSize * window()->effectiveDevicePixelRatio())
                             .boundedTo(QSize(kMaxSide, kMaxSide))
                             .expandedTo(QSize(1, 1));
    const bool resizing = !m_lastPixels.isEmpty() && pixels != m_lastPixels;
    m_lastPixels = pixels;
    m_peakPixels = m_peakPixels.expandedTo(pixels);

    // The picture not on screen: painting it never copies the one the texture holds.
    QImage& picture = m_pictures[std::size_t(m_nextPicture)];
    QImage& onScreen = m_pictures[std::size_t(1 - m_nextPicture)];
    m_nextPicture = 1 - m_nextPicture;
    if (resizing) {
        // While the size changes, a picture has room for the largest size the item has had
        // (or a quarter more than now), so the next frames paint into it as it is.
        if (picture.width() < pixels.width() || picture.height() < pixels.height()) {
            const QSize room = m_peakPixels
                                   .expandedTo(QSize(int(std::ceil(pixels.width() * kGrowthRoom)),
                                                     int(std::ceil(pixels.height() * kGrowthRoom))))
                                   .boundedTo(QSize(kMaxSide, kMaxSide));
            picture = QImage(room, QImage::Format_ARGB32_Premultiplied);
        }
        // One frame more once the size has held a moment, which trims the pictures to it.
        afterHeldStill([this] { update(); });
    } else if (picture.size() != pixels) {
        picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    if (picture.isNull()) {
        delete oldNode;
        return nullptr;
    }

    // Cleared row by row here: the painter would hand a fill this large to Qt's pool of
    // threads and wait for it.
    if (!paintsWholePicture()) {
        const QRgb clear = fillColor().rgba64().premultiplied().toArgb32();
        for (int y = 0; y < pixels.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            std::fill(row, row + pixels.width(), clear);
        }
    }
    {
        QPainter painter(&picture);
        painter.setClipRect(QRect(QPoint(0, 0), pixels));
        if (antialiasing())
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
        painter.scale(double(pixels.width()) / itemSize.width(),
                      double(pixels.height()) / itemSize.height());
        paint(&painter);
    }

    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
    }
    // The texture shares the picture's pixels; the node lets the old texture go, and with it
    // the other picture, which the next frame paints.
    node->setTexture(
        window()->createTextureFromImage(picture, QQuickWindow::TextureHasAlphaChannel));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    node->setSourceRect(QRectF(QPointF(0, 0), QSizeF(pixels)));
    node->setRect(QRectF(QPointF(0, 0), QSizeF(itemSize)));
    // Once the size holds, a picture left with room goes; the next frame makes one of the size.
    if (!resizing && onScreen.size() != pixels)
        onScreen = QImage();
    return node;
}

} // namespace nimbrel
