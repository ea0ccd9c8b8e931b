/*
 * Shows ready-made pictures in a window and can hand them to a separate player process that runs
 * them as an animation. setPictures() fits the pictures to the window's device size, works out the
 * opaque region of each and passes both to a surface, which lives on the X server where possible
 * and paints through Qt's backing store otherwise. showPicture() and playPictures() then refer to
 * that set by index. Showing, replacing or clearing pictures first ends a running play, so that
 * the player lets go of them. m_shown and m_shapeShown hold what this class put on screen, or -1
 * when that is not known.
 */
#include "platform/IslandWindow/PictureWindow.h"

#include "platform/IslandWindow/FramePlayer.h"
#include "platform/IslandWindow/IslandWindowLog.h"
#include "platform/IslandWindow/IslandWindowX11.h"
#include "platform/IslandWindow/PictureSurface.h"

#include <QBackingStore>
#include <QExposeEvent>
#include <QPainter>
#include <QPlatformSurfaceEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace nimbrel {

// If the limits differed, setPictures() could accept a set that playPictures() then refuses for
// its length.
static_assert(FP_MAX_FRAMES == PictureWindow::kMaxPictures,
              "the frame player takes as many frames as the window holds");

namespace {

// Painted by this process through Qt's backing store, wherever the pictures cannot live on
// an X server.
class BackingStoreSurface final : public PictureSurface {
public:
    explicit BackingStoreSurface(QWindow& window) : m_window(window), m_store(&window) {}

    bool serverSide() const override { return false; }
    void setPictures(const QList<QImage>& pictures, const QList<QRegion>& shapes) override {
        m_pictures = pictures;
        m_shapes = shapes;
    }
    // The index must be valid for the list from setPictures(); PictureWindow::showPicture() checks
    // it beforehand.
    void show(int index, bool shaped) override {
        showOnce(m_pictures.at(index),
                 shaped ? std::optional<QRegion>(m_shapes.value(index)) : std::nullopt);
    }
    void clear() override {
        m_pictures.clear();
        m_shapes.clear();
        m_current = QImage();
        // With m_current null, this paints the window fully transparent.
        paint();
    }
    void showOnce(const QImage& picture, const std::optional<QRegion>& shape) override {
        m_current = picture;
        // No shape means "leave it as it is" here, whereas passing no value on to
        // setBoundingRegion() would remove the shape.
        if (shape)
            islandwindow::setBoundingRegion(&m_window, shape);
        paint();
    }
    void unshape() override { islandwindow::setBoundingRegion(&m_window, std::nullopt); }
    void exposed() override { paint(); }

private:
    // Does nothing while the window is not exposed. m_current keeps the picture, and exposed()
    // paints it once the window can be seen.
    void paint() {
        if (!m_window.isExposed())
            return;
        const QRect all(QPoint(), m_window.size());
        m_store.resize(all.size());
        m_store.beginPaint(all);
        QPainter painter(m_store.paintDevice());
        // Source mode replaces pixels along with their alpha. Blending would let the previous
        // picture show through translucent parts of the new one.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(all, Qt::transparent);
        QImage picture = m_current;
        // The picture is in device pixels and the painter works in logical ones: at ratio 1.5 a
        // picture 300 pixels wide covers 200 units.
        picture.setDevicePixelRatio(m_window.devicePixelRatio());
        if (!picture.isNull())
            painter.drawImage(QPointF(0, 0), picture);
        // The painter has to finish before endPaint() and flush() hand the buffer over.
        painter.end();
        m_store.endPaint();
        m_store.flush(all);
    }

    QWindow& m_window;
    QBackingStore m_store;
    QList<QImage> m_pictures;
    QList<QRegion> m_shapes;
    QImage m_current;
};

} // namespace

PictureWindow::PictureWindow(QWindow* parent) : QWindow(parent) {
    setSurfaceType(QSurface::RasterSurface);
}

PictureWindow::~PictureWindow() {
    // The player lets go of the pictures before the surface frees them.
    stopPlaying();
}

