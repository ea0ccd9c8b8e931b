#pragma once

#include "platform/Time/Scheduler.h"

#include <QHash>
#include <QInputDevice>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <optional>

class QWheelEvent;
class QWindow;

namespace nimbrel {

// A trackpad swipe pages once its horizontal scroll passes this many points.
inline constexpr double kSwipeFireDistance = 40;
// X11 has no scroll phases: a gesture ends when no precise scroll arrived for this long.
// Touchpads report every few milliseconds while the fingers move (libinput frames come at
// the device's rate, 80–140 Hz) and a slow, almost still finger leaves gaps of up to ~100 ms;
// lifting the fingers and swiping again takes a person well over 250 ms. 200 ms sits
// between the two, so one swipe stays one gesture and the next swipe is a new one.
inline constexpr std::chrono::milliseconds kSwipeIdleGap{200};

// What a wheel event says about itself, as plain values.
struct ScrollSample {
    QPoint pixelDelta;
    QPoint angleDelta; // eighths of a degree
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    QInputDevice::DeviceType device = QInputDevice::DeviceType::Mouse;
};

// The scroll in points when it comes from a precise device (a touchpad), nothing for a
// mouse wheel, which must never page.
//
// What Qt 6.4 gives us: pixelDelta is documented for high-resolution trackpads (macOS,
// Wayland), whose device then has the type TouchPad, and there the phases Begin, Update
// and End mark the gesture. Under X11 (xcb, XInput 2 smooth scrolling) neither is
// dependable: pixelDelta is driver-specific and usually empty, the device often reads as
// a plain mouse, and every event has NoScrollPhase; what remains is angleDelta. A wheel
// clicks in steps of 15° (120 eighths) while a touchpad's scroll valuator moves by any
// amount, so under X11 an event counts as precise when one of its angle components is
// not a multiple of 120. Events that are exact multiples are taken for wheel clicks and
// dropped; a touchpad event that lands on a multiple by chance only loses its own share
// of the swipe. (High-resolution mouse wheels that send fractions of a click would
// count as precise; their vertical turning still never pages, as paging needs a mostly
// horizontal scroll.)
// Without pixels, the angle is turned into points at 1° a point: xf86-input-libinput
// scrolls 15 units per wheel click, which Qt reports as 120 eighths, so a touchpad's
// travel in pixels is angleDelta / 8.
std::optional<QPointF> preciseScrollDelta(const ScrollSample& sample);
ScrollSample scrollSample(const QWheelEvent& event);

// The phases a swipe gesture goes through.
enum class SwipePhase { Began, Changed, Ended, Other };

// Decides, for every swipe area of the process (TrackpadSwipe), which one a trackpad
// gesture belongs to, and fires its one step. Each scroll event is handled once, for all
// areas together: at the start of a gesture the smallest area under the pointer claims it
// (of equal areas, the one registered first), so a pager nested in a larger swipe area
// wins whatever order the areas would see the event in. The claimant then accumulates the
// horizontal scroll while the pointer stays over it and steps once, when the sum passes
// 40 points on an event that is itself at least as horizontal as vertical: a negative sum
// (content pushed left) steps to the next page (+1), a positive one back (−1).
//
// Main thread only. Windows are opaque keys here, so tests need no window.
class SwipeArbiter final : public QObject {
    Q_OBJECT
public:
    using CatcherId = quint64;
    // The area in its window's coordinates; an empty rectangle is under no pointer.
    using Bounds = std::function<QRectF()>;
    using OnSwipe = std::function<void(int step)>;

    explicit SwipeArbiter(Scheduler& scheduler, QObject* parent = nullptr);
    ~SwipeArbiter() override;

    // The arbiter of the application's swipe areas.
    static SwipeArbiter& shared();

    CatcherId add(const void* window, Bounds bounds, OnSwipe onSwipe);
    // A claimant that leaves ends the gesture for everybody.
    void remove(CatcherId id);

    // One event in the platform's own phases.
    void handle(SwipePhase phase, const void* window, QPointF position, QPointF delta);
    // One precise scroll event: Qt's phases when it gives them; without (X11) the first
    // event after an idle gap begins a gesture and kSwipeIdleGap of quiet ends it.
    void scroll(const void* window, QPointF position, QPointF delta, Qt::ScrollPhase phase);
    // Any wheel event of `window`, position in window coordinates. Mouse wheels are left
    // out here.
    void wheel(const void* window, const QWheelEvent& event);

    // Hands the wheel events of `window` to wheel(), without taking them from the window:
    // scrolling still reaches the views under the pointer. Counted, one filter per window.
    void watch(QWindow* window);
    void unwatch(QWindow* window);

    bool gestureActive() const { return m_gestureActive; }
    std::optional<CatcherId> claimant() const { return m_claimant; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Catcher {
        const void* window;
        Bounds bounds;
        OnSwipe onSwipe;
    };
    void endGesture();
    // Registration order is id order.
    std::map<CatcherId, Catcher> m_catchers;
    CatcherId m_nextId = 1;

    bool m_gestureActive = false;
    std::optional<CatcherId> m_claimant;
    double m_claimantArea = std::numeric_limits<double>::max();
    double m_accumX = 0;
    bool m_fired = false;

    Scheduler& m_scheduler;
    // A gesture built from timing (no phases) is running; it ends with this task.
    bool m_timedGesture = false;
    ScopedTask m_idle;

    QHash<QWindow*, int> m_watched;
};

} // namespace nimbrel
