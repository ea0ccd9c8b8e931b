/*
 * Gives animation time in seconds since the start of 2001 UTC and signals frames while they are
 * needed. The wall clock is read once, at construction, and steady time is added to it, so
 * changing the system clock causes no jump. Subscribing and pinning meet in updateTicking, which
 * runs the ticker only with a subscriber and no pin.
 */
#include "app/Music/Visuals/AnimationClock.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QThread>

namespace nimbrel {

void LayerTime::setFrozen(bool frozen, double mediaTime) {
    if (frozen && speed != 0) {
        // Read before speed becomes 0, so the held value is the moment of freezing.
        const double now = local(mediaTime);
        speed = 0;
        timeOffset = now;
    } else if (!frozen && speed == 0) {
        const double held = timeOffset;
        speed = 1;
        timeOffset = 0;
        beginTime = 0;
        // With the fields reset, local() gives the unshifted time: if that is 50 and 20 was held,
        // beginTime becomes 30.
        beginTime = local(mediaTime) - held;
    }
}

namespace {
const QDateTime kReferenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
}

AnimationClock::AnimationClock(const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_clock(clock), m_scheduler(scheduler) {
    m_origin = double(kReferenceDate.msecsTo(m_clock.now())) / 1000.0;
    m_steadyOrigin = m_clock.steadyNow();
}

AnimationClock& AnimationClock::shared() {
    static AnimationClock* clock = new AnimationClock(Clock::system(), Scheduler::main());
    return *clock;
}

AnimationClock* AnimationClock::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    AnimationClock* clock = &shared();
    // Otherwise the QML engine could delete an object that the whole process shares.
    QQmlEngine::setObjectOwnership(clock, QQmlEngine::CppOwnership);
    return clock;
}

double AnimationClock::time() const {
    if (m_pinned)
        return *m_pinned;
    const auto elapsed = m_clock.steadyNow() - m_steadyOrigin;
    return m_origin + std::chrono::duration<double>(elapsed).count();
}

void AnimationClock::pin(double seconds) {
    m_pinned = seconds;
    updateTicking();
    emit ticked();
}

void AnimationClock::unpin() {
    if (!m_pinned)
        return;
    // Live time continues from the pinned moment.
    m_origin = *m_pinned;
    // Both origins move together; otherwise the time spent pinned would be added at once.
    m_steadyOrigin = m_clock.steadyNow();
    m_pinned.reset();
    updateTicking();
    emit ticked();
}

void AnimationClock::subscribe(const void* who) {
    m_subscribers.insert(who);
    updateTicking();
}

void AnimationClock::unsubscribe(const void* who) {
    m_subscribers.remove(who);
    updateTicking();
}

void AnimationClock::updateTicking() {
    const bool want = !m_subscribers.isEmpty() && !m_pinned;
    if (want && !m_tick.active())
        m_tick.start(FrameTicker::of(m_scheduler), [this] { emit ticked(); });
    else if (!want)
        m_tick.stop();
}

} // namespace nimbrel
