#pragma once

// A stand-in compositing manager for tests on a real X server: it takes
// _NET_WM_CM_S<screen> the way one does when it starts, and gives it up (or dies) the way one
// does when it ends.
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace nimbrel::test {

struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// A stand-in compositing manager on a connection of its own.
class FakeCompositor {
public:
    FakeCompositor() {
        int screen = 0;
        m_c = xcb_connect(nullptr, &screen);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screen; ++i)
            xcb_screen_next(&it);
        const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
        XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(name.size()), name.c_str()),
            nullptr));
        m_atom = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, it.data->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(m_c);
    }
    ~FakeCompositor() { quit(); }

    void start() { own(m_window); }
    void release() { own(XCB_WINDOW_NONE); }
    // The process ends without giving the selection up.
    void quit() {
        if (!m_c)
            return;
        xcb_disconnect(m_c);
        m_c = nullptr;
    }

private:
    void own(xcb_window_t window) {
        xcb_set_selection_owner(m_c, window, m_atom, XCB_CURRENT_TIME);
        // A round trip: the server has made the change before this returns.
        XcbReply<xcb_get_input_focus_reply_t> sync(
            xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    xcb_connection_t* m_c = nullptr;
    xcb_atom_t m_atom = XCB_ATOM_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

} // namespace nimbrel::test
