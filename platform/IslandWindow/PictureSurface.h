#pragma once

#include <QImage>
#include <QList>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QWindow;

namespace nimbrel {

// Where a PictureWindow's pictures live and how one is put on screen. A shape, when given,
// becomes the window's bounding region (device pixels) together with the picture, so the
// two change in the same instant; otherwise the bounding region stays as it is.
class PictureSurface {
public:
    // What another client of the same X server names to show the prepared pictures: the
    // window, the child whose background shows them, and each picture's pixmap and one-bit
    // shape (0: none).
    struct ServerIds {
        uint32_t window = 0;
        uint32_t child = 0;
        std::vector<uint32_t> pictures;
        std::vector<uint32_t> shapes;
    };

    virtual ~PictureSurface() = default;
    virtual bool serverSide() const = 0;
    // Takes the pictures (premultiplied ARGB of the window's device size) and the region
    // each one is clipped to, replacing those held before.
    virtual void setPictures(const QList<QImage>& pictures, const QList<QRegion>& shapes) = 0;
    // Shows prepared picture `index`; `shaped`: its region becomes the bounding region.
    virtual void show(int index, bool shaped) = 0;
    virtual void showOnce(const QImage& picture, const std::optional<QRegion>& shape) = 0;
    // Lets go of every picture, the one on show too (the window shows nothing until the
    // next one).
    virtual void clear() = 0;
    // The window lost its bounding region (clipping switched off).
    virtual void unshape() = 0;
    // The window system asks for the picture again.
    virtual void exposed() {}
    // The window has a new size in device pixels.
    virtual void resized(QSize) {}
    // The ids of the prepared pictures, once the server has taken everything this process
    // sent it (a round trip), so that another client may use them at once; nothing where
    // they are not on an X server.
    virtual std::optional<ServerIds> serverIds() { return std::nullopt; }
};

// On the X server, for a created window of a 24- or 32-bit TrueColor visual whose pixels
// are 32 bits in this machine's byte order; nothing otherwise.
std::unique_ptr<PictureSurface> createX11PictureSurface(QWindow& window);

} // namespace nimbrel
