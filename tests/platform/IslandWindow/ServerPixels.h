#pragma once

// What the X server holds for a window, read on a connection of the test's own: its pixels,
// its depth, and how many pixmaps the client that made it has on the server.
#include <QImage>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace nimbrel::test {

struct XcbFreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbOwned = std::unique_ptr<T, XcbFreeReply>;

// A connection of the test's own to the display in DISPLAY.
class XcbConnection {
public:
    XcbConnection() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~XcbConnection() { xcb_disconnect(m_c); }
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;
    xcb_connection_t* get() const { return m_c; }

private:
    xcb_connection_t* m_c;
};

// A round trip on `c`: the server has taken every request sent on it before.
inline void roundTrip(xcb_connection_t* c) {
    XcbOwned<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

inline int windowDepth(xcb_window_t window) {
    XcbConnection c;
    XcbOwned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), window), nullptr));
    return geometry ? geometry->depth : 0;
}

// The window's pixels (premultiplied ARGB; a 24-bit window reads as opaque RGB32).
inline QImage serverPixels(xcb_window_t window) {
    XcbConnection c;
    XcbOwned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), window), nullptr));
    if (!geometry)
        return {};
    XcbOwned<xcb_get_image_reply_t> image(
        xcb_get_image_reply(c.get(),
                            xcb_get_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          geometry->width, geometry->height, ~0u),
                            nullptr));
    if (!image ||
        xcb_get_image_data_length(image.get()) != int(geometry->width) * geometry->height * 4)
        return {};
    QImage out = QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height,
                        QImage::Format_ARGB32_Premultiplied)
                     .copy();
    return geometry->depth == 24 ? out.convertToFormat(QImage::Format_RGB32) : out;
}

// `picture` as serverPixels reads it back from a window of `depth`.
inline QImage asShown(const QImage& picture, int depth) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(1);
    return depth == 24 ? out.convertToFormat(QImage::Format_RGB32) : out;
}

// How many pixmaps the client that made `resource` holds on the server (the X-Resource
// extension's count); nothing where the server has no such extension.
inline std::optional<int> serverPixmaps(xcb_window_t resource) {
    static xcb_extension_t xres = {"X-Resource", 0};
    XcbConnection c;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c.get(), &xres);
    if (!ext || !ext->present)
        return std::nullopt;
    // QueryClientResources (minor 2): the client's resource counts by type.
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint32_t client;
    } request{0, 0, 0, resource};
    iovec parts[3];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t protocol{1, &xres, 2, 0};
    const unsigned sequence = xcb_send_request(c.get(), XCB_REQUEST_CHECKED, &parts[2], &protocol);
    xcb_generic_error_t* error = nullptr;
    XcbOwned<uint8_t> reply(static_cast<uint8_t*>(xcb_wait_for_reply(c.get(), sequence, &error)));
    std::free(error);
    if (!reply)
        return std::nullopt;
    uint32_t types = 0, length = 0;
    std::memcpy(&length, reply.get() + 4, 4);
    std::memcpy(&types, reply.get() + 8, 4);
    if (size_t(types) * 8 > size_t(length) * 4)
        return std::nullopt;
    for (uint32_t i = 0; i < types; ++i) {
        uint32_t type = 0, count = 0;
        std::memcpy(&type, reply.get() + 32 + 8 * i, 4);
        std::memcpy(&count, reply.get() + 36 + 8 * i, 4);
        if (type == XCB_ATOM_PIXMAP)
            return int(count);
    }
    return 0;
}

} // namespace nimbrel::test
