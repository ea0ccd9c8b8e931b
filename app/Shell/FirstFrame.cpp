#include "app/Shell/FirstFrame.h"

#include "app/Shell/ShellLog.h"

#include <QQuickWindow>

namespace nimbrel {

FirstFrameGate::FirstFrameGate(Scheduler& scheduler, std::chrono::milliseconds fallback,
                               QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_fallback(fallback) {}

FirstFrameGate::~FirstFrameGate() {
    QObject::disconnect(m_frame);
}

void FirstFrameGate::then(std::function<void()> work) {
    if (m_open) {
        work();
        return;
    }
    m_waiting.push_back(std::move(work));
}

void FirstFrameGate::watch(QQuickWindow* window) {
    if (m_watching || m_open)
        return;
    m_watching = true;
    if (window)
        // Queued to this thread: the threaded render loop swaps on its own thread.
        m_frame = connect(window, &QQuickWindow::frameSwapped, this, &FirstFrameGate::open,
                          Qt::QueuedConnection);
    m_timeout = ScopedTask(
        m_scheduler,
        m_scheduler.after(window ? m_fallback : std::chrono::milliseconds(0), [this] { open(); }));
}

void FirstFrameGate::open() {
    if (m_open)
        return;
    m_open = true;
    QObject::disconnect(m_frame);
    m_timeout.cancel();
    qCDebug(lcShell, "App: first frame shown; starting the deferred work");
    // Work may hand the gate more work, which then runs at once.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& work : waiting)
        work();
    emit opened();
}

} // namespace nimbrel
