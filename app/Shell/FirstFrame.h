#pragma once

#include "platform/Time/Scheduler.h"

#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <functional>
#include <vector>

class QQuickWindow;

namespace nimbrel {

// What the island's first frame does not draw waits for it: the gate opens once the watched
// window has shown its first frame, and then runs, in order, the work handed to it. A window
// that never draws (never exposed) opens it after a fallback delay; with no window at all it
// opens at the next turn of the event loop. Main thread only.
class FirstFrameGate final : public QObject {
    Q_OBJECT
public:
    FirstFrameGate(Scheduler& scheduler, std::chrono::milliseconds fallback,
                   QObject* parent = nullptr);
    ~FirstFrameGate() override;

    // Runs `work` once the gate is open; at once when it is open already.
    void then(std::function<void()> work);
    // Starts waiting for `window`'s first frame (null: no window); once only.
    void watch(QQuickWindow* window);
    bool isOpen() const { return m_open; }

signals:
    void opened();

private:
    void open();

    Scheduler& m_scheduler;
    std::chrono::milliseconds m_fallback;
    bool m_open = false;
    bool m_watching = false;
    std::vector<std::function<void()>> m_waiting;
    ScopedTask m_timeout;
    QMetaObject::Connection m_frame;
};

} // namespace nimbrel
