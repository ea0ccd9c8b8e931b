#pragma once

#include "app/Drawing/OutlineClippedItem.h"
#include "app/Media/MediaModule.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

namespace VideoFit {
enum class Mode { stretch, preserveAspectFit, preserveAspectCrop };
// Which part of a frame (`source`, in the frame's pixels) is drawn where (`target`, in the
// view's coordinates) for a frame of `frame` pixels shown in `view`. Stretching draws the
// whole frame over the whole view; fitting draws the whole frame as large as fits, centred;
// cropping covers the view with the middle of the frame, `anchorY` choosing the band kept
// when the frame is cut top and bottom (0 the top, 1 the bottom). Empty for an empty frame
// or view.
struct Placement {
    QRectF source;
    QRectF target;
};
Placement place(QSize frame, const QRectF& view, Mode mode, double anchorY = 0.5);
} // namespace VideoFit

// Video drawn with QPainter, for Qt Quick's software renderer, which draws nothing of a
// VideoOutput. A player or a camera session takes `videoSink` as its video output; each
// frame that reaches it becomes a picture (refused above kMaxFrameSide pixels on a side)
// and is painted with `fillMode`, inside the island outline when `outline` is on. It
// repaints when a frame arrives and at no other time. QML name SoftwareVideo.
class SoftwareVideoItem : public nimbrel::OutlineClippedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SoftwareVideo)
    Q_PROPERTY(QObject* videoSink READ videoSink CONSTANT)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(qreal anchorY READ anchorY WRITE setAnchorY NOTIFY fillModeChanged)
    // The size of the picture shown, empty before the first frame.
    Q_PROPERTY(QSize frameSize READ frameSize NOTIFY frameChanged)

public:
    // The fill modes VideoOutput offers, by the same names.
    enum FillMode { Stretch, PreserveAspectFit, PreserveAspectCrop };
    Q_ENUM(FillMode)

    static constexpr int kMaxFrameSide = 4096;

    explicit SoftwareVideoItem(QQuickItem* parent = nullptr);
    ~SoftwareVideoItem() override;

    // A QVideoSink; null without the media library.
    QObject* videoSink() const { return m_sink; }
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    qreal anchorY() const { return m_anchorY; }
    void setAnchorY(qreal anchorY);
    QSize frameSize() const { return m_image.size(); }
    // The picture of the last frame.
    const QImage& image() const { return m_image; }

    void paint(QPainter* painter) override;

signals:
    void fillModeChanged();
    void frameChanged();

private:
    void onFrame(const SinkFrame& frame);
    void setImage(QImage image);

    QObject* m_sink = nullptr;
    FillMode m_fillMode = Stretch;
    qreal m_anchorY = 0.5;
    QImage m_image;
    bool m_refusalLogged = false;
};

} // namespace nimbrel
