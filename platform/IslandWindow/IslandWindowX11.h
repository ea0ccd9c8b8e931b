#pragma once

#include <QRegion>

#include <optional>

class QWindow;

// The island's window on X11: frameless, transparent, above normal windows, on every
// workspace, never in a taskbar or pager, and click-through outside an input region.
//
// Order of calls: prepare() before the window is created, create(), applyHints(), then
// show(). The window keeps its hints when it is hidden and shown again. After changing the
// window's flags, call applyHints() again: Qt rewrites the window type from the flags.
//
// Works with or without a window manager. Off X11 (offscreen, Wayland) every X-specific
// call does nothing and inputRegion() is empty; prepare() still sets the Qt-level flags.
namespace nimbrel::islandwindow {

// Frameless, stays on top, an alpha channel (and a transparent clear colour for a
// QQuickWindow). Keeps Qt's plain window type: a tool window would be transient for the
// application and some window managers hide those while another application is active.
// The window stays focusable: Qt asks for activation when a window that is not active is
// pressed, which is how a dock gets the keyboard for its text fields (window managers do
// not focus docks on their own). Hovering never takes the focus.
void prepare(QWindow* window);

// The X properties: window type dock (window managers keep docks above normal windows,
// out of taskbars and task switchers, and outside the work area that panels reserve, so
// the island can hang from the very top edge), and the states above, sticky, skip taskbar
// and skip pager on desktop 0xFFFFFFFF (all desktops). Before the window is shown they are
// written as properties; once shown they are asked of the window manager. The window's
// background is the transparent pixel, so that what a resize adds to it is clear until the
// next frame is drawn there, not left with whatever the server had (which a compositing
// manager shows as dark patches beside the island).
void applyHints(QWindow* window);

// The part of the window that takes pointer input, in window coordinates (logical pixels,
// y down). Elsewhere, clicks and moves go to whatever lies below. An empty region makes
// the whole window click-through. Only input is shaped: the drawn picture is not clipped.
// Needs a created window.
void setInputRegion(QWindow* window, const QRegion& region);

// The input region as the X server holds it, in logical pixels. A window whose input was
// never shaped reports its whole area.
QRegion inputRegion(QWindow* window);

// The part of the window that is drawn at all (the X Shape bounding region), in device
// pixels of the window, y down: outside it the screen shows whatever lies below, with or
// without a compositing manager, and no input arrives there either. Nothing: the whole
// window is drawn (the default). Needs a created window; may be set before it is shown.
void setBoundingRegion(QWindow* window, const std::optional<QRegion>& devicePixels);

// The bounding region as the X server holds it, in device pixels; nothing while the
// window is not shaped (or off X11).
std::optional<QRegion> boundingRegion(QWindow* window);

// A rectangle of `size` device pixels with corners rounded by `radius` device pixels, as a
// bounding region: a pixel belongs to it when the rounded shape covers at least half of
// it, so a window drawn as that rounded rectangle keeps its edge and loses its corners.
QRegion roundedRectRegion(QSize size, qreal radius);

bool isX11();

} // namespace nimbrel::islandwindow
