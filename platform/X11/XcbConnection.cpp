/*
 * Opens an xcb connection and, if asked, finds the screen its display name picks; openQtDisplay
 * only works out the name and leaves the rest to open.
 */
#include "platform/X11/XcbConnection.h"

#include <QByteArray>
#include <QGuiApplication>

#include <X11/Xlib.h>

namespace nimbrel {

namespace {

QByteArray qtDisplayName() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->display())
        return QByteArray(XDisplayString(x11->display()));
    return qgetenv("DISPLAY");
}

} // namespace

XcbConnection XcbConnection::open(const char* display, Screen screen) {
    XcbConnection out;
    const bool asked = screen == Screen::Asked;
    xcb_connection_t* c = xcb_connect(display, asked ? &out.m_screenNumber : nullptr);
    out.m_error = xcb_connection_has_error(c);
    if (out.m_error != 0) {
        // xcb_connect returns an object even on failure, and it must still be freed. It never
        // reaches m_connection, so get() stays null.
        xcb_disconnect(c);
        out.m_screenNumber = 0;
        return out;
    }
    out.m_connection.reset(c);
    if (asked) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        // Roots can only be walked forward: screen 2 takes two steps.
        for (int i = 0; i < out.m_screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (it.rem)
            out.m_screen = it.data;
    }
    return out;
}

XcbConnection XcbConnection::openQtDisplay(Screen screen) {
    const QByteArray display = qtDisplayName();
    return open(display.isEmpty() ? nullptr : display.constData(), screen);
}

} // namespace nimbrel
