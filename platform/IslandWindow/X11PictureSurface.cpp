// A PictureWindow's pictures as pixmaps on the X server: each is uploaded once, with its
// shape as a one-bit pixmap, and showing one sets it as the background of a child window
// that fills the window, and clears it, which the server paints from the pixmap without a
// reply or an event; a new shape is one more request naming its one-bit pixmap. A one-off picture
// goes to one of two spare pixmaps in turn, so the one on show is never written while the server
// may still paint it.
//
// The child selects no events and takes no input (an empty input shape): pointer events go
// to Qt's window as before, and when a new bounding shape uncovers part of the window, the
// server paints the child from its background without telling anyone. Qt's own window,
// which asks for exposures, has no visible part of its own to expose, so swapping pictures
// of different shapes does not wake this process either.
#include "platform/IslandWindow/IslandWindowLog.h"
#include "platform/IslandWindow/IslandWindowX11.h"
#include "platform/IslandWindow/PictureSurface.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace nimbrel {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth)) {
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id == id)
                    return visual.data;
            }
        }
    }
    return nullptr;
}

int bitsPerPixel(const xcb_setup_t* setup, uint8_t depth) {
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format)) {
        if (format.data->depth == depth)
            return format.data->bits_per_pixel;
    }
    return 0;
}

// How the server takes a one-bit picture: rows padded to `pad` bits, and the bit of pixel x
// in byte x / 8, lowest first or highest first. Usable only where that is the whole story
// (bit and byte order agree, or the scanline unit is a byte).
struct BitmapLayout {
    bool usable = false;
    bool lowestFirst = true;
    int pad = 32;

    static BitmapLayout of(const xcb_setup_t* setup) {
        BitmapLayout layout;
        layout.lowestFirst = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
        layout.pad = setup->bitmap_format_scanline_pad;
        layout.usable = (layout.pad == 8 || layout.pad == 16 || layout.pad == 32) &&
                        (setup->bitmap_format_scanline_unit == 8 ||
                         setup->bitmap_format_bit_order == setup->image_byte_order);
        return layout;
    }
};

