/*
 * Draws the clock inside a window owned by another process, the screen locker. start() checks the
 * window id and the window, builds the settings and scene store that the QML view reads, then
 * loads the view as a child of the locker's window, returning a distinct status at the first step
 * that fails. From then on the window watch drives the session: a resize is passed on to the view,
 * and the window's end emits finished(), which makes runLockClock() leave its event loop.
 */
#include "app/LockScreen/LockClock.h"

#include "app/LockScreen/QtLockWindowHost.h"
#include "app/LockScreen/SaverWindow.h"
#include "app/Scenes/IslandScene.h"
#include "app/Scenes/SceneStore.h"
#include "app/Settings/Settings.h"
#include "app/Settings/SettingsEnvironment.h"
#include "platform/Http/HttpClient.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Storage/Paths.h"
#include "platform/Storage/UserDefaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickView>
#include <QWindow>

namespace nimbrel {

Q_DECLARE_LOGGING_CATEGORY(lcLockScreen)

LockClockSession::LockClockSession(QQmlEngine& engine, QObject* parent)
    : QObject(parent), m_engine(engine) {}

// This body runs before the smart-pointer members are destroyed, so the view goes before the
// settings and scenes its QML holds plain pointers to. After a start() that failed early both
// pointers are null and the deletes do nothing.
LockClockSession::~LockClockSession() {
    // The view before the foreign window it sits in.
    delete m_view;
    delete m_host;
}

LockClockSession::Status LockClockSession::start(const QByteArray& windowIdText) {
    const auto window = parseSaverWindowId(windowIdText);
    if (!window) {
        // The value is not logged: it comes from outside and may be anything.
        qCWarning(lcLockScreen,
                  "⚠️ LockScreen: XSCREENSAVER_WINDOW is missing or not a window id");
        return Status::badWindowId;
    }
    m_watch = SaverWindowWatch::open(*window);
    if (!m_watch) {
        qCWarning(lcLockScreen, "⚠️ LockScreen: window 0x%x does not exist on this display",
                  unsigned(*window));
        return Status::noWindow;
    }

    // Settings and SceneStore are given references to this store, and SceneStore one to the HTTP
    // client. The header declares the referenced members first, so reverse destruction ends the
    // users before what they use.
    m_memory = std::make_unique<MemoryUserDefaults>();
    m_settings = std::make_unique<Settings>(SettingsEnvironment::detached(*m_memory));
    // Scenes already downloaded play; nothing is fetched from here.
    m_http = std::make_unique<HttpClient>();
    m_scenes = std::make_unique<SceneStore>(
        IslandScenes::library(), *m_http, *m_memory,
        SceneStore::defaultOptions(IslandScenes::library(), Paths::current().appSupportDir()));

    // Has to come before setSource(), which resolves the view's imports.
    registerQmlModules(m_engine);
    m_host = QWindow::fromWinId(WId(*window));
    m_view = new QQuickView(&m_engine, nullptr);
    m_view->setParent(m_host);
    m_view->setColor(Qt::black);
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Qt applies these while it creates the root object, so they must be set before setSource();
    // set later, they would not reach it.
    m_view->setInitialProperties({
        {QStringLiteral("settings"), QVariant::fromValue<QObject*>(m_settings.get())},
        {QStringLiteral("scenes"), QVariant::fromValue<QObject*>(m_scenes.get())},
        {QStringLiteral("preview"), false},
    });
    m_view->setSource(QtLockWindowHost::kView);
    // Anything but Ready counts as failure, a source still loading included.
    if (m_view->status() != QQuickView::Ready) {
        qCWarning(lcLockScreen, "⚠️ LockScreen: the clock view did not load");
        return Status::viewFailed;
    }
    // The position is relative to the parent window, so (0, 0) is the locker window's own corner,
    // wherever that window is on the screen.
    m_view->setGeometry(QRect(QPoint(0, 0), m_watch->size()));
    m_view->show();
    connect(m_watch.get(), &SaverWindowWatch::resized, m_view,
            [this](QSize size) { m_view->setGeometry(QRect(QPoint(0, 0), size)); });
    connect(m_watch.get(), &SaverWindowWatch::gone, this, [this] {
        qCInfo(lcLockScreen, "LockScreen: the locker's window is gone, the clock ends");
        // Nothing more is drawn into a window the server has taken away with its parent.
        m_view->hide();
        emit finished();
    });
    qCInfo(lcLockScreen, "LockScreen: drawing the clock into window 0x%x (%dx%d)",
           unsigned(*window), m_watch->size().width(), m_watch->size().height());
    return Status::running;
}

// Exit status 2 means a bad window id, 1 a missing window or a view that failed to load; otherwise
// it is the event loop's result. The engine is declared before the session so that the session's
// view is destroyed first.
int runLockClock(const QByteArray& windowIdText) {
    QQmlEngine engine;
    LockClockSession session(engine);
    switch (session.start(windowIdText)) {
    case LockClockSession::Status::running:
        break;
    case LockClockSession::Status::badWindowId:
        return 2;
    case LockClockSession::Status::noWindow:
    case LockClockSession::Status::viewFailed:
        return 1;
    }
    // Queued, so the quit is handled by the event loop after the watch's handler has returned, not
    // in the middle of it.
    QObject::connect(&session, &LockClockSession::finished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return QCoreApplication::exec();
}

} // namespace nimbrel
