#pragma once

#include <QRectF>

#include <optional>

namespace nimbrel {

// The window that carries one screen's island. Frames and zones are in upward global
// coordinates; the window maps them to its own.
class IslandWindow {
public:
    virtual ~IslandWindow() = default;

    virtual void setFrame(const QRectF& frame) = 0;
    virtual QRectF frame() const = 0;
    // Mouse events inside `zone` go to the island; everything else passes through to the
    // windows below. Nothing: the whole window is click-through.
    virtual void setMouseZone(std::optional<QRectF> zone) = 0;
    virtual std::optional<QRectF> mouseZone() const = 0;
    bool ignoresMouseEvents() const { return !mouseZone().has_value(); }
    // Shows the window above normal windows without activating it, or takes it off screen.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool isShown() const = 0;
    // Without a compositing manager a window's transparent pixels show black. Clipped, the
    // window draws only the island's outline (with hard edges) and the desktop shows
    // around it; unclipped, the whole window is drawn and its transparency blended.
    virtual void setClipsToIsland(bool clip) = 0;
    virtual bool clipsToIsland() const = 0;
};

} // namespace nimbrel
