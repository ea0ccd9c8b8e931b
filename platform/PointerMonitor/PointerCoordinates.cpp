/*
 * Maps device pixels to Qt's logical coordinates by picking the screen that holds the point, or
 * else the nearest, and shrinking the offset from its corner. currentScreenScales() supplies the
 * list as a snapshot, so callers need a new one after a layout change.
 */
#include "platform/PointerMonitor/PointerCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <limits>

namespace nimbrel {

namespace {

QRect nativeRect(const ScreenScale& screen) {
    const qreal dpr = screen.devicePixelRatio;
    return QRect(screen.geometry.topLeft(), QSize(qRound(screen.geometry.width() * dpr),
                                                  qRound(screen.geometry.height() * dpr)));
}

// Zero exactly when the point is inside, as right() and bottom() are themselves inside. Squares
// need 64 bits: 50000² exceeds a 32-bit int.
qint64 squaredDistance(const QRect& rect, QPoint point) {
    const qint64 dx = point.x() < rect.left()    ? rect.left() - point.x()
                      : point.x() > rect.right() ? point.x() - rect.right()
                                                 : 0;
    const qint64 dy = point.y() < rect.top()      ? rect.top() - point.y()
                      : point.y() > rect.bottom() ? point.y() - rect.bottom()
                                                  : 0;
    return dx * dx + dy * dy;
}

} // namespace

QPointF nativeToLogical(QPoint native, const QList<ScreenScale>& screens) {
    const ScreenScale* best = nullptr;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const ScreenScale& screen : screens) {
        const qint64 distance = squaredDistance(nativeRect(screen), native);
        // Strictly less, so the earlier screen wins a tie.
        if (distance < bestDistance) {
            best = &screen;
            bestDistance = distance;
        }
        if (distance == 0)
            break;
    }
    if (!best || best->devicePixelRatio <= 0)
        return QPointF(native);
    const QPointF origin(best->geometry.topLeft());
    // With the corner at (1920, 0) and ratio 2, native (2120, 300) becomes (2020, 150).
    return origin + (QPointF(native) - origin) / best->devicePixelRatio;
}

QList<ScreenScale> currentScreenScales() {
    QList<ScreenScale> out;
    const QList<QScreen*> screens = QGuiApplication::screens();
    out.reserve(screens.size());
    for (const QScreen* screen : screens)
        out.append({screen->geometry(), screen->devicePixelRatio()});
    return out;
}

} // namespace nimbrel
