#pragma once

#include <QObject>

#include <memory>

namespace nimbrel {

// Whether a compositing manager runs on the island's X screen. Without one, a window's
// transparent pixels show black instead of the desktop, so the island windows clip
// themselves to the island's outline while this reads false. Main thread.
class CompositorMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CompositorMonitor() override = default;

    virtual bool compositing() const = 0;

signals:
    // A compositing manager started or stopped.
    void compositingChanged(bool compositing);
};

// Watches the owner of the _NET_WM_CM_S<screen> selection of Qt's X screen through XFixes
// selection events on a connection of its own: a compositing manager owns that selection
// while it runs. Event driven, nothing is polled. Null off X11, when the display cannot be
// opened, or when the server has no XFixes (the caller then assumes a compositor).
std::unique_ptr<CompositorMonitor> createX11CompositorMonitor();

} // namespace nimbrel
