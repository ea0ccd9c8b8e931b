/*
 * Paints the placeholder cover once, derives its colour from that same image and hands the image
 * to QML, scaled down on request.
 */
#include "app/Drawing/DemoArt.h"

#include "app/Drawing/AverageColor.h"

#include <QLinearGradient>
#include <QPainter>

namespace nimbrel {

namespace DemoArt {

const QImage& cover() {
    static const QImage image = [] {
        constexpr int side = 300;
        QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&out);
        QLinearGradient gradient(0, 0, side, side);
        gradient.setColorAt(0, QColor::fromRgbF(0.16f, 0.16f, 0.16f));
        gradient.setColorAt(1, QColor::fromRgbF(0.04f, 0.04f, 0.04f));
        painter.fillRect(out.rect(), gradient);
        return out;
    }();
    return image;
}

QColor coverColor() {
    static const QColor color = averageColor(cover());
    return color;
}

} // namespace DemoArt

QImage DemoArtImageProvider::requestImage(const QString& id, QSize* size,
                                          const QSize& requestedSize) {
    if (id != QLatin1String("cover"))
        return {};
    const QImage& image = DemoArt::cover();
    // Reports the full size even when a smaller image is returned below.
    if (size)
        *size = image.size();
    // Bounding the request first means the cover is never enlarged: 600 × 100 becomes 300 × 100,
    // and keeping the aspect ratio then gives 100 × 100.
    if (requestedSize.isValid() && requestedSize != image.size())
        return image.scaled(requestedSize.boundedTo(image.size()), Qt::KeepAspectRatio,
                            Qt::SmoothTransformation);
    return image;
}

} // namespace nimbrel
