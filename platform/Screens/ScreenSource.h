#pragma once

#include "platform/Screens/ScreenSpace.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <optional>

class QScreen;

namespace nimbrel {

// One connected display as the island sees it. Frames are in upward global coordinates
// (ScreenSpace). Linux screens report no camera housing, so safeTop is 0 and the two
// auxiliary areas are absent on real screens; test screens may set them.
struct ScreenInfo {
    QString name;
    QRectF frame;
    double safeTop = 0;
    std::optional<QRectF> auxiliaryTopLeft;
    std::optional<QRectF> auxiliaryTopRight;
    double devicePixelRatio = 1;
    // The Qt screen behind this entry; null for test screens.
    QPointer<QScreen> screen;
};

// The list of connected screens, in the system's order (the primary screen first).
class ScreenSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QList<ScreenInfo> screens() const = 0;
    virtual ScreenSpace space() const = 0;

signals:
    // A screen was added or removed, or one changed its geometry. Emitted once per burst of
    // changes (the window system reports a reconfiguration as several events).
    void screensChanged();
};

} // namespace nimbrel
