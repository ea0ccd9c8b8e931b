#pragma once

#include <QObject>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

namespace island {

// The gap between a help text and the control it explains, and the least room it keeps
// from the island's walls.
inline constexpr double kTipGap = 3;
inline constexpr double kTipMargin = 6;

// Where a control's help text goes, in the island's coordinates: centred under the control
// (the island hangs from the top of the screen, so there is seldom room above), or above it
// when it does not fit below; moved sideways to stay inside the island's walls (`wallInset`
// in from each side, where the outline's ears end) and narrowed to the room between them
// when it is wider (its text then wraps). `anchor` is the control's rectangle, `tip` the
// help text's natural size, `island` the island's rectangle.
QRectF tooltipRect(const QRectF& anchor, const QSizeF& tip, const QRectF& island, double wallInset);

} // namespace island

// IslandToolTip.qml's placement: finds the island a control is drawn in (the item named
// "island", whose `wallInset` gives the sides' inset) and places the help text inside it;
// outside an island (a preview, a sheet) inside the window.
class IslandTips final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static IslandTips* create(QQmlEngine*, QJSEngine*);

    // The help text's rectangle in `control`'s coordinates.
    Q_INVOKABLE QRectF place(QQuickItem* control, qreal tipWidth, qreal tipHeight) const;

private:
    IslandTips() = default;
};

} // namespace nimbrel
