#pragma once

#include <QObject>
#include <QPointF>

#include <memory>

namespace nimbrel {

// The system-wide pointer: where it is and what the left button does, for the whole
// desktop (other applications' windows and our own alike). Lives on the main thread.
//
// Positions are in Qt's virtual-desktop coordinates: y grows downwards and units are
// logical pixels, the convention of QCursor::pos() and QScreen::geometry(). On a screen
// with a device pixel ratio of 2, a pointer 200 device pixels right of that screen's
// top-left corner is 100 logical pixels right of it.
class PointerMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PointerMonitor() override = default;

    // The position at the time of the last signal (or at creation, before any).
    virtual QPointF location() const = 0;
    virtual bool leftButtonDown() const = 0;

signals:
    void moved();        // the pointer moved with the left button up
    void leftPressed();  // the left button went down
    void leftDragged();  // the pointer moved with the left button down
    void leftReleased(); // the left button went up
};

// The X11 monitor (XInput2 raw events on the root window, read on a connection of its
// own). Null when Qt does not run on xcb, the display cannot be opened, or the server has
// no XInput 2.
//
// Event-driven: an idle pointer costs no wake-up. A burst of motion that arrives between
// two passes of the event loop gives one signal and one position query, so listeners see
// at most one moved()/leftDragged() per pass. Button changes are never merged: a quick
// click gives leftPressed() then leftReleased() even within one pass. "Left" is the
// logical first button, so a left-handed button mapping is followed.
//
// Seen: every physical pointing device, and XTEST relative motion ("xdotool
// mousemove_relative"), also during another client's grab (a drag). Not seen: pointer
// jumps that make no raw event, namely XTEST absolute motion ("xdotool mousemove", VNC
// servers, some input-sharing tools) and XWarpPointer; the next real motion or button
// press brings location() up to date. Scripts that must open the island by hover move
// relatively.
//
// With a parent, hand ownership to it (release()) rather than keeping both.
std::unique_ptr<PointerMonitor> createX11PointerMonitor(QObject* parent = nullptr);

} // namespace nimbrel
