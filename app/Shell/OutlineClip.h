#pragma once

#include "app/Drawing/NotchShape.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QRegion>

#include <optional>

class QQuickItem;
class QQuickWindow;

namespace nimbrel {

// The island's outline as its view draws it at this moment: the island item's rectangle in
// window coordinates (logical pixels, y down) and the outline's radii.
struct DrawnOutline {
    QRectF rect;
    NotchShape shape;
    qreal scale = 1; // device pixels per logical pixel
    friend bool operator==(const DrawnOutline&, const DrawnOutline&) = default;
};

// Clips an island window to the island's drawn outline with an X Shape bounding region,
// for desktops without a compositing manager, where the window's transparent pixels would
// show black. While enabled, the region follows every change of the island's size,
// position and radii as the springs move them, worked out at most once per frame (when the
// scene has animated) and only when it changed; nothing runs while nothing moves. As the
// shape applies at once but the frame drawn for it shows only later, each change goes in
// two steps: what the old and the new outline share, then the new outline once its frame
// is on screen. Disabled, the whole window is drawn again.
//
// Reads the view's island item (objectName "island") and the root's `radius` and
// `bottomRadius`: the ones the view draws the outline with. A view without them clips the
// window away entirely rather than show a black slab.
class OutlineClip final : public QObject {
    Q_OBJECT
public:
    OutlineClip(QQuickWindow& window, QQuickItem* root);
    ~OutlineClip() override;

    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

    // The outline the view draws now; nothing without an island item.
    std::optional<DrawnOutline> drawnOutline() const;
    // The outline's region, in device pixels, that the window is clipped to once the frame
    // drawn for it is on screen; empty while disabled.
    const QRegion& region() const { return m_region; }
    // How many regions were sent since creation.
    int updates() const { return m_updates; }

    // Sends the region now if the outline changed since the last one.
    void flush();

private slots:
    void markDirty();
    void settle();

private:
    QQuickWindow& m_window;
    QPointer<QQuickItem> m_root;
    QPointer<QQuickItem> m_island;
    bool m_enabled = false;
    bool m_dirty = false;
    bool m_hasSent = false;
    // The region sent for the frame being drawn is only the part both outlines share; the
    // whole new one follows when that frame is on screen.
    bool m_settle = false;
    std::optional<DrawnOutline> m_sent;
    QRegion m_region;
    int m_updates = 0;
};

} // namespace nimbrel
