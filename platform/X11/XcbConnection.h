#pragma once

#include <xcb/xcb.h>

#include <memory>

namespace nimbrel {

// A connection of our own to an X server, closed when it goes, and the screen its display
// name picks.
class XcbConnection {
public:
    // Whether to ask which screen the display name picks. Asked, xcb also refuses a name
    // whose screen the server does not have.
    enum class Screen { Unasked, Asked };

    // Connects to `display` (null: $DISPLAY).
    static XcbConnection open(const char* display, Screen screen = Screen::Unasked);
    // Connects to the display Qt's own connection uses, so that both see the same server
    // and screen even when it came from "-display" rather than $DISPLAY.
    static XcbConnection openQtDisplay(Screen screen = Screen::Unasked);

    // 0 when connected; otherwise why not, as xcb_connection_has_error gives it.
    int error() const { return m_error; }
    explicit operator bool() const { return m_error == 0; }

    // Null when the connection failed.
    xcb_connection_t* get() const { return m_connection.get(); }
    // Hands the connection over to a holder that disconnects it itself.
    xcb_connection_t* release() { return m_connection.release(); }

    // The screen the display name picks (0 unless asked).
    int screenNumber() const { return m_screenNumber; }
    // That screen; null when not asked, or when the server has no such screen.
    xcb_screen_t* screen() const { return m_screen; }

private:
    struct Disconnect {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };

    XcbConnection() = default;

    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    int m_error = 0;
    int m_screenNumber = 0;
    xcb_screen_t* m_screen = nullptr;
};

} // namespace nimbrel
