#pragma once

#include "platform/Time/Clock.h"
#include "platform/Time/FrameTicker.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// Where the island pet stands in its layer and how it looks there.
struct PetDecorInput {
    double width = 0; // the layer's size
    double height = 0;
    double petHeight = 0; // side of the pet's square
    bool walk = true;
    double posX = 0.5;
    bool playing = true;
    double bottomInset = 0;
    bool liveHeight = false;
    double fadeLo = 0;
    double fadeHi = 0;
    double phase = 0;
    // The outline the layer sits in: its side walls stand this far inside the layer's sides
    // (the flare of the island's top corners; less than 0 when the layer is inset from
    // them), and its lower corners are rounded with this radius. The pet's square stays
    // inside it.
    double wallInset = 0;
    double cornerRadius = 0;
    // Room kept free at each side of the layer (content drawn there, such as a clock): the
    // pet stays out of it by kClearGap more, and hides when what is left cannot hold it.
    double clearLeft = 0;
    double clearRight = 0;
};

struct PetDecorPlacement {
    double side = 0;
    double centerX = 0;
    double centerY = 0;
    int facing = 1; // -1: mirrored, walking left
    double opacity = 1;
    bool moving = false;
};

namespace PetMotion {
// At speed 1 the pet walks to the right end and back in this many seconds.
inline constexpr double kCycleSeconds = 45;
inline constexpr double kMinSpeed = 0.05;
// A longer gap between two ticks (the machine slept) counts as one ordinary tick.
inline constexpr double kMaxStep = 0.5;
inline constexpr double kStandInStep = 1.0 / 60;
// The gap the pet keeps from content it stays clear of.
inline constexpr double kClearGap = 4;

PetDecorPlacement place(const PetDecorInput& in);
// How far inside the wall a square standing `bottomInset` above the bottom edge must keep
// so that its lower corner stays inside a lower corner of `radius`.
double cornerClearance(double radius, double bottomInset);

// The pet's shadow: black at this opacity, blurred by this radius, this far down.
inline constexpr double kShadowOpacity = 0.35;
inline constexpr double kShadowRadius = 2;
inline constexpr double kShadowOffsetY = 1;
// The phase after `dt` seconds at `speed`, kept in [0, 1).
double advance(double phase, double speed, double dt);
} // namespace PetMotion

// The clock of one walking pet: its phase in the walk cycle moves on the shared animation
// beat while it runs, and holds while it is stopped.
class PetWalker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
public:
    explicit PetWalker(QObject* parent = nullptr);
    PetWalker(Clock& clock, FrameTicker& ticker, QObject* parent = nullptr);
    ~PetWalker() override;

    double phase() const { return m_phase; }
    double speed() const { return m_speed; }
    void setSpeed(double speed);
    bool running() const { return m_beat.active(); }
    void setRunning(bool running);
    void start();
    void stop();
    // One beat: moves the phase by the steady time since the previous one.
    void tick();

signals:
    void phaseChanged();
    void speedChanged();
    void runningChanged();

private:
    Clock& m_clock;
    FrameTicker& m_ticker;
    FrameSubscription m_beat;
    double m_phase = 0;
    double m_speed = 1;
    SteadyTime m_lastT{};
};

} // namespace nimbrel
