#include "app/Mirror/CameraMirror.h"

#include "app/Localization/L10n.h"
#include "app/Media/MediaStandIns.h"
#include "app/Mirror/MirrorSession.h"

#include <QLoggingCategory>
#include <QPointer>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcMirror, "nimbrel.mirror")

namespace {
CameraBackendFactory& backendFactory() {
    static CameraBackendFactory factory;
    return factory;
}
} // namespace

void CameraMirror::setBackendFactory(CameraBackendFactory factory) {
    backendFactory() = std::move(factory);
}

CameraMirror::CameraMirror(QObject* parent)
    : QObject(parent),
      m_session(std::make_shared<MirrorSession>(
          backendFactory() ? backendFactory()() : std::make_unique<LazyCameraBackend>())) {}

CameraMirror::~CameraMirror() {
    // The view's own stop is queued before this; one more is harmless and covers a mirror
    // dropped without it.
    m_session->camera().setVideoOutput(nullptr);
    m_session->stop();
}

void CameraMirror::setMirrored(bool mirrored) {
    if (m_mirrored == mirrored)
        return;
    m_mirrored = mirrored;
    emit mirroredChanged();
}

QString CameraMirror::flipText() const {
    return L(m_mirrored ? QStringLiteral("mediaui.flipOn") : QStringLiteral("mediaui.flipOff"));
}

void CameraMirror::start() {
    // No permission prompt on a Linux desktop: access is known only by opening the camera,
    // so the request passes at once and the outcome comes from the session.
    QPointer<CameraMirror> self(this);
    m_session->run([self](CameraBackend::Open result) {
        if (!self)
            return;
        switch (result) {
        case CameraBackend::Open::ready:
            self->setStatus(Status::Ready);
            return;
        case CameraBackend::Open::denied:
            qCInfo(lcMirror, "Mirror: the camera cannot be opened (no access)");
            self->setStatus(Status::Denied);
            return;
        case CameraBackend::Open::noCamera:
            self->setStatus(Status::NoCamera);
            return;
        }
    });
}

void CameraMirror::stop() {
    m_session->stop();
}

void CameraMirror::attachOutput(QObject* videoOutput) {
    m_session->camera().setVideoOutput(videoOutput);
}

void CameraMirror::setStatus(Status status) {
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

} // namespace nimbrel
