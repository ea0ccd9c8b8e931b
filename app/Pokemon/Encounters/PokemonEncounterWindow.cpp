/*
 * Creates, places and hides three windows for a wild encounter: the Pokémon's panel, the
 * information panel and the ball menu. Each is made on first use by its ensure method and
 * afterwards only hidden, so later calls reuse it. Pointer events come in through callbacks on the
 * bridge and on the panel window, and either open or close the menu or go on to the owner's
 * onHover. Store and screen signals use the bridge as their context object, so those connections
 * end with it. The clipping flag outlives hiding and is applied again whenever a panel or menu is
 * sized.
 */
#include "app/Pokemon/Encounters/PokemonEncounterWindow.h"

#include "app/Pokemon/Encounters/PokemonEncounterDetails.h"
#include "app/Pokemon/Store/PokemonLog.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/IslandWindow/IslandWindowX11.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {
const QString kViews(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/"));

// Positioners lay out when their window draws; a hidden panel asks now, innermost first.
void polishTree(QQuickItem* item) {
    for (QQuickItem* child : item->childItems())
        polishTree(child);
    item->ensurePolished();
}

// The pointer can lie on no screen, for example in the gap beside a shorter monitor; the primary
// screen then stands in. Without any screen the result is null, so callers must check it.
QScreen* screenUnderPointer() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}
} // namespace

PokemonBallMenuWindow::PokemonBallMenuWindow() {
    setObjectName(QStringLiteral("pokemonBallMenu"));
    setTitle(QStringLiteral("Nimbrel Pokémon balls"));
    // A popup: no frame, no window manager in the way, above everything while open.
    setFlags(Qt::Popup | Qt::FramelessWindowHint);
    // The format has to be set before the native window exists. Without alpha bits the transparent
    // colour set below could not let the desktop show through.
    QSurfaceFormat format = requestedFormat();
    format.setAlphaBufferSize(8);
    setFormat(format);
    setColor(Qt::transparent);
}

void PokemonBallMenuWindow::exposeEvent(QExposeEvent* event) {
    QQuickWindow::exposeEvent(event);
    // The server grants a grab only to a window on screen.
    if (isExposed() && !m_grabbing) {
        // Expose events repeat while the menu is open, so the flag stops a second grab. If the
        // pointer grab fails the flag stays false and the next expose tries again.
        m_grabbing = setMouseGrabEnabled(true);
        setKeyboardGrabEnabled(true);
        if (!m_grabbing)
            qCInfo(lcPokemon, "Pokemon: the ball menu could not hold the pointer");
    }
}

// Clearing the flag matters as much as giving back the grabs: the window is reused, and
// exposeEvent only grabs again when the flag is false.
void PokemonBallMenuWindow::release() {
    if (m_grabbing) {
        setMouseGrabEnabled(false);
        setKeyboardGrabEnabled(false);
    }
    m_grabbing = false;
}

void PokemonBallMenuWindow::mousePressEvent(QMouseEvent* event) {
    // With the pointer held, presses elsewhere on the desktop arrive here too, in this window's
    // coordinates. In a menu 200 wide, x = -5 or x = 210 is outside, so the press closes the menu
    // and never reaches the QML items.
    if (!QRectF(0, 0, width(), height()).contains(event->position())) {
        event->accept();
        if (onDismiss)
            onDismiss();
        return;
    }
    QQuickWindow::mousePressEvent(event);
}

void PokemonBallMenuWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (onDismiss)
            onDismiss();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

PokemonEncounterWindow::PokemonEncounterWindow(QQmlEngine& engine, PokemonStore& store)
    : m_engine(engine), m_store(store) {
    // The owner's onHover is read at each call, so it may be set or replaced after construction.
    m_bridge.onHover = [this](bool inside) {
        if (onHover)
            onHover(inside);
    };
    m_bridge.onMenu = [this] {
        openMenu(QCursor::pos());
    };
    m_bridge.onDismiss = [this] {
        closeMenu();
    };
    // A menu that no longer offers anything (the ball is thrown, the Pokémon gone) closes.
    QObject::connect(&m_store, &PokemonStore::encounterChanged, &m_bridge, [this] {
        if (m_menu && m_menu->isVisible() && nimbrel::ballMenu(m_store).empty)
            closeMenu();
    });
    // Screens that come, go, move or change size (xrandr, a docked laptop): the panels
    // follow once the change has settled.
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &m_bridge, [this](QScreen* screen) {
        watchScreen(screen);
        screensChanged();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &m_bridge,
                     [this] { screensChanged(); });
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &m_bridge,
                     [this] { screensChanged(); });
}

