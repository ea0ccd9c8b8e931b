#include "app/Mirror/MirrorSession.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace nimbrel {

MirrorSession::MirrorSession(std::unique_ptr<CameraBackend> camera) : m_camera(std::move(camera)) {}

void MirrorSession::run(std::function<void(CameraBackend::Open)> completion) {
    // Queued, not direct: the panel asks while it is being built, and the order of run and
    // stop must be that of the asking.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = shared_from_this(), completion = std::move(completion)] {
            self->runNow(completion);
        },
        Qt::QueuedConnection);
}

void MirrorSession::stop() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = shared_from_this()] {
            if (self->m_camera->isRunning())
                self->m_camera->stop();
        },
        Qt::QueuedConnection);
}

void MirrorSession::runNow(const std::function<void(CameraBackend::Open)>& completion) {
    if (!m_configured) {
        const CameraBackend::Open result = m_camera->open();
        if (result != CameraBackend::Open::ready) {
            completion(result);
            return;
        }
        m_configured = true;
    }
    if (!m_camera->isRunning())
        m_camera->start();
    completion(CameraBackend::Open::ready);
}

} // namespace nimbrel
