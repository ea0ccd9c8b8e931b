#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSGRendererInterface>
#include <QString>

class QQuickItem;
class QQuickWindow;

namespace nimbrel::test {

struct ItemGrab {
    QImage image; // null when the window never showed
    // What drew it: Software offscreen, OpenGL (llvmpipe) under Xvfb.
    QSGRendererInterface::GraphicsApi graphicsApi = QSGRendererInterface::Unknown;
};

// Shows `item` (and its children) alone in a window of the item's size on the current
// platform, over `background`, and grabs one frame. The item returns to its former parent
// afterwards. A zero-sized item takes its implicit size.
ItemGrab grabItem(QQuickItem& item, const QColor& background);

// A frame of `window` once its views have come to rest: two grabs in a row the same, with a
// frame of the window's own drawn between them, the first after `minMs`. Springs and fades
// run on the frames the renderer manages to draw, so a slow first frame (shaders, fonts)
// delays them and no fixed wait is safe; after `limitMs` the latest frame is taken as it is
// (a marquee never rests), for the checks to judge.
QImage grabSettled(QQuickWindow& window, int minMs, int limitMs);

// A picture of one colour, `size` pixels in `format`, encoded as PNG.
QByteArray solidPng(QSize size, const QColor& colour, QImage::Format format = QImage::Format_RGB32);

// Writes `image` as PNG, atomically (the file appears complete or not at all).
bool writePng(const QImage& image, const QString& path, QString* error = nullptr);

// Where a test writes a picture: $NIMBREL_ARTIFACTS (created if needed) when set, else
// `fallbackDir` (usually the test's temporary folder or its folder in the build tree).
// A picture never lands in the source tree: a test started by hand from there writes into
// the build tree's test-artifacts folder instead.
QString artifactPath(const QString& fallbackDir, const QString& fileName);

// Pixels in `region` whose colour differs from `background` by more than `tolerance` in
// some channel (alpha included): "is something drawn here".
int countDifferingPixels(const QImage& image, const QRect& region, const QColor& background,
                         int tolerance = 32);
// Pixels where `a` and `b` differ by more than `tolerance` in some channel (alpha
// included), compared as QImage::pixel() gives them; every pixel of `a` outside `b` counts.
int countDifferingPixels(const QImage& a, const QImage& b, int tolerance);
// The smallest rectangle holding every differing pixel; empty when there is none.
QRect differingBounds(const QImage& image, const QColor& background, int tolerance = 32);

} // namespace nimbrel::test
