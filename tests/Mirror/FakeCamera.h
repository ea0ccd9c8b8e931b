#pragma once

#include "app/Media/CameraBackend.h"

#include <memory>

namespace nimbrel::test {

// What a fake camera did, kept apart from the camera so that a test still reads it after
// the mirror (and its camera) are gone.
struct CameraLog {
    CameraBackend::Open answer = CameraBackend::Open::ready;
    int opens = 0;
    int starts = 0;
    int stops = 0;
    bool running = false;
    QObject* output = nullptr;
};

class FakeCamera final : public CameraBackend {
public:
    explicit FakeCamera(std::shared_ptr<CameraLog> log) : m_log(std::move(log)) {}

    Open open() override {
        ++m_log->opens;
        return m_log->answer;
    }
    bool isRunning() const override { return m_log->running; }
    void start() override {
        ++m_log->starts;
        m_log->running = true;
    }
    void stop() override {
        ++m_log->stops;
        m_log->running = false;
    }
    void setVideoOutput(QObject* output) override { m_log->output = output; }

private:
    std::shared_ptr<CameraLog> m_log;
};

} // namespace nimbrel::test
