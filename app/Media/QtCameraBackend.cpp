#include "app/Media/CameraBackend.h"
#include "app/Media/CameraFormatChoice.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrameFormat>

#include <unistd.h>

namespace nimbrel {

namespace {

// The mirror's own category, by name: this code lives in the media library.
Q_LOGGING_CATEGORY(lcMirror, "nimbrel.mirror")

class QtCameraBackend final : public CameraBackend {
public:
    Open open() override {
        if (m_camera)
            return Open::ready;
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return Open::noCamera;
        // GStreamer names a V4L2 camera by its device node: one the user may not read and
        // write is a refused camera, not a missing one.
        const QByteArray id = device.id();
        if (id.startsWith("/dev/") && ::access(id.constData(), R_OK | W_OK) != 0)
            return Open::denied;
        auto camera = std::make_unique<QCamera>(device);
        if (!camera->isAvailable())
            return Open::noCamera;
        // Capture in high quality rather than in whatever format the driver lists first.
        const QList<QCameraFormat> formats = device.videoFormats();
        QList<CameraFormatOffer> offers;
        for (const QCameraFormat& f : formats)
            offers.append({f.resolution(), double(f.maxFrameRate()),
                           f.pixelFormat() == QVideoFrameFormat::Format_Jpeg});
        if (const auto chosen = CameraFormatChoice::best(offers))
            camera->setCameraFormat(formats[*chosen]);
        QObject::connect(camera.get(), &QCamera::errorOccurred, camera.get(),
                         [](QCamera::Error, const QString&) {
                             qCWarning(lcMirror, "⚠️ Mirror: the camera reported an error");
                         });
        m_camera = std::move(camera);
        m_session.setCamera(m_camera.get());
        return Open::ready;
    }

    // What we asked for, not QCamera::isActive: the camera becomes active a moment after
    // start, and a stop in between must still switch it off.
    bool isRunning() const override { return m_running; }
    void start() override {
        if (!m_camera)
            return;
        m_running = true;
        m_camera->start();
    }
    void stop() override {
        m_running = false;
        if (m_camera)
            m_camera->stop();
    }
    void setVideoOutput(QObject* output) override { m_session.setVideoOutput(output); }

    ~QtCameraBackend() override {
        m_session.setVideoOutput(nullptr);
        m_session.setCamera(nullptr);
        if (m_camera)
            m_camera->stop();
    }

private:
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
    bool m_running = false;
};

} // namespace

std::unique_ptr<CameraBackend> createQtCameraBackend() {
    return std::make_unique<QtCameraBackend>();
}

} // namespace nimbrel
