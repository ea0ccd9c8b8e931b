#include "app/Shell/HeapTrim.h"

#include "app/Shell/ShellLog.h"

#include <QMetaObject>
#include <QPointer>
#include <QQuickWindow>

#include <malloc.h>

#include <memory>

namespace nimbrel {

void trimHeapAfterFirstFrame(QQuickWindow* window) {
    if (!window)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Queued to the main thread: the threaded render loop swaps on its own thread.
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection] {
            QObject::disconnect(*connection);
            malloc_trim(0);
            qCDebug(lcShell, "App: start-up heap handed back");
        },
        Qt::QueuedConnection);
}

} // namespace nimbrel
