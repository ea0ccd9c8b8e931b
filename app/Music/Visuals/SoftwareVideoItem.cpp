#include "app/Music/Visuals/SoftwareVideoItem.h"

#include "app/Music/MusicLog.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cmath>

namespace nimbrel {

VideoFit::Placement VideoFit::place(QSize frame, const QRectF& view, Mode mode, double anchorY) {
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
        if (frameRatio > viewRatio)
            size.setHeight(view.width() / frameRatio);
        else
            size.setWidth(view.height() * frameRatio);
        const QPointF corner(view.x() + (view.width() - size.width()) / 2,
                             view.y() + (view.height() - size.height()) / 2);
        return {whole, QRectF(corner, size)};
    }
    case Mode::preserveAspectCrop: {
        const double anchor = std::isnan(anchorY) ? 0.5 : std::clamp(anchorY, 0.0, 1.0);
        QSizeF kept = whole.size();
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

namespace {

// Limited-range BT.601, in the fixed point Qt's processor conversion uses.
inline QRgb yuvToRgb(int y, int u, int v) {
    const int uu = u - 128;
    const int vv = v - 128;
    const int yy = (y - 16) * 298;
    const int r = (yy + 409 * vv + 128) >> 8;
    const int g = (yy - (100 * uu + 208 * vv + 128)) >> 8;
    const int b = (yy + 516 * uu + 128) >> 8;
    return qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

// Planar (three planes; `swapUV` for YV12, whose V plane comes first) or semi-planar
// (interleaved chroma; `swapUV` for NV21, V first in each pair) 4:2:0 into RGB32. The frame
// is mapped.
QImage convert420(const QVideoFrame& frame, bool semiPlanar, bool swapUV) {
    const int width = frame.width();
    const int height = frame.height();
    const uchar* luma = frame.bits(0);
    const uchar* first = frame.bits(1);
    const uchar* second = semiPlanar ? first : frame.bits(2);
    if (!luma || !first || !second)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int lumaStride = frame.bytesPerLine(0);
    const int firstStride = frame.bytesPerLine(1);
    const int secondStride = semiPlanar ? firstStride : frame.bytesPerLine(2);
    for (int y = 0; y < height; ++y) {
        const uchar* row = luma + y * lumaStride;
        const uchar* a = first + (y / 2) * firstStride;
        const uchar* b = second + (y / 2) * secondStride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int ca = semiPlanar ? a[(x / 2) * 2] : a[x / 2];
            const int cb = semiPlanar ? b[(x / 2) * 2 + 1] : b[x / 2];
            out[x] = swapUV ? yuvToRgb(row[x], cb, ca) : yuvToRgb(row[x], ca, cb);
        }
    }
    return image;
}

} // namespace

QImage VideoPicture::fromFrame(const QVideoFrame& frame) {
    const auto format = frame.pixelFormat();
    const bool planar =
        format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12;
    const bool semiPlanar =
        format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
    if (!planar && !semiPlanar)
        return frame.toImage();
    QVideoFrame mapped(frame);
    if (!mapped.map(QVideoFrame::ReadOnly))
        return frame.toImage();
    QImage image = convert420(mapped, semiPlanar,
                              format == QVideoFrameFormat::Format_YV12 ||
                                  format == QVideoFrameFormat::Format_NV21);
    mapped.unmap();
    return image;
}

SoftwareVideoItem::SoftwareVideoItem(QQuickItem* parent)
    : OutlineClippedItem(parent), m_sink(new QVideoSink(this)) {
    // Frames may be handed over on a player's own thread: they are converted here, on the
    // item's.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &SoftwareVideoItem::onFrame);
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

void SoftwareVideoItem::onFrame(const QVideoFrame& frame) {
    if (!frame.isValid()) {
        // The player stopped: nothing is left on screen, as with VideoOutput.
        setImage({});
        return;
    }
    const QSize size = frame.size();
    if (size.width() > kMaxFrameSide || size.height() > kMaxFrameSide) {
        if (!m_refusalLogged) {
            m_refusalLogged = true;
            qCWarning(lcMusic).nospace() << "⚠️ Video: frames of " << size.width() << "×"
                                         << size.height() << " are too large to draw";
        }
        setImage({});
        return;
    }
    setImage(VideoPicture::fromFrame(frame));
}

void SoftwareVideoItem::setImage(QImage image) {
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
    if (placement.target.isEmpty())
        return;
    clipPainter(*painter);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(placement.target, m_image, placement.source);
}

} // namespace nimbrel
