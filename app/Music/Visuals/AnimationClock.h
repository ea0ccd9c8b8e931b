#pragma once

#include "platform/Time/Clock.h"
#include "platform/Time/FrameTicker.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

// The clock of a group of animations that can be frozen and resumed: local time runs with
// the media time while running, stands still while frozen, and continues from where it
// stood, without a jump, when resumed.
struct LayerTime {
    double speed = 1;
    double timeOffset = 0;
    double beginTime = 0;

    double local(double mediaTime) const { return (mediaTime - beginTime) * speed + timeOffset; }
    bool frozen() const { return speed == 0; }
    // Asking for the state it is already in changes nothing.
    void setFrozen(bool frozen, double mediaTime);
};

// The one clock the music visualisers run on, in seconds since 1 January 2001 UTC (the
// timeline views' phases are pure functions of it). While some view wants frames it ticks
// on the shared 30-a-second animation beat. Pinned, it stands at a given time and does not tick, so
// a render at a fixed time is the same every run.
class AnimationClock final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double time READ time NOTIFY ticked)

public:
    static constexpr int kFrameMs = 33; // at most 30 redraws a second

    AnimationClock(const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);

    static AnimationClock& shared();
    static AnimationClock* create(QQmlEngine*, QJSEngine*);

    double time() const;
    bool isPinned() const { return m_pinned.has_value(); }
    void pin(double seconds);
    void unpin();

    // A view that wants frames subscribes while it plays and unsubscribes when it stops.
    void subscribe(const void* who);
    void unsubscribe(const void* who);
    bool isTicking() const { return m_tick.active(); }

signals:
    void ticked();

private:
    void updateTicking();

    const Clock& m_clock;
    Scheduler& m_scheduler;
    double m_origin = 0;
    SteadyTime m_steadyOrigin{};
    std::optional<double> m_pinned;
    QSet<const void*> m_subscribers;
    FrameSubscription m_tick;
};

} // namespace nimbrel
