#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>

namespace nimbrel {

// The placeholder artwork of the previews, where a track's artwork would be: a 300 × 300
// square of a 45° gradient from grey 0.16 to grey 0.04, and its average colour. Each is
// made once, on first use, and kept for the life of the process.
namespace DemoArt {
const QImage& cover();
QColor coverColor();
} // namespace DemoArt

// Serves DemoArt::cover() to views as "image://demoart/cover".
class DemoArtImageProvider final : public QQuickImageProvider {
public:
    static constexpr const char* name = "demoart";
    DemoArtImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace nimbrel
