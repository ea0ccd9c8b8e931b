#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QQmlEngine;
class QQuickView;
class QWindow;

namespace nimbrel {

class HttpClient;
class SceneStore;
class MemoryUserDefaults;
class SaverWindowWatch;
class Settings;

// The lock-screen clock as a screen locker's saver module: LockScreenView drawn inside the
// window the locker names in XSCREENSAVER_WINDOW, for as long as that window exists. It
// reads the user's settings and scenes but writes nothing: what it changes stays in memory.
// Main thread only.
class LockClockSession final : public QObject {
    Q_OBJECT
public:
    enum class Status {
        running,
        // The window id is missing or not one.
        badWindowId,
        // No X display, or no such window on it.
        noWindow,
        // The clock view did not load.
        viewFailed,
    };

    LockClockSession(QQmlEngine& engine, QObject* parent = nullptr);
    ~LockClockSession() override;

    // `windowIdText` is XSCREENSAVER_WINDOW's value as the locker set it.
    Status start(const QByteArray& windowIdText);
    QQuickView* view() const { return m_view; }

signals:
    // The locker's window is gone: the session is over.
    void finished();

private:
    QQmlEngine& m_engine;
    std::unique_ptr<MemoryUserDefaults> m_memory;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<SceneStore> m_scenes;
    std::unique_ptr<SaverWindowWatch> m_watch;
    QWindow* m_host = nullptr;
    QQuickView* m_view = nullptr;
};

// `Nimbrel --lock-clock`: runs a session until the locker's window goes or the event loop
// is quit (SIGTERM); answers the process's exit status.
int runLockClock(const QByteArray& windowIdText);

} // namespace nimbrel
