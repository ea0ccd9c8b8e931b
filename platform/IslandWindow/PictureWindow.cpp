#include "platform/IslandWindow/PictureWindow.h"

#include "platform/IslandWindow/IslandWindowX11.h"
#include "platform/IslandWindow/PictureSurface.h"

#include <QBackingStore>
#include <QExposeEvent>
#include <QPainter>
#include <QPlatformSurfaceEvent>

#include <utility>
#include <vector>

namespace nimbrel {

namespace {

// Painted by this process through Qt's backing store, wherever the pictures cannot live on
// an X server.
class BackingStoreSurface final : public PictureSurface {
public:
    explicit BackingStoreSurface(QWindow& window) : m_window(window), m_store(&window) {}

    bool serverSide() const override { return false; }
    void setPictures(const QList<QImage>& pictures) override { m_pictures = pictures; }
    void show(int index, const std::optional<QRegion>& shape) override {
        showOnce(m_pictures.at(index), shape);
    }
    void showOnce(const QImage& picture, const std::optional<QRegion>& shape) override {
        m_current = picture;
        if (shape)
            islandwindow::setBoundingRegion(&m_window, shape);
        paint();
    }
    void unshape() override { islandwindow::setBoundingRegion(&m_window, std::nullopt); }
    void exposed() override { paint(); }

private:
    void paint() {
        if (!m_window.isExposed())
            return;
        const QRect all(QPoint(), m_window.size());
        m_store.resize(all.size());
        m_store.beginPaint(all);
        QPainter painter(m_store.paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(all, Qt::transparent);
        QImage picture = m_current;
        picture.setDevicePixelRatio(m_window.devicePixelRatio());
        if (!picture.isNull())
            painter.drawImage(QPointF(0, 0), picture);
        painter.end();
        m_store.endPaint();
        m_store.flush(all);
    }

    QWindow& m_window;
    QBackingStore m_store;
    QList<QImage> m_pictures;
    QImage m_current;
};

} // namespace

PictureWindow::PictureWindow(QWindow* parent) : QWindow(parent) {
    setSurfaceType(QSurface::RasterSurface);
}

PictureWindow::~PictureWindow() = default;

bool PictureWindow::serverSide() const {
    return m_surface && m_surface->serverSide();
}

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
    out.setDevicePixelRatio(1);
    if (out.size() == size || out.isNull())
        return out;
    QImage sized(size, QImage::Format_ARGB32_Premultiplied);
    sized.fill(Qt::transparent);
    QPainter painter(&sized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, out);
    return sized;
}
} // namespace

void PictureWindow::setPictures(const QList<QImage>& pictures) {
    const QSize device = (QSizeF(size()) * devicePixelRatio()).toSize();
    QList<QImage> prepared;
    prepared.reserve(pictures.size());
    m_regions.clear();
    for (const QImage& picture : pictures) {
        prepared.append(fitted(picture, device));
        m_regions.append(opaqueRegion(prepared.last()));
    }
    surface().setPictures(prepared);
    m_shown = -1;
}

void PictureWindow::showPicture(int index) {
    if (index < 0 || index >= m_regions.size())
        return;
    m_shown = index;
    surface().show(index, shapeFor(m_regions.at(index)));
}

void PictureWindow::showImage(const QImage& picture) {
    const QImage prepared = fitted(picture, (QSizeF(size()) * devicePixelRatio()).toSize());
    m_onceRegion = opaqueRegion(prepared);
    m_shown = -1;
    surface().showOnce(prepared, shapeFor(m_onceRegion));
}

std::optional<QRegion> PictureWindow::shapeFor(const QRegion& opaque) const {
    return m_clipped ? std::optional<QRegion>(opaque) : std::nullopt;
}

void PictureWindow::setClipped(bool clipped) {
    if (m_clipped == clipped)
        return;
    m_clipped = clipped;
    if (!m_surface)
        return;
    if (!clipped)
        m_surface->unshape();
    else if (m_shown >= 0)
        showPicture(m_shown);
    else
        islandwindow::setBoundingRegion(this, m_onceRegion);
}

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
        if (!spans.empty() && spans == previous && !rects.empty() &&
            rects.back().bottom() == y - 1) {
            for (size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setHeight(rects[i].height() + 1);
        } else {
            bandStart = rects.size();
            for (const auto& [x, width] : spans)
                rects.emplace_back(x, y, width, 1);
        }
        std::swap(previous, spans);
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

bool PictureWindow::event(QEvent* event) {
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        // The pictures belong to the platform window; a new one starts without any.
        m_surface.reset();
        m_regions.clear();
        m_shown = -1;
    }
    return QWindow::event(event);
}

void PictureWindow::resizeEvent(QResizeEvent* event) {
    QWindow::resizeEvent(event);
    if (m_surface)
        m_surface->resized((QSizeF(size()) * devicePixelRatio()).toSize());
}

void PictureWindow::exposeEvent(QExposeEvent* event) {
    QWindow::exposeEvent(event);
    if (isExposed() && m_surface)
        m_surface->exposed();
}

} // namespace nimbrel