// Also false until the surface is first needed, since surface() creates it on demand.
bool PictureWindow::serverSide() const {
    return m_surface && m_surface->serverSide();
}

// Creates the native window if necessary, because the X11 surface needs one, and falls back to the
// backing store when that surface is not available. The choice stays until the platform window is
// destroyed.
PictureSurface& PictureWindow::surface() {
    if (!m_surface) {
        if (!handle())
            create();
        m_surface = createX11PictureSurface(*this);
        if (!m_surface)
            m_surface = std::make_unique<BackingStoreSurface>(*this);
    }
    return *m_surface;
}

namespace {
// Premultiplied ARGB of exactly `size` device pixels, the picture at the top left.
QImage fitted(const QImage& picture, QSize size) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // At ratio 1 the drawing below works in plain pixels, whatever ratio the picture came with.
    out.setDevicePixelRatio(1);
    if (out.size() == size || out.isNull())
        return out;
    // Nothing is scaled: a 120 × 40 picture for a 100 × 50 window loses its right 20 columns and
    // gains 10 transparent rows at the bottom.
    QImage sized(size, QImage::Format_ARGB32_Premultiplied);
    sized.fill(Qt::transparent);
    QPainter painter(&sized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, out);
    return sized;
}
} // namespace

bool PictureWindow::setPictures(const QList<QImage>& pictures) {
    stopPlaying();
    // A new set of pictures may try the player again after an earlier one was lost.
    m_playerLost = false;
    const QSize device = (QSizeF(size()) * devicePixelRatio()).toSize();
    // Four bytes per pixel: ten pictures of 400 × 100 take 1,600,000 bytes. Starting from qint64
    // keeps the product from overflowing an int.
    const qint64 bytes = qint64(device.width()) * device.height() * 4 * pictures.size();
    m_regions.clear();
    m_shapeOf.clear();
    m_shapeShown = -1;
    m_shown = -1;
    // A refused set does not leave the old one in place: the regions are already cleared and the
    // surface is emptied, so showPicture() ignores every index until a set is accepted.
    if (pictures.size() > kMaxPictures || bytes > kMaxPictureBytes) {
        qCWarning(lcIslandWindow,
                  "⚠️ Picture window: %lld pictures of %d × %d pixels are more than it holds",
                  qlonglong(pictures.size()), device.width(), device.height());
        surface().clear();
        return false;
    }
    QList<QImage> prepared;
    prepared.reserve(pictures.size());
    for (const QImage& picture : pictures) {
        prepared.append(fitted(picture, device));
        m_regions.append(opaqueRegion(prepared.last()));
        // Finds the first picture with the same region, at the latest the one just appended.
        // Regions A, B, A give m_shapeOf 0, 1, 0, so equal shapes can be recognized by comparing
        // numbers.
        const auto same = std::find(m_regions.cbegin(), m_regions.cend(), m_regions.last());
        m_shapeOf.append(int(same - m_regions.cbegin()));
    }
    surface().setPictures(prepared, m_regions);
    return true;
}

void PictureWindow::clearPictures() {
    stopPlaying();
    m_playerLost = false;
    m_regions.clear();
    m_shapeOf.clear();
    m_shapeShown = -1;
    m_onceRegion = QRegion();
    m_shown = -1;
    // Uses the member rather than surface(), which would create a native window only to empty it.
    if (m_surface)
        m_surface->clear();
}

// An index out of range is ignored before anything is stopped, so a running play goes on.
void PictureWindow::showPicture(int index) {
    if (index < 0 || index >= m_regions.size())
        return;
    stopPlaying();
    m_shown = index;
    // The shape goes along only when it is not the one the window has already.
    const bool shaped = m_clipped && m_shapeOf.at(index) != m_shapeShown;
    // With m_shapeOf 0, 1, 0, going from picture 0 to picture 2 sends no shape, while going to
    // picture 1 does.
    if (m_clipped)
        m_shapeShown = m_shapeOf.at(index);
    surface().show(index, shaped);
}

