/*
 * Reports once which renderer and render loop a window uses, found out from inside its first
 * frame. A direct connection to beforeRendering gathers the facts on the thread that draws, then a
 * queued call carries them to the window's thread, where the callback runs.
 */
#include "platform/Quick/RenderingInfo.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThread>

#include <atomic>
#include <memory>

namespace nimbrel {

QString RenderingInfo::text() const {
    return renderer + (renderThread
                           ? QStringLiteral(", threaded render loop (its own render thread)")
                           : QStringLiteral(", basic render loop (the GUI thread)"));
}

namespace {

QString rendererOf(QQuickWindow& window) {
    const QSGRendererInterface* renderer = window.rendererInterface();
    // A window without a renderer interface counts as Unknown and so ends in the default case.
    switch (renderer ? renderer->graphicsApi() : QSGRendererInterface::Unknown) {
    case QSGRendererInterface::Software:
        return QStringLiteral("Qt Quick's software renderer");
    case QSGRendererInterface::OpenGL:
        // Called while the window's context is current: the driver names itself.
        if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
            const auto* name =
                reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
            if (name)
                return QStringLiteral("OpenGL (%1)").arg(QString::fromLatin1(name));
        }
        return QStringLiteral("OpenGL");
    case QSGRendererInterface::Vulkan:
        return QStringLiteral("Vulkan");
    default:
        return QStringLiteral("another Qt Quick renderer");
    }
}

} // namespace

void whenFirstFrameDrawn(QQuickWindow& window, std::function<void(const RenderingInfo&)> report) {
    // Shared, because the lambda needs the handle that connect() returns only after the lambda has
    // been made.
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto done = std::make_shared<std::atomic_bool>(false);
    QQuickWindow* target = &window;
    // Direct: on the render thread where there is one, with the window's context current.
    *connection = QObject::connect(
        &window, &QQuickWindow::beforeRendering, &window,
        [target, connection, done, report = std::move(report)] {
            // The exchange lets just the first call through, even if the signal comes again before
            // the disconnect.
            if (done->exchange(true))
                return;
            QObject::disconnect(*connection);
            // The threads are compared here because inside the queued call below they would be the
            // same.
            RenderingInfo info{rendererOf(*target), QThread::currentThread() != target->thread()};
            // With the window as context, the report is dropped if the window is destroyed first.
            QMetaObject::invokeMethod(
                target, [report, info] { report(info); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

} // namespace nimbrel
