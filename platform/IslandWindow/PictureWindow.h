#pragma once

#include <QImage>
#include <QList>
#include <QRegion>
#include <QWindow>

#include <chrono>
#include <memory>
#include <optional>

namespace nimbrel {

class FramePlayer;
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
//
// On an X server the prepared pictures can also be played in a loop by the frame player
// (FramePlayer), a small process of its own that swaps them at their times, so that this
// process does not wake for each of them at all. Any other change of what the window shows
// (new or cleared pictures, another picture, clipping switched, the platform window going)
// stops the player first, and waits for it to let go of the pictures.
class PictureWindow : public QWindow {
    Q_OBJECT
public:
    static constexpr int kOpaqueAlpha = 160;
    static constexpr int kMaxPictures = 64;
    static constexpr qint64 kMaxPictureBytes = qint64(64) << 20;
    // How many times one window starts a frame player in all: a player that ends while
    // playing is started again for the next pictures, but not for ever.
    static constexpr int kMaxPlayerStarts = 4;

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

    // Loops the prepared pictures in the frame player: `index` is on show now and gives way
    // after `untilChange`, then each shows for its entry of `durations` (one a picture), in
    // turn, for as long as nothing else changes. False where the player cannot (not on an X
    // server, no player program, a player that ended while playing these pictures, the
    // bounds of the player's starts reached, or arguments that do not fit the pictures):
    // the caller then shows them itself, with showPicture().
    bool playPictures(int index, std::chrono::microseconds untilChange,
                      const QList<std::chrono::microseconds>& durations);
    bool playing() const { return m_playing; }
    // Stops a play, once the player let go of the pictures (or was killed for not doing so);
    // whether there was one.
    bool stopPlaying();
    // The frame player program; by default the one beside the application's executable.
    // Empty: none.
    void setFramePlayerProgram(const QString& program) { m_playerProgram = program; }
    // The running player's process, 0 when none.
    qint64 framePlayerProcessId() const;

signals:
    // A play ended without being stopped (the player ended), or was stopped because the
    // clipping changed: the owner shows the pictures itself or plays them again.
    void playingInterrupted();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PictureSurface& surface();
    void playerEnded();

    std::unique_ptr<PictureSurface> m_surface;
    QList<QRegion> m_regions;
    // For each prepared picture, the first one with the same shape.
    QList<int> m_shapeOf;
    // The prepared shape (an entry of m_shapeOf) the window is clipped to now; -1: another.
    int m_shapeShown = -1;
    QRegion m_onceRegion;
    int m_shown = -1;
    bool m_clipped = false;
    std::unique_ptr<FramePlayer> m_player;
    std::optional<QString> m_playerProgram;
    int m_playerStarts = 0;
    bool m_playing = false;
    // The player ended while playing the pictures held now: they are not played again.
    bool m_playerLost = false;
};

} // namespace nimbrel