class X11PictureSurface final : public PictureSurface {
public:
    X11PictureSurface(xcb_connection_t* c, xcb_window_t window, uint8_t depth, QSize size)
        : m_c(c), m_window(window), m_depth(depth),
          m_bitmapLayout(BitmapLayout::of(xcb_get_setup(c))) {
        // Requests without BIG-REQUESTS stop at 256 kB; taller pictures go in bands of rows.
        m_maxRequestBytes = std::max<uint32_t>(4096, xcb_get_maximum_request_length(c) * 4) - 64;
        const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
        m_hasShape = shape && shape->present;
        // Same depth and visual as the window (copied from it), no events, no background
        // until a picture is shown.
        m_child = xcb_generate_id(c);
        const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_child, window, 0, 0,
                          static_cast<uint16_t>(std::clamp(size.width(), 1, 0x7fff)),
                          static_cast<uint16_t>(std::clamp(size.height(), 1, 0x7fff)), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
        if (m_hasShape)
            xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                                 XCB_CLIP_ORDERING_UNSORTED, m_child, 0, 0, 0, nullptr);
        xcb_map_window(c, m_child);
        xcb_flush(c);
    }
    ~X11PictureSurface() override {
        // Before Qt's window goes (the surface goes first), so the child is still there.
        xcb_destroy_window(m_c, m_child);
        freePictures();
        freePixmaps(m_spares);
        if (m_gc)
            xcb_free_gc(m_c, m_gc);
        if (m_maskGc)
            xcb_free_gc(m_c, m_maskGc);
        xcb_flush(m_c);
    }

    bool serverSide() const override { return true; }

    void setPictures(const QList<QImage>& pictures, const QList<QRegion>& shapes) override {
        freePictures();
        for (int i = 0; i < pictures.size(); ++i) {
            m_pixmaps.push_back(upload(pictures.at(i), XCB_PIXMAP_NONE));
            // The shape as a one-bit picture beside it, so that showing it later is one
            // short request whatever the shape's outline.
            const QRegion shape = i < shapes.size() ? shapes.at(i) : QRegion();
            xcb_pixmap_t mask = XCB_PIXMAP_NONE;
            if (m_hasShape && m_bitmapLayout.usable)
                mask = uploadMask(shape, pictures.at(i).size());
            m_masks.push_back(mask);
            m_shapes.push_back(shape);
        }
        xcb_flush(m_c);
    }

    void show(int index, bool shaped) override {
        const auto i = static_cast<size_t>(index);
        // Background first, so what the new shape uncovers is painted from the new picture.
        xcb_change_window_attributes(m_c, m_child, XCB_CW_BACK_PIXMAP, &m_pixmaps.at(i));
        if (shaped && m_hasShape) {
            if (m_masks.at(i) != XCB_PIXMAP_NONE)
                xcb_shape_mask(m_c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, m_window, 0, 0,
                               m_masks.at(i));
            else
                shapeRectangles(m_shapes.at(index));
        }
        repaint();
    }

    void showOnce(const QImage& picture, const std::optional<QRegion>& shape) override {
        if (m_spares.empty() || picture.size() != m_spareSize) {
            freePixmaps(m_spares);
            m_spares = {XCB_PIXMAP_NONE, XCB_PIXMAP_NONE};
            m_spareSize = picture.size();
        }
        m_nextSpare = 1 - m_nextSpare;
        m_spares[m_nextSpare] = upload(picture, m_spares[m_nextSpare]);
        xcb_change_window_attributes(m_c, m_child, XCB_CW_BACK_PIXMAP, &m_spares[m_nextSpare]);
        if (shape && m_hasShape)
            shapeRectangles(*shape);
        repaint();
    }

    void clear() override {
        // The server keeps a pixmap that is a window's background until the window lets go.
        const uint32_t none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(m_c, m_child, XCB_CW_BACK_PIXMAP, &none);
        freePictures();
        freePixmaps(m_spares);
        m_spareSize = QSize();
        xcb_flush(m_c);
    }

    void unshape() override {
        if (!m_hasShape)
            return;
        xcb_shape_mask(m_c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, m_window, 0, 0,
                       XCB_PIXMAP_NONE);
        xcb_flush(m_c);
    }

    void resized(QSize size) override {
        const uint32_t values[] = {static_cast<uint32_t>(std::clamp(size.width(), 1, 0x7fff)),
                                   static_cast<uint32_t>(std::clamp(size.height(), 1, 0x7fff))};
        xcb_configure_window(m_c, m_child, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(m_c);
    }

    std::optional<ServerIds> serverIds() override {
        XcbPtr<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        ServerIds ids;
        ids.window = m_window;
        ids.child = m_child;
        ids.pictures.assign(m_pixmaps.begin(), m_pixmaps.end());
        ids.shapes.assign(m_masks.begin(), m_masks.end());
        return ids;
    }

private:
    void freePixmaps(std::vector<xcb_pixmap_t>& pixmaps) {
        for (xcb_pixmap_t pixmap : pixmaps) {
            if (pixmap != XCB_PIXMAP_NONE)
                xcb_free_pixmap(m_c, pixmap);
        }
        pixmaps.clear();
    }

    void freePictures() {
        freePixmaps(m_pixmaps);
        freePixmaps(m_masks);
        m_shapes.clear();
    }

    // Writes `picture` into `into` (made when none), returning the pixmap.
    xcb_pixmap_t upload(const QImage& picture, xcb_pixmap_t into) {
        const auto width = static_cast<uint16_t>(std::clamp(picture.width(), 1, 0x7fff));
        const auto height = static_cast<uint16_t>(std::clamp(picture.height(), 1, 0x7fff));
        if (into == XCB_PIXMAP_NONE) {
            into = xcb_generate_id(m_c);
            xcb_create_pixmap(m_c, m_depth, into, m_window, width, height);
        }
        if (!m_gc) {
            m_gc = xcb_generate_id(m_c);
            xcb_create_gc(m_c, m_gc, into, 0, nullptr);
        }
        // Premultiplied ARGB in this machine's byte order is the visual's pixel layout (a
        // 24-bit visual ignores the top byte).
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        putRows(into, m_gc, XCB_IMAGE_FORMAT_Z_PIXMAP, m_depth, width, height,
                static_cast<uint32_t>(image.bytesPerLine()), image.constBits());
        return into;
    }

    // A one-bit pixmap of `size` whose set bits are `region`.
    xcb_pixmap_t uploadMask(const QRegion& region, QSize size) {
        const int width = std::clamp(size.width(), 1, 0x7fff);
        const int height = std::clamp(size.height(), 1, 0x7fff);
        const int pad = m_bitmapLayout.pad;
        const auto stride = static_cast<uint32_t>((width + pad - 1) / pad * pad / 8);
        std::vector<uint8_t> bits(size_t(stride) * size_t(height), 0);
        for (const QRect& r : region.intersected(QRect(0, 0, width, height))) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                uint8_t* row = bits.data() + size_t(y) * stride;
                for (int x = r.left(); x <= r.right(); ++x)
                    row[x / 8] |= m_bitmapLayout.lowestFirst ? uint8_t(1u << (x % 8))
                                                             : uint8_t(0x80u >> (x % 8));
            }
        }
        const xcb_pixmap_t mask = xcb_generate_id(m_c);
        xcb_create_pixmap(m_c, 1, mask, m_window, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height));
        if (!m_maskGc) {
            m_maskGc = xcb_generate_id(m_c);
            xcb_create_gc(m_c, m_maskGc, mask, 0, nullptr);
        }
        putRows(mask, m_maskGc, XCB_IMAGE_FORMAT_XY_PIXMAP, 1, static_cast<uint16_t>(width),
                static_cast<uint16_t>(height), stride, bits.data());
        return mask;
    }

    void putRows(xcb_drawable_t into, xcb_gcontext_t gc, uint8_t format, uint8_t depth,
                 uint16_t width, uint16_t height, uint32_t stride, const uint8_t* data) {
        const int rowsPerRequest =
            std::max(1, static_cast<int>(m_maxRequestBytes / std::max<uint32_t>(stride, 1)));
        for (int top = 0; top < height; top += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, height - top);
            xcb_put_image(m_c, format, into, gc, width, static_cast<uint16_t>(rows), 0,
                          static_cast<int16_t>(top), 0, depth, stride * static_cast<uint32_t>(rows),
                          data + size_t(top) * stride);
        }
    }

    void shapeRectangles(const QRegion& shape) {
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(static_cast<size_t>(shape.rectCount()));
        for (const QRect& r : shape)
            rects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                             static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
        xcb_shape_rectangles(m_c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                             XCB_CLIP_ORDERING_YX_BANDED, m_window, 0, 0,
                             static_cast<uint32_t>(rects.size()), rects.data());
    }

    void repaint() {
        // Repaints the whole window from the background; no Expose event comes back.
        xcb_clear_area(m_c, 0, m_child, 0, 0, 0, 0);
        xcb_flush(m_c);
    }

    xcb_connection_t* m_c;
    xcb_window_t m_window;
    xcb_window_t m_child = XCB_WINDOW_NONE;
    uint8_t m_depth;
    BitmapLayout m_bitmapLayout;
    uint32_t m_maxRequestBytes = 0;
    bool m_hasShape = false;
    xcb_gcontext_t m_gc = 0;
    xcb_gcontext_t m_maskGc = 0;
    std::vector<xcb_pixmap_t> m_pixmaps;
    std::vector<xcb_pixmap_t> m_masks;
    QList<QRegion> m_shapes;
    std::vector<xcb_pixmap_t> m_spares;
    QSize m_spareSize;
    int m_nextSpare = 0;
};

} // namespace

std::unique_ptr<PictureSurface> createX11PictureSurface(QWindow& window) {
    if (!islandwindow::isX11() || !window.handle())
        return nullptr;
    xcb_connection_t* c = qtConnection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    XcbPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    XcbPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!attributes || !geometry)
        return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_visualtype_t* visual = findVisual(setup, attributes->visual);
    const bool hostOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) ==
                           (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    const bool plain = visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 &&
                       visual->blue_mask == 0xff &&
                       (geometry->depth == 24 || geometry->depth == 32) &&
                       bitsPerPixel(setup, geometry->depth) == 32 && hostOrder;
    if (!plain) {
        qCInfo(lcIslandWindow, "Island window: pictures painted by the application (the X "
                               "visual is not plain 32-bit colour)");
        return nullptr;
    }
    return std::make_unique<X11PictureSurface>(c, id, geometry->depth,
                                               QSize(geometry->width, geometry->height));
}

} // namespace nimbrel