// Shows a picture outside the prepared set, which stays held. Its region is remembered even when
// unclipped, so that setClipped(true) can apply it later, and the -1 values make the next
// showPicture() send its own shape.
void PictureWindow::showImage(const QImage& picture) {
    stopPlaying();
    const QImage prepared = fitted(picture, (QSizeF(size()) * devicePixelRatio()).toSize());
    m_onceRegion = opaqueRegion(prepared);
    m_shown = -1;
    m_shapeShown = -1;
    surface().showOnce(prepared, m_clipped ? std::optional<QRegion>(m_onceRegion) : std::nullopt);
}

// Changes the shape at once for a still picture. A running play is stopped instead, and the owner
// is told to start it again.
void PictureWindow::setClipped(bool clipped) {
    if (m_clipped == clipped)
        return;
    // The player shapes the window, or not, as it was told when the play began.
    const bool played = stopPlaying();
    m_clipped = clipped;
    m_shapeShown = -1;
    if (m_surface) {
        // When clipping is switched on, a prepared picture is shown again with its shape and a
        // single image gets its remembered region. After a play neither applies, since
        // stopPlaying() has reset m_shown.
        if (!clipped)
            m_surface->unshape();
        else if (m_shown >= 0)
            showPicture(m_shown);
        else if (!played)
            islandwindow::setBoundingRegion(this, m_onceRegion);
    }
    // The owner plays the pictures again, now clipped or not (which shapes them at once).
    if (played)
        emit playingInterrupted();
}

// Returns false whenever the player cannot take over, and the caller then has to show the frames
// itself. An earlier play has ended by then in either case.
bool PictureWindow::playPictures(int index, std::chrono::microseconds untilChange,
                                 const QList<std::chrono::microseconds>& durations) {
    stopPlaying();
    const int count = int(m_regions.size());
    // A lost player rules out playing until setPictures() or clearPictures() resets the flag. The
    // surface is not created here, so pictures must have been set before.
    if (m_playerLost || !m_surface || !m_surface->serverSide() || count < 2 ||
        count > FP_MAX_FRAMES || durations.size() != count || index < 0 || index >= count)
        return false;
    if (!m_player) {
        const QString program = m_playerProgram.value_or(FramePlayer::besideApplication());
        if (program.isEmpty() || m_playerStarts >= kMaxPlayerStarts)
            return false;
        // Counted before the start is tried, so a program that fails to start uses up an attempt
        // too.
        ++m_playerStarts;
        auto player = std::make_unique<FramePlayer>(program);
        if (!player->start())
            return false;
        connect(player.get(), &FramePlayer::ended, this, &PictureWindow::playerEnded);
        m_player = std::move(player);
    }
    const std::optional<PictureSurface::ServerIds> ids = m_surface->serverIds();
    // The loop below uses one index for the ids, the durations and m_shapeOf, so all the lists
    // must have the same length.
    if (!ids || int(ids->pictures.size()) != count || int(ids->shapes.size()) != count)
        return false;
    fp_message play{};
    play.type = FP_PLAY;
    play.clipped = m_clipped;
    play.window = ids->window;
    play.child = ids->child;
    play.index = uint32_t(index);
    // Clamped while still 64 bits wide: a change that is already overdue becomes 0 instead of
    // wrapping to a very long wait. The frames' own durations have a lower limit above this one's,
    // FP_MIN_DURATION_US.
    play.until_change_us = uint32_t(std::clamp<qint64>(untilChange.count(), 0, FP_MAX_DURATION_US));
    play.count = uint32_t(count);
    for (int i = 0; i < count; ++i) {
        // Clipped, the player sets shapes only from their one-bit pictures.
        if (m_clipped && ids->shapes.at(size_t(i)) == 0)
            return false;
        // Pictures of the same shape name the same one-bit picture: the player sends a shape
        // only when it changes.
        play.frames[i] = {ids->pictures.at(size_t(i)), ids->shapes.at(size_t(m_shapeOf.at(i))),
                          uint32_t(std::clamp<qint64>(durations.at(i).count(), FP_MIN_DURATION_US,
                                                      FP_MAX_DURATION_US))};
    }
    // A player that cannot take the message is dropped, and a later call may start another while
    // attempts remain.
    if (!m_player->play(play)) {
        m_player.reset();
        return false;
    }
    // What is on show is the player's to say from now on.
    m_playing = true;
    m_shown = -1;
    m_shapeShown = -1;
    return true;
}

