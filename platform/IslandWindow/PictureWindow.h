#pragma once

#include <QImage>
#include <QList>
#include <QRegion>
#include <QWindow>

#include <memory>
#include <optional>

namespace nimbrel {

class PictureSurface;

// A small top-level window that only ever shows whole pictures prepared beforehand: no scene
// graph, no painting per frame. The pictures are handed over once; showing one of them later
// does no drawing in this process. On X11 each picture becomes a pixmap on the server and
// showing it makes that pixmap the window's background: a few requests that the server
// paints by itself and answers with nothing (no reply, no event back), so an animation that
// swaps its frames costs one timer wake-up a frame. Elsewhere (offscreen, Wayland, an X
// visual that is not plain 32-bit ARGB) the pictures are painted through a backing store.
//
// Pictures are in device pixels of the window's size (size() × devicePixelRatio()), any
// format (converted to premultiplied ARGB); a picture of another size is drawn at the top
// left. They belong to the size the window has when they are handed over.
//
// Clipped (a desktop without a compositing manager, where transparent pixels show black),
// the window's X Shape bounding region follows the opaque pixels of the picture shown
// (alpha at least kOpaqueAlpha): outside them the desktop shows, and no input arrives there.
// Each prepared picture's shape is worked out and handed to the server once too, and sent
// again only when the picture shown next has another one.
//
// The prepared pictures are bounded: at most kMaxPictures of them, and kMaxPictureBytes in
// all. They stay (on the server) until replaced, cleared, or the window goes.
class PictureWindow : public QWindow {
    Q_OBJECT
public:
    static constexpr int kOpaqueAlpha = 160;
    static constexpr int kMaxPictures = 64;
    static constexpr qint64 kMaxPictureBytes = qint64(64) << 20;

    explicit PictureWindow(QWindow* parent = nullptr);
    ~PictureWindow() override;

    // Replaces the prepared pictures (creating the platform window if it is not yet). The
    // window keeps showing what it showed until showPicture() or showImage(). More than
    // the bounds allow: false, and no prepared pictures at all.
    bool setPictures(const QList<QImage>& pictures);
    // Lets go of every picture, prepared or one-off: the window shows nothing until the
    // next one.
    void clearPictures();
    int pictureCount() const { return int(m_regions.size()); }
    // Shows prepared picture `index`; out of range: nothing changes.
    void showPicture(int index);
    // Shows a picture drawn for this moment only (a step of a one-off animation).
    void showImage(const QImage& picture);
    // The prepared picture on show; -1 after showImage() or before anything was shown.
    int shownPicture() const { return m_shown; }

    void setClipped(bool clipped);
    bool clipped() const { return m_clipped; }
    // Whether the pictures live on the X server (false: painted through a backing store).
    bool serverSide() const;

    // The pixels of `picture` with alpha at least kOpaqueAlpha, in its own pixels.
    static QRegion opaqueRegion(const QImage& picture);

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PictureSurface& surface();

    std::unique_ptr<PictureSurface> m_surface;
    QList<QRegion> m_regions;
    // For each prepared picture, the first one with the same shape.
    QList<int> m_shapeOf;
    // The prepared shape (an entry of m_shapeOf) the window is clipped to now; -1: another.
    int m_shapeShown = -1;
    QRegion m_onceRegion;
    int m_shown = -1;
    bool m_clipped = false;
};

} // namespace nimbrel
