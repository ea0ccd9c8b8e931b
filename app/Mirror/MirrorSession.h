#pragma once

#include "app/Media/CameraBackend.h"

#include <functional>
#include <memory>

namespace nimbrel {

// Runs one camera on behalf of the mirror. `run` and `stop` are queued in order on the main
// event loop and return at once; each queued step holds the session, so a `stop` queued
// behind a pending `run` always ends with the camera off, even after the mirror that asked
// is gone.
class MirrorSession : public std::enable_shared_from_this<MirrorSession> {
public:
    explicit MirrorSession(std::unique_ptr<CameraBackend> camera);

    // The configure-and-start step; `completion` gets the outcome, once, from the event loop.
    void run(std::function<void(CameraBackend::Open)> completion);
    void stop();

    CameraBackend& camera() { return *m_camera; }
    // How many times the camera was configured successfully (0 or 1).
    bool configured() const { return m_configured; }

private:
    void runNow(const std::function<void(CameraBackend::Open)>& completion);

    std::unique_ptr<CameraBackend> m_camera;
    bool m_configured = false;
};

} // namespace nimbrel