// Tells whether a play was running, which setClipped() needs to know. A player that stops in time
// is kept for the next play.
bool PictureWindow::stopPlaying() {
    if (!m_playing)
        return false;
    // Cleared before stop() is called, so that an ended signal arriving meanwhile finds no play
    // and reports no interruption.
    m_playing = false;
    m_shown = -1;
    m_shapeShown = -1;
    // A player that did not let go in time was killed: the pictures may go either way.
    if (m_player && !m_player->stop())
        m_player.reset();
    return true;
}

qint64 PictureWindow::framePlayerProcessId() const {
    return m_player ? m_player->processId() : 0;
}

void PictureWindow::playerEnded() {
    // Not deleted here: the player is inside its own signal.
    if (m_player)
        m_player.release()->deleteLater();
    // A player that ends while idle interrupts nothing, and the next play may start a new one.
    if (!m_playing)
        return;
    m_playing = false;
    m_shown = -1;
    m_shapeShown = -1;
    // Set before the signal, so an owner that answers it with playPictures() gets false and goes
    // on to show the frames itself.
    m_playerLost = true;
    qCWarning(lcIslandWindow, "⚠️ Picture window: the frame player ended; frames shown here");
    emit playingInterrupted();
}

// Collects the pixels whose alpha reaches kOpaqueAlpha, row by row. Where rows 0 to 2 hold a span
// at x 2 of width 5 and row 3 one at x 1 of width 7, the result is two rectangles, 5 × 3 and 7 ×
// 1.
QRegion PictureWindow::opaqueRegion(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rows of spans, a row that repeats the one above widening its band: the banded y-x
    // order QRegion::setRects takes as it is.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> previous, spans;
    size_t bandStart = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        spans.clear();
        for (int x = 0; x < image.width();) {
            if (qAlpha(row[x]) < kOpaqueAlpha) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(row[x]) >= kOpaqueAlpha)
                ++x;
            spans.emplace_back(start, x - start);
        }
        // A blank row leaves `previous` empty, so equal spans on both sides of it form two bands
        // and the gap stays open.
        if (!spans.empty() && spans == previous && !rects.empty() &&
            rects.back().bottom() == y - 1) {
            // All rectangles of the band grow together, since setRects() requires rectangles with
            // the same top to have the same height.
            for (size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setHeight(rects[i].height() + 1);
        } else {
            bandStart = rects.size();
            for (const auto& [x, width] : spans)
                rects.emplace_back(x, y, width, 1);
        }
        // This row becomes the one to compare with, and the old storage is reused after the next
        // clear().
        std::swap(previous, spans);
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

// Cleans up before the native window goes, while its pictures can still be released. The owner has
// to call setPictures() again afterwards; until then showPicture() ignores every index.
bool PictureWindow::event(QEvent* event) {
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        // The pictures belong to the platform window; a new one starts without any.
        stopPlaying();
        m_surface.reset();
        m_regions.clear();
        m_shapeOf.clear();
        m_shapeShown = -1;
        m_shown = -1;
    }
    return QWindow::event(event);
}

// Only the surface learns the new size. The prepared pictures keep the size they were fitted to
// until setPictures() is called again.
void PictureWindow::resizeEvent(QResizeEvent* event) {
    QWindow::resizeEvent(event);
    if (m_surface)
        m_surface->resized((QSizeF(size()) * devicePixelRatio()).toSize());
}

void PictureWindow::exposeEvent(QExposeEvent* event) {
    QWindow::exposeEvent(event);
    // An expose event also arrives when the window stops being visible, and then there is nothing
    // to paint.
    if (isExposed() && m_surface)
        m_surface->exposed();
}

} // namespace nimbrel
