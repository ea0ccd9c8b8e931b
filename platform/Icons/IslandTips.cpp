/*
 * Works out where a control's help text fits inside the island it is drawn in, or inside the
 * window. IslandTips::place() climbs the item tree for the bounds, maps the control into them,
 * lets tooltipRect() do the plain geometry there, and maps the answer back to the control's
 * coordinates.
 */
#include "platform/Icons/IslandTips.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <algorithm>

namespace nimbrel {

namespace island {

QRectF tooltipRect(const QRectF& anchor, const QSizeF& tip, const QRectF& island,
                   double wallInset) {
    const double left = island.left() + wallInset + kTipMargin;
    const double right = island.right() - wallInset - kTipMargin;
    const double width = std::max(0.0, std::min(tip.width(), right - left));
    double x = anchor.center().x() - width / 2;
    // With left at 16 and right at 384, a tip 100 wide under a control centred at 380 starts at
    // 284 instead of 330. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp requires.
    x = std::clamp(x, left, std::max(left, right - width));

    const double height = tip.height();
    double y = anchor.bottom() + kTipGap;
    const double above = anchor.top() - kTipGap - height;
    if (y + height > island.bottom() - kTipMargin && above >= island.top() + kTipMargin)
        y = above;
    y = std::clamp(y, island.top() + kTipMargin,
                   std::max(island.top() + kTipMargin, island.bottom() - kTipMargin - height));
    return {x, y, width, height};
}

} // namespace island

IslandTips* IslandTips::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // One object serves every engine, so ownership stays with C++ lest an engine delete it.
    static IslandTips* const shared = new IslandTips;
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

QRectF IslandTips::place(QQuickItem* control, qreal tipWidth, qreal tipHeight) const {
    if (!control)
        return {0, 0, tipWidth, tipHeight};
    QQuickItem* bounds = nullptr;
    for (QQuickItem* item = control->parentItem(); item; item = item->parentItem()) {
        if (item->objectName() == QLatin1String("island")) {
            bounds = item;
            break;
        }
    }
    double inset = 0;
    if (bounds) {
        // An item without the property gives an invalid variant, which reads as 0.
        inset = bounds->property("wallInset").toDouble();
    } else if (control->window()) {
        bounds = control->window()->contentItem();
    }
    if (!bounds)
        return {(control->width() - tipWidth) / 2, control->height() + island::kTipGap, tipWidth,
                tipHeight};
    const QRectF anchor =
        control->mapRectToItem(bounds, QRectF(0, 0, control->width(), control->height()));
    const QRectF placed =
        island::tooltipRect(anchor, QSizeF(tipWidth, tipHeight),
                            QRectF(0, 0, bounds->width(), bounds->height()), inset);
    return control->mapRectFromItem(bounds, placed);
}

} // namespace nimbrel
