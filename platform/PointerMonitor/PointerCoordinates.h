#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>

namespace nimbrel {

// One screen as Qt lays it out: its logical geometry and its device pixel ratio.
struct ScreenScale {
    QRect geometry; // QScreen::geometry()
    qreal devicePixelRatio = 1.0;
};

// Converts an X root-window position (device pixels) into Qt's logical virtual-desktop
// coordinates, as QCursor::pos() reports it. Qt keeps each screen's top-left corner at the
// same numbers in both systems and scales only the distance from it, so the screen that
// holds the point decides the scale. A point on no screen (a gap between screens of
// different sizes) uses the nearest screen; with no screens at all nothing is scaled.
QPointF nativeToLogical(QPoint native, const QList<ScreenScale>& screens);

// Qt's current screens.
QList<ScreenScale> currentScreenScales();

} // namespace nimbrel
