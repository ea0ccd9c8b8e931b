/*
 * Builds, shows and drops the room's window. show gathers the initial properties, adds a new room
 * model and the scene store, loads the view, and moves the window into m_window only once it is
 * ready, so m_window doubles as the open flag. close empties m_window at once and leaves the
 * deletion of the window, and of the model it owns, to the event loop.
 */
#include "app/Focus/FocusModeWindowController.h"

#include "app/Focus/FocusLog.h"
#include "app/Focus/FocusRoomModel.h"
#include "app/Focus/FocusWindow.h"
#include "app/Scenes/SceneStore.h"
#include "app/Settings/Settings.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

namespace nimbrel {

namespace {
const QUrl kRoomView(QStringLiteral("qrc:/qt/qml/Nimbrel/Focus/FocusModeView.qml"));
} // namespace

FocusModeWindowController::FocusModeWindowController(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

FocusModeWindowController::~FocusModeWindowController() {
    close();
}

void FocusModeWindowController::show() {
    if (m_window) {
        m_window->raise();
        m_window->requestActivate();
        return;
    }
    QScreen* screen = m_deps.screen ? m_deps.screen() : QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().first();

    // This local pointer owns the window until the view has loaded, so the early return on a load
    // error deletes it together with its model and the room stays closed.
    auto window = std::make_unique<FocusWindow>(&m_deps.engine);
    // The room's state lives and dies with this window.
    QVariantMap properties = m_deps.properties ? m_deps.properties() : QVariantMap();
    // The room's clock follows the 24-hour setting, like every clock of the program.
    const QPointer<Settings> settings =
        qobject_cast<Settings*>(properties.value(QStringLiteral("settings")).value<QObject*>());
    // Without settings the clock shows 24 hours; the weak pointer also covers settings that are
    // destroyed while the room is open.
    auto* room = new FocusRoomModel(
        m_deps.clock, m_deps.scheduler, [settings] { return !settings || settings->clock24Hour(); },
        window.get());
    // Queued, so the model's emitting call has returned before the window is hidden.
    connect(room, &FocusRoomModel::closeRequested, this, &FocusModeWindowController::close,
            Qt::QueuedConnection);
    window->onEscape = [this] {
        close();
    };
    properties.insert(QStringLiteral("room"), QVariant::fromValue<QObject*>(room));
    // appear runs only when there is a store; with no scene selected in it, the room starts with
    // the scenes panel open.
    if (SceneStore* scenes = m_deps.scenes ? m_deps.scenes() : nullptr) {
        properties.insert(QStringLiteral("store"), QVariant::fromValue<QObject*>(scenes));
        room->appear(!scenes->selectedUrl().isEmpty());
    }
    // Must come before setSource, which creates the root object with these properties.
    window->setInitialProperties(properties);
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    window->setColor(Qt::black);
    window->setTitle(QStringLiteral("Nimbrel Focus"));
    window->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setSource(kRoomView);
    if (window->status() != QQuickView::Ready) {
        for (const QQmlError& error : window->errors())
            qCWarning(lcFocus, "⚠️ Focus: the room did not load: %s",
                      qUtf8Printable(error.toString()));
        return;
    }
    // Placed before it is shown, so that full screen is entered on the chosen screen.
    if (screen) {
        window->setScreen(screen);
        window->setGeometry(screen->geometry());
    }
    m_window = std::move(window);
    // A new window maps above the others (it stays on top); only an open one needs raising.
    m_window->showFullScreen();
    m_window->requestActivate();
    qCInfo(lcFocus, "Focus: room open");
    emit openChanged();
}

void FocusModeWindowController::close() {
    if (!m_window)
        return;
    // Dropped later: close may be called from inside the window's own key handling.
    FocusWindow* window = m_window.release();
    // The window lives on until the event loop deletes it, and without the callback it can no
    // longer call a controller that may be gone by then.
    window->onEscape = nullptr;
    window->hide();
    window->deleteLater();
    qCInfo(lcFocus, "Focus: room closed");
    emit openChanged();
}

void FocusModeWindowController::toggle() {
    if (m_window)
        close();
    else
        show();
}

} // namespace nimbrel
