/*
 * Fits video frames into a view and paints them. Each frame from the media library's sink goes
 * through onFrame, which keeps its picture in m_image, or clears that for an invalid or oversized
 * frame, and asks for a repaint. paint() works out the rectangles afresh from the picture's size,
 * the item's size, the mode and the anchor, so the setters only store a value and request an
 * update.
 */
#include "app/Music/Visuals/SoftwareVideoItem.h"

#include "app/Music/MusicLog.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nimbrel {

VideoFit::Placement VideoFit::place(QSize frame, const QRectF& view, Mode mode, double anchorY) {
    // Must come before the ratios, which divide by both heights.
    if (frame.isEmpty() || view.isEmpty())
        return {};
    const QRectF whole(QPointF(0, 0), QSizeF(frame));
    const double frameRatio = double(frame.width()) / frame.height();
    const double viewRatio = view.width() / view.height();
    switch (mode) {
    case Mode::stretch:
        return {whole, view};
    case Mode::preserveAspectFit: {
        QSizeF size = view.size();
        // The side that limits the scale keeps the view's length. A 1920×1080 frame in a 400×400
        // view (ratio 1.78 against 1) keeps width 400, gets height 225 and sits 87.5 down.
        if (frameRatio > viewRatio)
            size.setHeight(view.width() / frameRatio);
        else
            size.setWidth(view.height() * frameRatio);
        const QPointF corner(view.x() + (view.width() - size.width()) / 2,
                             view.y() + (view.height() - size.height()) / 2);
        return {whole, QRectF(corner, size)};
    }
    case Mode::preserveAspectCrop: {
        // NaN is caught first because std::clamp would pass it through into the rectangle.
        const double anchor = std::isnan(anchorY) ? 0.5 : std::clamp(anchorY, 0.0, 1.0);
        QSizeF kept = whole.size();
        // Only one side is cut, so the anchor matters only for frames taller in shape than the
        // view. In a square view, 1920×1080 keeps 1080 columns from x = 420; 1080×1920 with anchor
        // 0.25 keeps 1080 rows from y = 840 × 0.25 = 210.
        if (frameRatio > viewRatio)
            kept.setWidth(frame.height() * viewRatio);
        else
            kept.setHeight(frame.width() / viewRatio);
        const QPointF corner((frame.width() - kept.width()) / 2,
                             (frame.height() - kept.height()) * anchor);
        return {QRectF(corner, kept), view};
    }
    }
    return {};
}

SoftwareVideoItem::SoftwareVideoItem(QQuickItem* parent) : OutlineClippedItem(parent) {
    // The sink is Qt Multimedia's, made by the media library. Frames may be handed over on
    // a player's own thread: they are converted here, on the item's.
    if (const MediaModule* media = MediaModule::shared()) {
        m_sink = media->createVideoSink(this);
        // Letting this handle go does not disconnect anything; the item simply never stops
        // watching by hand.
        QMetaObject::Connection connection;
        media->watchVideoSink(
            m_sink, this, [this](const SinkFrame& frame) { onFrame(frame); }, &connection);
    }
}

SoftwareVideoItem::~SoftwareVideoItem() = default;

void SoftwareVideoItem::setFillMode(FillMode mode) {
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    update();
    emit fillModeChanged();
}

void SoftwareVideoItem::setAnchorY(qreal anchorY) {
    if (anchorY == m_anchorY)
        return;
    m_anchorY = anchorY;
    update();
    emit fillModeChanged();
}

void SoftwareVideoItem::onFrame(const SinkFrame& frame) {
    if (!frame.valid) {
        // The player stopped: nothing is left on screen, as with VideoOutput.
        setImage({});
        return;
    }
    const QSize size = frame.size;
    // Checked on the reported size, before picture() is called, so an oversized frame is never
    // converted. A side of exactly 4096 still passes.
    if (size.width() > kMaxFrameSide || size.height() > kMaxFrameSide) {
        // The flag is never reset: one warning per item, however many frames are refused.
        if (!m_refusalLogged) {
            m_refusalLogged = true;
            qCWarning(lcMusic).nospace() << "⚠️ Video: frames of " << size.width() << "×"
                                         << size.height() << " are too large to draw";
        }
        setImage({});
        return;
    }
    setImage(frame.picture());
}

void SoftwareVideoItem::setImage(QImage image) {
    // Clearing an already empty item stays silent; any other call signals, even when the new
    // picture has the same size.
    if (image.isNull() && m_image.isNull())
        return;
    m_image = std::move(image);
    update();
    emit frameChanged();
}

void SoftwareVideoItem::paint(QPainter* painter) {
    if (m_image.isNull())
        return;
    const auto mode = m_fillMode == PreserveAspectCrop  ? VideoFit::Mode::preserveAspectCrop
                      : m_fillMode == PreserveAspectFit ? VideoFit::Mode::preserveAspectFit
                                                        : VideoFit::Mode::stretch;
    const VideoFit::Placement placement =
        VideoFit::place(m_image.size(), QRectF(0, 0, width(), height()), mode, m_anchorY);
    // Empty while the item has no width or height yet.
    if (placement.target.isEmpty())
        return;
    // The clip has to be set before drawing to limit the picture.
    clipPainter(*painter);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(placement.target, m_image, placement.source);
}

} // namespace nimbrel
