#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>
#include <vector>

namespace nimbrel {

// Which layers of a sky to draw: those that hold still from frame to frame (they change only
// when the soft layers step on, so a live view keeps them in a picture of its own), those
// that move every frame, or all of them. Still layers always lie under moving ones.
enum class SkyPart { all, still, moving };

// Images the sky layers reuse from frame to frame, so a running sky allocates no pixels
// after its first frame. One per view; not shared between threads.
class SkyScratch {
public:
    static constexpr int kSlots = 4;
    // A transparent image of `size` in `slot`, reused when the size is unchanged.
    QImage& clearImage(int slot, QSize size);

    // Soft layers (clouds, wisps, fog) drift a few points a second under a wide blur, so a
    // live sky draws and blurs them again only when their time has moved on by `seconds`
    // and lays the kept layer in between; 0 (the default) draws them every frame, as a
    // render at a fixed time needs.
    void setSoftStep(double seconds);
    // The time the soft layers show at `t`.
    double softTime(double t) const;
    // The finished layer in `slot` when it was kept for `key` at `size`, or null.
    const QImage* kept(int slot, QSize size, double key) const;
    void keep(int slot, double key);
    // Forgets every kept layer (what the sky shows has changed).
    void forgetKept();
    double softStep() const { return m_softStep; }

    // A picture of one drifting shape (a cloud of a deck), drawn once and laid at its place at
    // every step while it holds; `area` is where it lies, in points, with the shape at 0.
    struct Sprite {
        QImage image;
        QRectF area;
        double time = 0;
        bool drawn = false;
    };
    // The pictures for `shape` (everything they depend on but the time), `count` of them; a
    // different shape drops the ones kept. Empty again after releaseSprites().
    std::vector<Sprite>& sprites(const QByteArray& shape, std::size_t count);
    // Lets the pictures go (the sky stopped).
    void releaseSprites();

private:
    std::array<QImage, kSlots> m_images;
    std::array<std::optional<double>, kSlots> m_keys;
    double m_softStep = 0;
    QByteArray m_spriteShape;
    std::vector<Sprite> m_sprites;
};

// A transparency layer of the sky: drawn on its own, blurred as a whole, then laid onto
// the canvas with a blend mode. Soft layers (clouds, wisps, fog) are drawn at a reduced
// resolution, which their blur hides, to keep a frame cheap.
class SkyLayer {
public:
    // Largest side of a layer image in pixels: a layer is never larger than its view, and
    // views are never this large, but a size from outside must not become a huge buffer.
    static constexpr int kMaxSide = 4096;

    // A layer over `area` (the canvas's logical size) with `pixelsPerPoint` pixels per
    // point at most (the canvas's own resolution when that is lower).
    // With a `key` (the soft time it shows), a layer the scratch kept for that key is laid
    // again instead: reused() is true, nothing need be drawn, and composite() does not blur.
    SkyLayer(QPainter& canvas, QSizeF area, double pixelsPerPoint, SkyScratch* scratch, int slot,
             std::optional<double> key = std::nullopt);
    ~SkyLayer();
    SkyLayer(const SkyLayer&) = delete;
    SkyLayer& operator=(const SkyLayer&) = delete;

    bool reused() const { return m_reused; }
    // The layer's pixels per point, across and down.
    QPointF pixelsPerPoint() const { return m_pixelsPerPoint; }
    // Draws in the canvas's logical coordinates.
    QPainter& painter() { return m_painter; }
    // Blurs by `blurRadius` points (0: none) and lays the layer on the canvas.
    void composite(double blurRadius,
                   QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver);

private:
    QPainter& m_canvas;
    QSizeF m_area;
    std::optional<QImage> m_owned;
    QImage* m_image = nullptr;
    double m_scale = 1;
    QPointF m_pixelsPerPoint{1, 1};
    QPainter m_painter;
    bool m_done = false;
    bool m_reused = false;
    SkyScratch* m_scratch = nullptr;
    int m_slot = 0;
    std::optional<double> m_key;
};

} // namespace nimbrel
