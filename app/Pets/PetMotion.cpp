#include "app/Pets/PetMotion.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace PetMotion {

double cornerClearance(double radius, double bottomInset) {
    if (!(radius > 0) || bottomInset >= radius)
        return 0;
    // The corner is a quarter circle: at height d above the bottom edge its wall stands
    // r − √(r² − (r − d)²) inside. The square's lowest point is the tightest.
    const double rise = radius - std::max(bottomInset, 0.0);
    return radius - std::sqrt(std::max(radius * radius - rise * rise, 0.0));
}

PetDecorPlacement place(const PetDecorInput& in) {
    PetDecorPlacement p;
    p.side = in.liveHeight ? std::min(in.petHeight, in.height * 0.5) : in.petHeight;
    // The band the pet's square may use: inside the walls and their lower corners, and out
    // of the room kept free at the sides.
    const double wall = in.wallInset + cornerClearance(in.cornerRadius, in.bottomInset);
    const auto keptFree = [](double room) {
        return room > 0 ? room + kClearGap : 0.0;
    };
    const double lo = std::max({wall, keptFree(in.clearLeft), 0.0});
    const double hi = std::max(lo, in.width - std::max({wall, keptFree(in.clearRight), 0.0}));
    const double room = hi - lo;
    const bool keepsClear = in.clearLeft > 0 || in.clearRight > 0;
    const double travel = std::max(room - p.side, 0.0);
    p.moving = in.walk && travel > 4 && in.playing;
    const double fraction =
        p.moving ? 2 * (in.phase < 0.5 ? in.phase : 1 - in.phase) : std::clamp(in.posX, 0.0, 1.0);
    p.centerX = room >= p.side ? lo + travel * fraction + p.side / 2 : (lo + hi) / 2;
    p.centerY = in.height - p.side / 2 - in.bottomInset;
    p.facing = p.moving && in.phase >= 0.5 ? -1 : 1;
    p.opacity = in.fadeHi > in.fadeLo
                    ? std::clamp((in.height - in.fadeLo) / (in.fadeHi - in.fadeLo), 0.0, 1.0)
                    : 1.0;
    // No room between the content it must keep clear of: better no pet than one over it.
    if (keepsClear && room < p.side)
        p.opacity = 0;
    return p;
}

double advance(double phase, double speed, double dt) {
    if (!(dt > 0))
        return phase;
    if (dt > kMaxStep)
        dt = kStandInStep;
    phase += std::max(speed, kMinSpeed) * dt / kCycleSeconds;
    if (phase >= 1)
        phase -= 1;
    return phase;
}

} // namespace PetMotion

PetWalker::PetWalker(QObject* parent) : PetWalker(Clock::system(), FrameTicker::shared(), parent) {}

PetWalker::PetWalker(Clock& clock, FrameTicker& ticker, QObject* parent)
    : QObject(parent), m_clock(clock), m_ticker(ticker) {}

PetWalker::~PetWalker() = default;

void PetWalker::setSpeed(double speed) {
    if (speed == m_speed)
        return;
    m_speed = speed;
    emit speedChanged();
}

void PetWalker::setRunning(bool running) {
    running ? start() : stop();
}

void PetWalker::start() {
    if (m_beat.active())
        return;
    m_lastT = m_clock.steadyNow();
    m_beat.start(m_ticker, [this] { tick(); });
    emit runningChanged();
}

void PetWalker::stop() {
    if (!m_beat.active())
        return;
    m_beat.stop();
    emit runningChanged();
}

void PetWalker::tick() {
    const SteadyTime now = m_clock.steadyNow();
    const double dt = std::chrono::duration<double>(now - m_lastT).count();
    m_lastT = now;
    const double next = PetMotion::advance(m_phase, m_speed, dt);
    if (next != m_phase) {
        m_phase = next;
        emit phaseChanged();
    }
}

} // namespace nimbrel