void PokemonEncounterWindow::watchScreen(QScreen* screen) {
    // These connections end when either the screen or the bridge is destroyed, so a removed screen
    // needs no disconnecting.
    QObject::connect(screen, &QScreen::geometryChanged, &m_bridge, [this] { screensChanged(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, &m_bridge,
                     [this] { screensChanged(); });
}

void PokemonEncounterWindow::screensChanged() {
    // One change of arrangement announces itself several times: act once, after the last.
    if (m_screensPending)
        return;
    m_screensPending = true;
    QMetaObject::invokeMethod(
        &m_bridge,
        [this] {
            // Cleared before the callbacks run, so a change that arrives during them queues
            // another pass instead of being dropped.
            m_screensPending = false;
            // The menu's position was clamped to the old screen geometry, so it closes rather than
            // being moved.
            closeMenu();
            if (onScreensChanged)
                onScreensChanged();
        },
        Qt::QueuedConnection);
}

PokemonEncounterWindow::~PokemonEncounterWindow() {
    closeMenu();
}

// Returns an item without a parent, or null after logging. The caller takes ownership by giving it
// a QObject parent. The store and bridge are passed as initial properties so the view's bindings
// already have them when it is first evaluated. A root object that is not a QQuickItem counts as a
// failure and is deleted.
QQuickItem* PokemonEncounterWindow::load(const char* file) {
    QQmlComponent component(&m_engine, QUrl(kViews + QLatin1String(file)));
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&m_store)},
         {QStringLiteral("bridge"), QVariant::fromValue<QObject*>(&m_bridge)}});
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        qCWarning(lcPokemon, "⚠️ Pokemon: a view of the wild encounter did not load: %s",
                  qPrintable(component.errorString()));
        delete made;
    }
    return item;
}

void PokemonEncounterWindow::prepareWindow(QWindow& window, QSize size) {
    islandwindow::prepare(&window);
    // A click on the Pokémon must not take the keyboard from the window the user works in.
    window.setFlag(Qt::WindowDoesNotAcceptFocus, true);
    window.resize(size);
    // Creates the native window while it is still hidden, so the hints are applied before it is
    // first shown.
    window.create();
    islandwindow::applyHints(&window);
}

void PokemonEncounterWindow::preparePanel(QQuickWindow& window, QQuickItem& view, QSizeF size) {
    // Two different parents: the parent item puts the view in the window's scene, and the QObject
    // parent makes the window delete it.
    view.setParentItem(window.contentItem());
    view.setParent(&window);
    view.setSize(size);
    prepareWindow(window, size.toSize());
}

// Loads no QML view, so unlike ensureInfo and ensureMenu it has no failure to report.
bool PokemonEncounterWindow::ensureWindow() {
    if (m_window)
        return true;
    m_window = std::make_unique<PokemonEncounterPanelWindow>(m_store);
    m_window->onHover = [this](bool inside) {
        if (onHover)
            onHover(inside);
    };
    m_window->onMenu = [this] {
        openMenu(QCursor::pos());
    };
    // The flag may have been set before this window existed; setClipped only stored it then.
    m_window->setClipped(m_clipped);
    prepareWindow(*m_window, kPanelSize.toSize());
    return true;
}

void PokemonEncounterWindow::setClipped(bool clipped) {
    m_clipped = clipped;
    if (m_window)
        m_window->setClipped(clipped);
    // Windows not made yet are skipped inside; showInfo and openMenu apply the stored flag when
    // they next size theirs.
    applyRoundedClip(m_info.get(), PokemonPanelBridge::kInfoCornerRadius);
    applyRoundedClip(m_menu.get(), PokemonPanelBridge::kMenuCornerRadius);
}

void PokemonEncounterWindow::applyRoundedClip(QWindow* window, qreal radius) const {
    if (!window || !window->handle())
        return;
    if (!m_clipped) {
        islandwindow::setBoundingRegion(window, std::nullopt);
        return;
    }
    // The region is in device pixels while the window and radius are in logical ones. At a ratio
    // of 1.5, a 282 × 100 panel gives 423 × 150 and a radius of 16 gives 24.
    const qreal dpr = window->devicePixelRatio();
    const QSize pixels(qRound(window->width() * dpr), qRound(window->height() * dpr));
    islandwindow::setBoundingRegion(window, islandwindow::roundedRectRegion(pixels, radius * dpr));
}

