/*
 * Draws a Qt Quick item to an image through a temporary window, and stores images as PNG files.
 * render() runs the event loop itself while it waits, so it belongs on the GUI thread, and
 * unrelated events may be handled before it returns.
 */
#include "platform/Snapshot/ItemSnapshot.h"

#include "platform/Storage/AtomicFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>

namespace nimbrel::ItemSnapshot {

QImage render(QQuickItem& item, const QColor& background) {
    QQuickWindow window;
    window.setFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window.setColor(background);
    item.setParentItem(window.contentItem());
    // Rounded up so that a fractional size loses no edge: 100.2 by 40 becomes 101 by 40.
    const QSize size(qCeil(item.implicitWidth()), qCeil(item.implicitHeight()));
    item.setSize(size);
    window.resize(size);
    window.show();
    const QDeadlineTimer deadline(5000);
    // Exposure is itself reported by an event, so the loop must process events rather than just
    // sleep.
    while (!window.isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Images the views load on their own (artwork, icons) arrive before the picture is taken.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QImage image = window.isExposed() ? window.grabWindow() : QImage();
    window.hide();
    // Handed back before the window goes: the caller owns the item.
    item.setParentItem(nullptr);
    return image;
}

std::optional<QString> writePng(const QImage& image, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    // Encoding finishes before the writer is called, so a failure here never touches the target
    // file.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return QStringLiteral("the picture could not be encoded");
    atomic::WriteOptions options;
    options.mode = 0644;
    if (const auto written = writeFileAtomically(path, png, options); !written)
        return describe(written);
    return std::nullopt;
}

} // namespace nimbrel::ItemSnapshot
