#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace nimbrel {

// One camera as the mirror uses it: opened (the default video input attached to a capture
// session), started and stopped. Main thread only.
//
// A Linux desktop has no camera permission prompt: a camera that exists but cannot be opened
// (the user is not in the `video` group, or a policy forbids it) answers `denied`.
class CameraBackend {
public:
    enum class Open { ready, denied, noCamera };

    virtual ~CameraBackend() = default;

    // Attaches the default video input once; later calls answer from what the first
    // successful one set up. A failed attempt leaves nothing behind, so the next one tries
    // from the beginning.
    virtual Open open() = 0;
    virtual bool isRunning() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Shows the picture in a QML VideoOutput (or any video sink object); null detaches.
    virtual void setVideoOutput(QObject* output) = 0;
};

using CameraBackendFactory = std::function<std::unique_ptr<CameraBackend>()>;

// The real one: Qt Multimedia's default video input (V4L2 through GStreamer here), in the
// media library. The application uses LazyCameraBackend, which opens that library.
std::unique_ptr<CameraBackend> createQtCameraBackend();

} // namespace nimbrel
