/*
 * Turns Qt Quick items and windows into images, measures how images differ from a colour or from
 * each other, and stores them as PNG. The grabbing functions show windows or wait for frames, so
 * they need a running QGuiApplication and let other events run meanwhile. The counting functions
 * work on plain QImage values and share one channel-by-channel test, differs(). To keep a picture,
 * a test asks artifactPath() for a place and hands the result to writePng(). Nothing is remembered
 * between calls.
 */
#include "tests/support/PngWriter.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>

#include <cmath>
#include <cstdlib>

namespace nimbrel::test {
namespace {

// One channel beyond the tolerance is enough, and the limit itself still counts as equal: with a
// tolerance of 32, a red of 132 matches 100 and 133 does not.
bool differs(QRgb pixel, QRgb background, int tolerance) {
    return std::abs(qRed(pixel) - qRed(background)) > tolerance ||
           std::abs(qGreen(pixel) - qGreen(background)) > tolerance ||
           std::abs(qBlue(pixel) - qBlue(background)) > tolerance ||
           std::abs(qAlpha(pixel) - qAlpha(background)) > tolerance;
}

} // namespace

ItemGrab grabItem(QQuickItem& item, const QColor& background) {
    // An item without a size of its own takes its implicit size; one with a size keeps it
    // (and any binding that gives it).
    if (item.width() <= 0 || item.height() <= 0)
        item.setSize(QSizeF(item.implicitWidth(), item.implicitHeight()));
    // Rounded up so a fractional size is not cut off: a width of 10.2 needs 11 pixels.
    const int width = static_cast<int>(std::ceil(item.width()));
    const int height = static_cast<int>(std::ceil(item.height()));
    if (width <= 0 || height <= 0)
        return {};

    QQuickWindow window;
    // A translucent background needs a surface with an alpha channel, and the format has to be set
    // before show() creates that surface.
    if (background.alpha() < 255) {
        QSurfaceFormat format = window.requestedFormat();
        format.setAlphaBufferSize(8);
        window.setFormat(format);
    }
    window.setColor(background);
    window.setFlags(Qt::FramelessWindowHint);

    // The wait below runs the event loop, which may delete the parent. The QPointer then turns
    // null and the item ends without a parent instead of with a dangling one.
    QPointer<QQuickItem> formerParent = item.parentItem();
    const QPointF formerPosition = item.position();
    item.setParentItem(window.contentItem());
    if (formerPosition != QPointF())
        item.setPosition({0, 0});

    window.setGeometry(0, 0, width, height);
    window.show();
    ItemGrab grab;
    // On a timeout the image stays null and the API Unknown, but the item is still handed back
    // below.
    if (QTest::qWaitForWindowExposed(&window, 5000)) {
        grab.image = window.grabWindow();
        if (const QSGRendererInterface* renderer = window.rendererInterface())
            grab.graphicsApi = renderer->graphicsApi();
    }
    window.hide();

    // Done while the window still exists, so the item is never left to the destruction of its
    // temporary parent.
    item.setParentItem(formerParent);
    if (formerPosition != QPointF())
        item.setPosition(formerPosition);
    return grab;
}

QImage grabSettled(QQuickWindow& window, int minMs, int limitMs) {
    // A frame the window draws itself, its animations moved on to the time it is drawn at:
    // grabs alone do not move them, so two grabs with no frame between them are the same
    // on a machine too busy to draw in the meantime.
    const auto drawAFrame = [&window] {
        // The spy listens before the update is requested, so the swap cannot slip by unseen. The
        // wait is bounded, so a window that draws nothing delays the caller but does not hang it.
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        swapped.wait(10000);
    };
    QTest::qWait(minMs);
    drawAFrame();
    QElapsedTimer waited;
    // Started after the minimum wait and the first frame, so limitMs comes on top of both. It is
    // checked only between rounds, and a round can overrun it; with a limit of 0 the first grab is
    // returned.
    waited.start();
    QImage previous = window.grabWindow();
    while (waited.elapsed() < limitMs) {
        drawAFrame();
        QImage current = window.grabWindow();
        if (current == previous)
            return current;
        // Each grab is compared with the one just before it, so a change in any round calls for
        // another.
        previous = std::move(current);
    }
    return previous;
}

QByteArray solidPng(QSize size, const QColor& colour, QImage::Format format) {
    // The format decides what survives: RGB32 has no alpha, so a translucent colour is stored
    // opaque. An empty size makes a null image and thus an empty array.
    QImage image(size, format);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writePng(const QImage& image, const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("no image"));
    // A folder that cannot be made shows up as the open failing below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!image.save(&file, "PNG")) {
        // QSaveFile writes to a temporary file that replaces the target only in commit(), so a
        // picture already at this path survives a failed encoding.
        file.cancelWriting();
        return fail(QStringLiteral("PNG encoding failed"));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

namespace {

bool isWithin(const QString& dir, const QString& root) {
    const QString d = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    const QString r = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    // The added slash keeps a sibling out: "/p/build2" is not within "/p/build". Paths are
    // compared as text, so symbolic links are not followed.
    return d == r || d.startsWith(r + QLatin1Char('/'));
}

} // namespace

QString artifactPath(const QString& fallbackDir, const QString& fileName) {
    const QString artifacts = qEnvironmentVariable("NIMBREL_ARTIFACTS");
    QString dir = artifacts.isEmpty() ? fallbackDir : artifacts;
    const QString source = QStringLiteral(NIMBREL_TEST_SOURCE_DIR);
    const QString build = QStringLiteral(NIMBREL_TEST_BUILD_DIR);
    // The build tree may lie inside the source tree, hence both tests: with "/p" and "/p/build", a
    // folder "/p/build/x" is kept while "/p/tests" is redirected. This holds for the environment's
    // folder too.
    if (isWithin(dir, source) && !isWithin(dir, build))
        dir = build + QStringLiteral("/test-artifacts");
    QDir().mkpath(dir);
    return QDir(dir).filePath(fileName);
}

int countDifferingPixels(const QImage& image, const QRect& region, const QColor& background,
                         int tolerance) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Clipped to the image so no scan line is read out of range; a region wholly outside gives 0.
    // QRect's bottom() and right() are inclusive, hence the <= in the loops.
    const QRect area = region.intersected(argb.rect());
    const QRgb bg = background.rgba();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            count += differs(line[x], bg, tolerance) ? 1 : 0;
    }
    return count;
}

// Not symmetric: a 10x10 image against an 8x10 one counts at least 20, while the other way round
// the extra columns are not looked at.
int countDifferingPixels(const QImage& a, const QImage& b, int tolerance) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += !b.valid(x, y) || differs(a.pixel(x, y), b.pixel(x, y), tolerance) ? 1 : 0;
    return count;
}

QRect differingBounds(const QImage& image, const QColor& background, int tolerance) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb bg = background.rgba();
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel. Differences at
    // (2,3) and (5,4) end as x 2, y 3, width 4, height 2.
    QRect bounds;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (differs(line[x], bg, tolerance))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace nimbrel::test
