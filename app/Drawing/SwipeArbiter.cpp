/*
 * Turns fine-grained scrolling into one step per gesture for the smallest registered area under
 * the pointer. Wheel events of watched windows pass from eventFilter() to wheel(), which drops
 * plain wheel clicks, then to scroll(), which maps Qt's phases to begin, change and end, and to
 * handle(), which picks the claimant and adds up horizontal travel. The claim, travel and fired
 * flag are shared by all windows. A catcher needs both add() and a watch() on its window to
 * receive swipes this way.
 */
#include "app/Drawing/SwipeArbiter.h"

#include "app/Drawing/DrawingLog.h"

#include <QEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

namespace nimbrel {
namespace {

constexpr int kWheelClick = 120;

// Angles are in eighths of a degree: 240 is two whole clicks, 30 or -30 is off the click, and an
// axis at 0 counts as on it.
bool offTheClick(int angle) {
    return angle % kWheelClick != 0;
}

} // namespace

// Without a pixel delta the angle is converted to degrees, so 120 becomes 15. An empty result
// means an ordinary wheel click, which wheel() ignores.
std::optional<QPointF> preciseScrollDelta(const ScrollSample& sample) {
    const QPointF delta =
        !sample.pixelDelta.isNull() ? QPointF(sample.pixelDelta) : QPointF(sample.angleDelta) / 8.0;
    // The edges of a phased gesture carry no wheel click; only touch-driven scrolling has
    // them.
    if (sample.phase == Qt::ScrollBegin || sample.phase == Qt::ScrollEnd)
        return delta;
    if (sample.device == QInputDevice::DeviceType::TouchPad || !sample.pixelDelta.isNull())
        return delta;
    if (offTheClick(sample.angleDelta.x()) || offTheClick(sample.angleDelta.y()))
        return delta;
    return std::nullopt;
}

ScrollSample scrollSample(const QWheelEvent& event) {
    ScrollSample sample;
    sample.pixelDelta = event.pixelDelta();
    sample.angleDelta = event.angleDelta();
    sample.phase = event.phase();
    if (const QPointingDevice* device = event.pointingDevice())
        sample.device = device->type();
    return sample;
}

SwipeArbiter::SwipeArbiter(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_scheduler(scheduler) {}

SwipeArbiter::~SwipeArbiter() = default;

SwipeArbiter& SwipeArbiter::shared() {
    // Never destroyed: windows may still hold its filter while statics go away at exit.
    static auto* arbiter = new SwipeArbiter(Scheduler::main());
    return *arbiter;
}

// Ids count upwards and are not handed out again on removal, so a late remove() cannot hit a newer
// catcher.
SwipeArbiter::CatcherId SwipeArbiter::add(const void* window, Bounds bounds, OnSwipe onSwipe) {
    const CatcherId id = m_nextId++;
    m_catchers.emplace(id, Catcher{window, std::move(bounds), std::move(onSwipe)});
    return id;
}

void SwipeArbiter::remove(CatcherId id) {
    m_catchers.erase(id);
    // The rest of the gesture then goes to no one: updates without a claimant return early until
    // the next begin.
    if (m_claimant == id) {
        m_gestureActive = false;
        m_claimant.reset();
        m_claimantArea = std::numeric_limits<double>::max();
    }
}

void SwipeArbiter::endGesture() {
    m_accumX = 0;
    m_fired = false;
    m_gestureActive = false;
    m_claimant.reset();
    m_claimantArea = std::numeric_limits<double>::max();
}

void SwipeArbiter::handle(SwipePhase phase, const void* window, QPointF position, QPointF delta) {
    switch (phase) {
    case SwipePhase::Began: {
        m_accumX = 0;
        m_fired = false;
        // A begin that arrives before the previous end keeps the claim, so only a smaller area can
        // take it over; the travel restarts either way.
        if (!m_gestureActive) {
            m_gestureActive = true;
            m_claimant.reset();
            m_claimantArea = std::numeric_limits<double>::max();
        }
        for (const auto& [id, catcher] : m_catchers) {
            if (catcher.window != window)
                continue;
            const QRectF bounds = catcher.bounds();
            if (bounds.isEmpty() || !bounds.contains(position))
                continue;
            const double area = bounds.width() * bounds.height();
            // The innermost area wins: a 100 by 40 strip (4000) beats the 300 by 200 panel around
            // it (60000). On a tie the catcher visited first stays.
            if (!m_claimant || area < m_claimantArea) {
                m_claimant = id;
                m_claimantArea = area;
            }
        }
        return;
    }
    case SwipePhase::Changed: {
        if (!m_claimant)
            return;
        const auto claimant = m_catchers.find(*m_claimant);
        if (claimant == m_catchers.end() || claimant->second.window != window)
            return;
        const QRectF bounds = claimant->second.bounds();
        // Movement outside the area adds nothing, but the claim stays, so the sum resumes when the
        // pointer returns.
        if (bounds.isEmpty() || !bounds.contains(position))
            return;
        m_accumX += delta.x();
        // A mostly vertical event still adds its x but cannot fire: (3, 10) only adds 3, and a
        // later (3, 1) may fire if the sum is past the distance.
        if (m_fired || std::abs(m_accumX) <= kSwipeFireDistance ||
            std::abs(delta.x()) < std::abs(delta.y()))
            return;
        // Set before the callback runs, so further updates stay silent until the next gesture.
        m_fired = true;
        // The step runs against the travel: a negative sum gives +1, a positive one -1.
        const int step = m_accumX < 0 ? +1 : -1;
        qCDebug(lcDrawing).noquote() << "Swipe: step" << step;
        // A copy: the step may remove the catcher.
        const OnSwipe onSwipe = claimant->second.onSwipe;
        if (onSwipe)
            onSwipe(step);
        return;
    }
    case SwipePhase::Ended:
        endGesture();
        return;
    case SwipePhase::Other:
        return;
    }
}

void SwipeArbiter::scroll(const void* window, QPointF position, QPointF delta,
                          Qt::ScrollPhase phase) {
    switch (phase) {
    case Qt::NoScrollPhase: {
        if (!m_timedGesture) {
            m_timedGesture = true;
            handle(SwipePhase::Began, window, position, {});
        }
        // The event that begins a timed gesture also moves it: there is no separate,
        // empty begin event to carry the start.
        m_idle = ScopedTask(m_scheduler, m_scheduler.after(kSwipeIdleGap, [this, window] {
            // Cleared so that the next phaseless event begins a new gesture. `window` serves only
            // as an address here and is not dereferenced.
            m_timedGesture = false;
            handle(SwipePhase::Ended, window, {}, {});
        }));
        handle(SwipePhase::Changed, window, position, delta);
        return;
    }
    case Qt::ScrollBegin:
        // The delta of a begin is not counted; handle() adds travel only for changes.
        handle(SwipePhase::Began, window, position, delta);
        return;
    case Qt::ScrollUpdate:
        handle(SwipePhase::Changed, window, position, delta);
        return;
    case Qt::ScrollEnd:
        // Drops a pending idle end too, which could otherwise cut short the gesture that follows.
        m_timedGesture = false;
        m_idle.cancel();
        handle(SwipePhase::Ended, window, position, delta);
        return;
    case Qt::ScrollMomentum:
        // Inertia after the fingers left: not part of the gesture.
        handle(SwipePhase::Other, window, position, delta);
        return;
    }
}

void SwipeArbiter::wheel(const void* window, const QWheelEvent& event) {
    // The position is relative to the window that got the event, so a catcher's bounds must use
    // the same coordinates.
    if (const auto delta = preciseScrollDelta(scrollSample(event)))
        scroll(window, event.position(), *delta, event.phase());
}

void SwipeArbiter::watch(QWindow* window) {
    if (!window)
        return;
    // Watches are counted per window: after two watch() calls the filter stays until the second
    // unwatch().
    int& count = m_watched[window];
    if (count++ > 0)
        return;
    window->installEventFilter(this);
    // Drops the entry whatever its count, so a new window at the same address starts from zero.
    connect(window, &QObject::destroyed, this, [this, window] { m_watched.remove(window); });
}

void SwipeArbiter::unwatch(QWindow* window) {
    const auto found = m_watched.find(window);
    if (found == m_watched.end())
        return;
    if (--found.value() > 0)
        return;
    m_watched.erase(found);
    window->removeEventFilter(this);
    // Otherwise watching this window again would add a second handler.
    disconnect(window, &QObject::destroyed, this, nullptr);
}

bool SwipeArbiter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel)
        wheel(watched, *static_cast<QWheelEvent*>(event));
    // The event is only observed and still reaches the window.
    return false;
}

} // namespace nimbrel
