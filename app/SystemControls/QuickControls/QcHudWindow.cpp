/*
 * Shows the HUD in a window that never takes focus or input, at the left edge of the pointer's
 * screen. The first show builds the engine, the QML view and the window; later ones only move,
 * clip and raise it, and orderOut just hides it. If the view fails to load, no window is kept and
 * the next show tries again. The window's outline depends on whether a compositing manager runs,
 * so applyClip is called after building, at each show and when compositing changes.
 */
#include "app/SystemControls/QuickControls/QcHudWindow.h"

#include "app/Settings/Settings.h"
#include "app/SystemControls/SystemControlsLog.h"
#include "platform/Icons/QmlModules.h"
#include "platform/IslandWindow/CompositorMonitor.h"
#include "platform/IslandWindow/IslandWindowX11.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

namespace nimbrel {

namespace {

const QUrl kHudView(QStringLiteral("qrc:/qt/qml/Nimbrel/QuickControls/QcHudView.qml"));

} // namespace

QcHudWindow::QcHudWindow(SystemControlsCenter& center, Settings& settings)
    : m_center(center), m_settings(settings) {}

// Members go in reverse order of declaration: the monitor, then the window with its view, then the
// engine the view was created by.
QcHudWindow::~QcHudWindow() = default;

std::optional<QPoint> QcHudWindow::placement(const QList<QRect>& screens,
                                             std::optional<QRect> primary, QPoint pointer) {
    std::optional<QRect> target;
    for (const QRect& r : screens)
        if (r.contains(pointer)) {
            target = r;
            break;
        }
    // The pointer can lie in a gap between screens of different sizes.
    if (!target)
        target = primary;
    if (!target)
        return std::nullopt;
    // On a 1920 × 1080 screen at (0, 0) this gives y = 540 - 100 = 440.
    return QPoint(target->left(), target->top() + target->height() / 2 - kSize.height() / 2);
}

void QcHudWindow::build() {
    m_engine = std::make_unique<QQmlEngine>();
    registerQmlModules(*m_engine);
    QQmlComponent component(m_engine.get(), kHudView);
    auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("center"), QVariant::fromValue<QObject*>(&m_center)},
         {QStringLiteral("settings"), QVariant::fromValue<QObject*>(&m_settings)}}));
    if (!item) {
        qCWarning(lcSystemControls, "⚠️ QC: the HUD view did not load: %s",
                  qPrintable(component.errorString()));
        return;
    }
    m_window = std::make_unique<QQuickWindow>();
    islandwindow::prepare(m_window.get());
    m_window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    m_window->setFlag(Qt::WindowTransparentForInput, true);
    m_window->resize(kSize);
    // The QObject parent makes the window own the view; the item parent on the next line is what
    // puts it in the scene.
    item->setParent(m_window.get());
    item->setParentItem(m_window->contentItem());
    item->setSize(QSizeF(kSize));
    // Creates the platform window without showing it, so the hints and the empty input region are
    // in place before it first appears.
    m_window->create();
    islandwindow::applyHints(m_window.get());
    islandwindow::setInputRegion(m_window.get(), QRegion());
    m_compositor = createX11CompositorMonitor();
    if (m_compositor)
        QObject::connect(m_compositor.get(), &CompositorMonitor::compositingChanged, m_window.get(),
                         [this] { applyClip(); });
    applyClip();
}

void QcHudWindow::applyClip() {
    // Without a compositing manager transparent pixels show black: the window is then cut
    // to the level body's outline (its shadow and slide are lost, the level stays).
    if (!m_window || (m_compositor && m_compositor->compositing()) || !m_compositor) {
        if (m_window)
            islandwindow::setBoundingRegion(m_window.get(), std::nullopt);
        return;
    }
    const bool slim = m_settings.qcHudStyle() == u"slim";
    const qreal dpr = m_window->devicePixelRatio();
    // These sizes repeat those in HudPainter.cpp and must change with them. The wide body starts
    // at x = (76 - 38) / 2 = 19, the slim one at 30.
    const int w = slim ? 16 : 38;
    const QRect body((kSize.width() - w) / 2, 22, w, 156);
    // The region is in device pixels, the sizes above are not.
    const QRect px(qRound(body.x() * dpr), qRound(body.y() * dpr), qRound(body.width() * dpr),
                   qRound(body.height() * dpr));
    const int cap = px.width();
    // A capsule from a rectangle and two circles as wide as the body: at ratio 1 the wide body
    // spans y 22 to 177, its rectangle 41 to 158. The + 1 below is needed because QRect::bottom()
    // is the last row inside.
    QRegion region(px.adjusted(0, cap / 2, 0, -cap / 2));
    region += QRegion(QRect(px.left(), px.top(), cap, cap), QRegion::Ellipse);
    region += QRegion(QRect(px.left(), px.bottom() - cap + 1, cap, cap), QRegion::Ellipse);
    islandwindow::setBoundingRegion(m_window.get(), region);
}

void QcHudWindow::show() {
    if (!m_window)
        build();
    if (!m_window)
        return;
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens.append(s->geometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (const auto at = placement(
            screens, primary ? std::optional(primary->geometry()) : std::nullopt, QCursor::pos()))
        m_window->setPosition(*at);
    // The style or the screen's pixel ratio may have changed since the last showing.
    applyClip();
    m_window->show();
    m_window->raise();
}

void QcHudWindow::orderOut() {
    if (m_window)
        m_window->hide();
}

} // namespace nimbrel
