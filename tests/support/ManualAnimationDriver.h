#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>

namespace nimbrel::test {

// Drives every Qt Quick animation of the thread by hand while it lives, so a test can look
// at a view at fixed moments: step() moves animation time on and lets the animations
// update; between steps nothing moves, however long the test takes.
//
//   ManualAnimationDriver time;
//   island().setHovering(true);
//   time.step(150ms); // the view as it is 0.15 s into the opening
class ManualAnimationDriver final : public QAnimationDriver {
public:
    ManualAnimationDriver() { install(); }
    ~ManualAnimationDriver() override { uninstall(); }
    ManualAnimationDriver(const ManualAnimationDriver&) = delete;
    ManualAnimationDriver& operator=(const ManualAnimationDriver&) = delete;

    // Moves time on in frames of at most `frameLength` (16 ms, as a display would), handling the
    // events each frame posts (bindings, polish) before the next. Longer frames reach the
    // same ends with fewer frames drawn on the way.
    void step(std::chrono::milliseconds span,
              std::chrono::milliseconds frameLength = std::chrono::milliseconds(16)) {
        for (qint64 left = span.count(); left > 0;) {
            // Animations started by the last frame's changes register first.
            QCoreApplication::processEvents();
            const qint64 frame = std::min<qint64>(left, frameLength.count());
            m_elapsed += frame;
            left -= frame;
            advance();
        }
        QCoreApplication::processEvents();
    }

    // Time since the animations last started running, as Qt's own drivers count it.
    qint64 elapsed() const override { return isRunning() ? m_elapsed : 0; }

protected:
    void start() override {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
};

} // namespace nimbrel::test
