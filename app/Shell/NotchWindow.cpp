#include "app/Shell/NotchWindow.h"

#include "app/Island/State/ScreenNotch.h"
#include "app/Shell/OutlineClip.h"
#include "app/Shell/ShellLog.h"
#include "app/Shell/WindowFit.h"
#include "platform/IslandWindow/IslandWindowX11.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QScreen>

#include <algorithm>

namespace nimbrel {

NotchWindow::NotchWindow(ScreenNotch& notch, QQmlEngine& engine, ScreenSpace space,
                         const QUrl& view, const QVariantMap& extraProperties)
    : m_space(space), m_window(std::make_unique<QQuickWindow>()) {
    m_window->setTitle(QStringLiteral("Nimbrel"));
    m_window->setColor(Qt::transparent);
    // Shown without taking the focus from the application the user is in.
    m_window->setProperty("_q_showWithoutActivating", true);
    islandwindow::prepare(m_window.get());
    if (QScreen* screen = notch.screen().screen)
        m_window->setScreen(screen);

    QQmlComponent component(&engine, view);
    QVariantMap properties = extraProperties;
    properties.insert(QStringLiteral("island"), QVariant::fromValue(&notch));
    // A view that failed to compile is never instantiated (Qt 6.4 crashes creating from a
    // component in error): the window stays empty and the log says why.
    std::unique_ptr<QObject> object(
        component.isError() ? nullptr : component.createWithInitialProperties(properties));
    if (!object)
        qCWarning(lcShell, "⚠️ Island: the view did not load: %s",
                  qUtf8Printable(component.errorString()));
    m_root.reset(qobject_cast<QQuickItem*>(object.get()));
    if (m_root) {
        object.release();
        m_root->setParentItem(m_window->contentItem());
        m_root->setSize(m_window->contentItem()->size());
        QObject::connect(m_window->contentItem(), &QQuickItem::widthChanged, m_root.get(),
                         [this] { m_root->setWidth(m_window->contentItem()->width()); });
        QObject::connect(m_window->contentItem(), &QQuickItem::heightChanged, m_root.get(),
                         [this] { m_root->setHeight(m_window->contentItem()->height()); });
    }
    m_window->create();
    islandwindow::applyHints(m_window.get());
    m_clip = std::make_unique<OutlineClip>(*m_window, m_root.get());
    m_fit = std::make_unique<WindowFit>(*m_window, m_root.get(), [this](int) { applyGeometry(); });
    // A new island window lets every click through until the pointer reaches the island.
    applyInputRegion();
}

NotchWindow::~NotchWindow() {
    m_fit.reset();
    m_clip.reset();
    m_root.reset();
    m_window.reset();
}

void NotchWindow::setFrame(const QRectF& frame) {
    m_frame = frame;
    const int full = m_space.toDownward(frame).toAlignedRect().height();
    if (full != m_fit->fullHeight())
        m_fit->setFullHeight(full); // resizes through applyGeometry when the height changes
    applyGeometry();
}

void NotchWindow::applyGeometry() {
    // The window hangs from the frame's top edge: a new height keeps the island in place.
    QRect geometry = m_space.toDownward(m_frame).toAlignedRect();
    if (m_fit->height() > 0)
        geometry.setHeight(std::min(geometry.height(), m_fit->height()));
    if (m_window->geometry() != geometry)
        m_window->setGeometry(geometry);
    applyInputRegion();
}

void NotchWindow::setMouseZone(std::optional<QRectF> zone) {
    m_zone = zone;
    applyInputRegion();
}

void NotchWindow::applyInputRegion() {
    // Closed (as every window is when the application quits) the window has no native
    // window to shape; showing it again through orderFront() sets the region anew.
    if (!m_window->handle())
        return;
    QRegion region;
    if (m_zone) {
        const QRectF zone = m_space.toDownward(*m_zone);
        const QRectF window = m_space.toDownward(m_frame);
        const QRectF local =
            zone.translated(-window.topLeft()).intersected(QRectF(QPointF(0, 0), window.size()));
        region = QRegion(local.toAlignedRect());
    }
    islandwindow::setInputRegion(m_window.get(), region);
}

void NotchWindow::orderFront() {
    if (!m_window->isVisible()) {
        m_window->show();
        // Mapping may reset window-manager state; the hints go on again.
        islandwindow::applyHints(m_window.get());
        applyInputRegion();
    }
    m_window->raise();
}

void NotchWindow::orderOut() {
    m_window->hide();
}

bool NotchWindow::isShown() const {
    return m_window->isVisible();
}

void NotchWindow::setClipsToIsland(bool clip) {
    m_clip->setEnabled(clip);
}

bool NotchWindow::clipsToIsland() const {
    return m_clip->enabled();
}

} // namespace nimbrel