bool PokemonEncounterWindow::ensureInfo() {
    if (m_info)
        return true;
    // The window is made only after its view has loaded, so a failed load leaves m_info null and
    // the next call tries again.
    m_infoView = load("Encounters/PokemonEncounterInfoView.qml");
    if (!m_infoView)
        return false;
    m_info = std::make_unique<QQuickWindow>();
    m_info->setObjectName(QStringLiteral("pokemonInfoWindow"));
    m_info->setTitle(QStringLiteral("Nimbrel Pokémon info"));
    // The height of 1 is a placeholder; showInfo sets the real one from the laid-out content.
    preparePanel(*m_info, *m_infoView, {m_infoView->implicitWidth(), 1});
    return true;
}

bool PokemonEncounterWindow::ensureMenu() {
    if (m_menu)
        return true;
    m_menuView = load("Encounters/PokemonBallMenu.qml");
    if (!m_menuView)
        return false;
    m_menu = std::make_unique<PokemonBallMenuWindow>();
    m_menu->onDismiss = [this] {
        closeMenu();
    };
    // No prepareWindow here: the popup keeps the flags from its constructor, and openMenu sizes it
    // and creates its native window.
    m_menuView->setParentItem(m_menu->contentItem());
    m_menuView->setParent(m_menu.get());
    return true;
}

void PokemonEncounterWindow::show(QPointF origin) {
    if (!ensureWindow())
        return;
    m_window->setPosition(origin.toPoint());
    // A panel already on screen is only moved; showing and hinting happen on the change from
    // hidden to visible.
    if (!m_window->isVisible()) {
        m_window->show();
        islandwindow::applyHints(m_window.get());
    }
}

void PokemonEncounterWindow::close() {
    closeMenu();
    closeInfo();
    if (m_window)
        m_window->hide();
}

std::optional<QRectF> PokemonEncounterWindow::screenArea() const {
    QScreen* screen = screenUnderPointer();
    if (!screen)
        return std::nullopt;
    return QRectF(screen->availableGeometry());
}

// While the panel is visible its own screen counts, even if the pointer has moved to another one;
// otherwise the pointer's screen is used.
std::optional<QRectF> PokemonEncounterWindow::panelScreenArea() const {
    if (m_window && m_window->isVisible() && m_window->screen())
        return QRectF(m_window->screen()->availableGeometry());
    return screenArea();
}

// The layout is forced first because a hidden panel's implicit height may be out of date. If the
// view cannot load, a fallback width with zero height is returned.
QSizeF PokemonEncounterWindow::infoSize() {
    if (!ensureInfo())
        return {282, 0};
    polishTree(m_infoView);
    return {m_infoView->implicitWidth(), std::max(1.0, m_infoView->implicitHeight())};
}

void PokemonEncounterWindow::showInfo(QPointF origin) {
    if (!ensureInfo())
        return;
    const QSizeF size = infoSize();
    m_info->resize(size.toSize());
    m_infoView->setSize(size);
    // Must follow the resize, since the region is computed from the window's current size.
    applyRoundedClip(m_info.get(), PokemonPanelBridge::kInfoCornerRadius);
    m_info->setPosition(origin.toPoint());
    if (!m_info->isVisible()) {
        m_info->show();
        islandwindow::applyHints(m_info.get());
    }
}

void PokemonEncounterWindow::closeInfo() {
    if (m_info)
        m_info->hide();
}

void PokemonEncounterWindow::openMenu(QPoint at) {
    if (nimbrel::ballMenu(m_store).empty || !ensureMenu())
        return;
    polishTree(m_menuView);
    // Rounded up so a fractional size is not cut off: 180.2 becomes 181.
    const QSize size(int(std::ceil(m_menuView->implicitWidth())),
                     int(std::ceil(m_menuView->implicitHeight())));
    m_menuView->setSize(size);
    m_menu->resize(size);
    QPoint origin = at;
    if (QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->geometry();
        // QRect's right edge is left + width - 1, hence the + 1. On a screen 1920 wide starting at
        // 0, a menu 200 wide opened at x = 1900 moves to 1919 + 1 - 200 = 1720. The inner max
        // keeps the upper bound from falling below the lower one, which std::clamp requires, when
        // the menu is wider than the screen.
        origin.setX(std::clamp(origin.x(), area.left(),
                               std::max(area.left(), area.right() + 1 - size.width())));
        origin.setY(std::clamp(origin.y(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    m_menu->setPosition(origin);
    // applyRoundedClip ignores a window without a native handle, so the first opening needs one
    // now to be cut before it shows.
    if (!m_menu->handle())
        m_menu->create();
    applyRoundedClip(m_menu.get(), PokemonPanelBridge::kMenuCornerRadius);
    m_menu->show();
    m_menu->raise();
}

void PokemonEncounterWindow::closeMenu() {
    if (!m_menu)
        return;
    m_menu->release();
    m_menu->hide();
}

} // namespace nimbrel
