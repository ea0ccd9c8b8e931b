#include "app/Shell/OutlineClip.h"

#include "app/Island/NotchRegion.h"
#include "platform/IslandWindow/IslandWindowX11.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace nimbrel {

namespace {
const char* const kTopRadius = "radius";
const char* const kBottomRadius = "bottomRadius";
} // namespace

OutlineClip::OutlineClip(QQuickWindow& window, QQuickItem* root)
    : m_window(window), m_root(root),
      m_island(root ? root->findChild<QQuickItem*>(QStringLiteral("island")) : nullptr) {
    // The frame's animation step has run and its scene is about to be drawn: the one moment
    // per frame at which the region is brought up to date.
    connect(&m_window, &QQuickWindow::afterAnimating, this, &OutlineClip::flush);
    // The frame drawn for the new outline is on screen: the region may now take it whole.
    connect(&m_window, &QQuickWindow::frameSwapped, this, &OutlineClip::settle,
            Qt::QueuedConnection);
    connect(&m_window, &QWindow::widthChanged, this, &OutlineClip::markDirty);
    connect(&m_window, &QWindow::heightChanged, this, &OutlineClip::markDirty);
    if (m_island) {
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            connect(m_island.data(), signal, this, &OutlineClip::markDirty);
    }
    if (m_root) {
        QQmlProperty(m_root, QString::fromLatin1(kTopRadius))
            .connectNotifySignal(this, SLOT(markDirty()));
        QQmlProperty(m_root, QString::fromLatin1(kBottomRadius))
            .connectNotifySignal(this, SLOT(markDirty()));
    }
}

OutlineClip::~OutlineClip() = default;

std::optional<DrawnOutline> OutlineClip::drawnOutline() const {
    if (!m_island)
        return std::nullopt;
    DrawnOutline outline;
    outline.rect = m_island->mapRectToScene(QRectF(0, 0, m_island->width(), m_island->height()));
    outline.shape.topRadius = m_root->property(kTopRadius).toDouble();
    outline.shape.bottomRadius = m_root->property(kBottomRadius).toDouble();
    outline.scale = m_window.devicePixelRatio();
    return outline;
}

void OutlineClip::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    m_hasSent = false;
    m_settle = false;
    if (!enabled) {
        m_dirty = false;
        m_region = QRegion();
        islandwindow::setBoundingRegion(&m_window, std::nullopt);
        return;
    }
    m_dirty = true;
    flush();
}

void OutlineClip::markDirty() {
    if (!m_enabled)
        return;
    m_dirty = true;
    if (m_window.isExposed())
        m_window.update(); // a frame is coming; the region goes with it
    else
        flush();
}

void OutlineClip::flush() {
    if (!m_enabled || !m_dirty)
        return;
    m_dirty = false;
    const std::optional<DrawnOutline> outline = drawnOutline();
    if (m_hasSent && outline == m_sent)
        return;
    const bool first = !m_hasSent;
    m_hasSent = true;
    m_sent = outline;
    const QRegion previous = m_region;
    m_region =
        outline ? notchPixelRegion(outline->shape, outline->rect, outline->scale) : QRegion();
    ++m_updates;
    // The shape applies at once, the frame drawn for it only once it is on screen. Until
    // then the window shows the previous frame: only what both outlines cover is shown, so
    // neither the old frame's empty (black) corners nor parts of the old island beyond the
    // new outline appear; the new outline follows whole with the new frame.
    const QRegion between = first ? m_region : previous.intersected(m_region);
    islandwindow::setBoundingRegion(&m_window, between);
    m_settle = between != m_region && m_window.isExposed();
    if (!m_settle && between != m_region)
        islandwindow::setBoundingRegion(&m_window, m_region);
}

void OutlineClip::settle() {
    if (!m_enabled || !m_settle)
        return;
    m_settle = false;
    islandwindow::setBoundingRegion(&m_window, m_region);
}

} // namespace nimbrel
