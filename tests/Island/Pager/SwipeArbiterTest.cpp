// The trackpad swipe: which wheel events count as a touchpad's, which swipe area a gesture
// belongs to, when it steps and which way, and how gestures begin and end with and
// without the platform's scroll phases.
#include "app/Drawing/SwipeArbiter.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QWheelEvent>

#include <chrono>
#include <optional>
#include <ostream>

namespace nimbrel {
namespace {

using std::chrono::milliseconds;

// One wheel event and the scroll distance it must give. An empty `expected` means the event is
// taken for a mouse wheel and ignored, which differs from a distance of zero: a gesture's begin
// event gives (0, 0) and still counts.
struct Sample {
    const char* name;
    ScrollSample sample;
    std::optional<QPointF> expected;
};

void PrintTo(const Sample& c, std::ostream* os) {
    *os << c.name;
}

class PreciseScroll : public ::testing::TestWithParam<Sample> {};

// Without pixels, the distance is the angle divided by 8: −37 gives −4.625 and 120 gives 15. For a
// device reported as a mouse, angles in whole multiples of 120 on both axes mean wheel clicks, so
// (−240, 360) is refused and (−200, 0) is accepted. A device reported as a touchpad is accepted
// even at exactly 120.
TEST_P(PreciseScroll, TouchpadsCountAndWheelClicksDoNot) {
    EXPECT_EQ(preciseScrollDelta(GetParam().sample), GetParam().expected);
}

using Type = QInputDevice::DeviceType;

// Each sample lists the pixel delta, the angle delta, the scroll phase and the device type, in
// that order.
INSTANTIATE_TEST_SUITE_P(
    Samples, PreciseScroll,
    ::testing::Values(
        Sample{"wheel click", {{}, {0, -120}, Qt::NoScrollPhase, Type::Mouse}, std::nullopt},
        Sample{"tilt wheel", {{}, {120, 0}, Qt::NoScrollPhase, Type::Mouse}, std::nullopt},
        Sample{"fast wheel", {{}, {-240, 360}, Qt::NoScrollPhase, Type::Mouse}, std::nullopt},
        Sample{"X11 touchpad (angle only, a mouse to Qt)",
               {{}, {-37, 3}, Qt::NoScrollPhase, Type::Mouse},
               QPointF(-4.625, 0.375)},
        Sample{"X11 touchpad, purely horizontal",
               {{}, {-200, 0}, Qt::NoScrollPhase, Type::Mouse},
               QPointF(-25, 0)},
        Sample{"pixels from the driver",
               {{-10, 2}, {-80, 16}, Qt::NoScrollPhase, Type::Mouse},
               QPointF(-10, 2)},
        Sample{"a touchpad by type, even on a whole click",
               {{}, {120, 0}, Qt::ScrollUpdate, Type::TouchPad},
               QPointF(15, 0)},
        Sample{
            "phased begin carries nothing", {{}, {}, Qt::ScrollBegin, Type::Mouse}, QPointF(0, 0)},
        Sample{"phased wheel update of a mouse",
               {{}, {0, 120}, Qt::ScrollUpdate, Type::Mouse},
               std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Two windows, keyed by these addresses.
const char kWindow = 'a';
// The characters are never read; only their addresses serve as keys, and two separate objects have
// different ones.
const char kOtherWindow = 'b';

// Feeds gestures to one arbiter and records the steps that each area receives. began(), changed()
// and ended() send the phases directly, while the tests near the end go through scroll() and
// wheel(), which have to work out the phases or the kind of device first.
class Swipes : public ::testing::Test {
protected:
    // A swipe area over `bounds` of the window; returns its index among steps.
    int area(QRectF bounds, const void* window = &kWindow) {
        const int index = int(steps.size());
        steps.emplace_back();
        // The callback keeps the index, not a reference to its list: adding another area can
        // reallocate `steps` and would leave a reference dangling.
        ids.push_back(arbiter.add(
            window, [bounds] { return bounds; },
            [this, index](int step) { steps[index].push_back(step); }));
        return index;
    }
    // The default point (50, 50) lies inside nearly all areas used here, so a test names a
    // position only where it matters.
    void began(QPointF at = {50, 50}, const void* window = &kWindow) {
        arbiter.handle(SwipePhase::Began, window, at, {});
    }
    void changed(QPointF delta, QPointF at = {50, 50}, const void* window = &kWindow) {
        arbiter.handle(SwipePhase::Changed, window, at, delta);
    }
    void ended() { arbiter.handle(SwipePhase::Ended, &kWindow, {}, {}); }

    ManualClock clock;
    ManualScheduler scheduler{clock};
    SwipeArbiter arbiter{scheduler};
    std::vector<std::vector<int>> steps;
    std::vector<SwipeArbiter::CatcherId> ids;
};

// The distance adds up over the events of a gesture and must pass 40: 30 does not, 30 + 15 = 45
// does. After that step the rest of the gesture is ignored, however long. A new gesture starts
// again from zero.
TEST_F(Swipes, AGestureStepsOnceHoweverFarItGoes) {
    const int pager = area({0, 0, 300, 100});
    began();
    changed({-30, 0});
    EXPECT_TRUE(steps[pager].empty()) << "30 is not past 40";
    changed({-15, 0});
    EXPECT_EQ(steps[pager], std::vector<int>{+1});
    changed({-200, 0});
    changed({-200, 0});
    ended();
    EXPECT_EQ(steps[pager], std::vector<int>{+1});

    began();
    changed({-41, 0});
    EXPECT_EQ(steps[pager], (std::vector<int>{+1, +1})) << "the next gesture steps again";
}

TEST_F(Swipes, ContentPushedLeftGoesForwardAndPushedRightGoesBack) {
    const int pager = area({0, 0, 300, 100});
    struct Case {
        double delta;
        int step;
    };
    // A negative delta means that the content moves left, which brings in the next page; one unit
    // past the threshold is enough in either direction.
    for (const Case c : {Case{-41, +1}, Case{41, -1}}) {
        steps[pager].clear();
        began();
        changed({c.delta, 0});
        ended();
        EXPECT_EQ(steps[pager], std::vector<int>{c.step}) << c.delta;
    }
}

// The direction is judged on each event alone, but the distance is summed over all of them. After
// −25 and −20 the sum is −45, yet the second event is steeper than it is wide and may not step.
// Its scroll still counts: the last event adds only −3, which would not reach 40 without it. An
// event with equal parts counts as horizontal.
TEST_F(Swipes, AMostlyVerticalEventNeverStepsEvenPastTheDistance) {
    const int pager = area({0, 0, 300, 100});
    began();
    changed({-25, -5});
    changed({-20, -30}); // the sum is past 40, but this event is more vertical
    EXPECT_TRUE(steps[pager].empty());
    changed({-3, 3}); // as horizontal as vertical
    EXPECT_EQ(steps[pager], std::vector<int>{+1});
}

// The inner area covers 100 × 60 = 6,000 and the outer 400 × 200 = 80,000, and the pointer is in
// both. Running both orders of registration shows that size decides here, not which came first.
TEST_F(Swipes, TheSmallestAreaUnderThePointerClaimsWhateverTheOrder) {
    for (bool innerFirst : {false, true}) {
        SwipeArbiter fresh(scheduler);
        std::vector<int> outerSteps, innerSteps;
        auto addOuter = [&] {
            fresh.add(
                &kWindow, [] { return QRectF(0, 0, 400, 200); },
                [&](int s) { outerSteps.push_back(s); });
        };
        auto addInner = [&] {
            fresh.add(
                &kWindow, [] { return QRectF(50, 50, 100, 60); },
                [&](int s) { innerSteps.push_back(s); });
        };
        if (innerFirst) {
            addInner();
            addOuter();
        } else {
            addOuter();
            addInner();
        }
        fresh.handle(SwipePhase::Began, &kWindow, {60, 60}, {});
        fresh.handle(SwipePhase::Changed, &kWindow, {60, 60}, {-50, 0});
        EXPECT_EQ(innerSteps, std::vector<int>{+1}) << "inner first: " << innerFirst;
        EXPECT_TRUE(outerSteps.empty()) << "inner first: " << innerFirst;
    }
}

// Both areas measure 30,000 and contain the pointer, so only the order of registration is left to
// decide.
TEST_F(Swipes, OfTwoEqualAreasTheFirstRegisteredClaims) {
    const int first = area({0, 0, 300, 100});
    const int second = area({0, 0, 100, 300});
    began();
    changed({-50, 0});
    EXPECT_EQ(steps[first], std::vector<int>{+1});
    EXPECT_TRUE(steps[second].empty());
}

// An area can claim a gesture only at its beginning, by window and by position. A gesture that
// starts outside stays unclaimed even when the pointer moves in, and the same coordinates in
// another window match nothing.
TEST_F(Swipes, NothingStepsForAPointerOutsideEveryAreaOrInAnotherWindow) {
    const int pager = area({0, 0, 300, 100});
    // An empty rectangle contains no point, so this area can never claim.
    const int hidden = area({}); // an area not on screen
    began({350, 50});
    changed({-60, 0}, {350, 50});
    changed({-60, 0}, {50, 50}); // moving in later does not claim
    ended();
    began({50, 50}, &kOtherWindow);
    changed({-60, 0}, {50, 50}, &kOtherWindow);
    ended();
    EXPECT_TRUE(steps[pager].empty());
    EXPECT_TRUE(steps[hidden].empty());

    // A claimant only counts the scroll while the pointer is over it.
    began();
    changed({-30, 0});
    // This event is outside and adds nothing; with it the sum would already be 60. The next one
    // inside brings it to 30 + 11 = 41, just past the threshold.
    changed({-30, 0}, {350, 50});
    EXPECT_TRUE(steps[pager].empty());
    changed({-11, 0});
    EXPECT_EQ(steps[pager], std::vector<int>{+1});
}

// Removing the claimant must end the gesture at once, or a later event would be meant for an area
// that is gone. The outer area also lies under the pointer but does not inherit the gesture; it
// has to wait for the next beginning.
TEST_F(Swipes, AClaimantThatLeavesEndsTheGesture) {
    const int outer = area({0, 0, 400, 200});
    const int inner = area({0, 0, 100, 100});
    began();
    EXPECT_TRUE(arbiter.gestureActive());
    EXPECT_EQ(arbiter.claimant(), ids[inner]);
    arbiter.remove(ids[inner]);
    EXPECT_FALSE(arbiter.gestureActive());
    EXPECT_FALSE(arbiter.claimant());
    changed({-60, 0});
    EXPECT_TRUE(steps[outer].empty()) << "the rest of the gesture goes nowhere";

    arbiter.remove(ids[outer]); // not the claimant: nothing else changes
    EXPECT_FALSE(arbiter.gestureActive());
}

// Without phases (X11) the timing makes the gesture.
TEST_F(Swipes, WithoutPhasesAnIdleGapEndsTheGesture) {
    const int pager = area({0, 0, 300, 100});
    auto scroll = [&](double dx) {
        arbiter.scroll(&kWindow, {50, 50}, {dx, 0}, Qt::NoScrollPhase);
    };
    // With no begin event, the first scroll both opens the gesture and adds its own distance. Only
    // so can the −15 that follows reach 45 and step.
    scroll(-30); // begins and moves at once
    EXPECT_TRUE(arbiter.gestureActive());
    scheduler.advance(milliseconds(150));
    scroll(-15);
    EXPECT_EQ(steps[pager], std::vector<int>{+1}) << "the first event's scroll counts";
    // Ten pauses of 190 ms add up to 1.9 s, so the gap is measured from the latest event and not
    // from the start of the gesture. The further −200 must not step again.
    for (int i = 0; i < 10; ++i) {
        scheduler.advance(milliseconds(190));
        scroll(-20);
    }
    EXPECT_EQ(steps[pager], std::vector<int>{+1}) << "short pauses keep one gesture";

    scheduler.advance(kSwipeIdleGap);
    EXPECT_FALSE(arbiter.gestureActive());
    // A single event can begin a gesture and pass the threshold in the same call; moving right, it
    // steps back.
    scroll(45);
    EXPECT_EQ(steps[pager], (std::vector<int>{+1, -1})) << "after the gap, a new gesture";
}

// When the platform reports phases, only ScrollEnd closes the gesture here: a pause of a whole
// second leaves it active with its −30 kept, and the next −30 makes 60 and steps. The momentum
// events afterwards come to −160, far past the threshold, and still must not page.
TEST_F(Swipes, QtPhasesWhenTheyComeAndInertiaIsNotPartOfTheGesture) {
    const int pager = area({0, 0, 300, 100});
    auto scroll = [&](double dx, Qt::ScrollPhase phase) {
        arbiter.scroll(&kWindow, {50, 50}, {dx, 0}, phase);
    };
    scroll(0, Qt::ScrollBegin);
    scroll(-30, Qt::ScrollUpdate);
    scheduler.advance(milliseconds(1000)); // no timing with phases
    EXPECT_TRUE(arbiter.gestureActive());
    scroll(-30, Qt::ScrollUpdate);
    EXPECT_EQ(steps[pager], std::vector<int>{+1});
    scroll(0, Qt::ScrollEnd);
    EXPECT_FALSE(arbiter.gestureActive());
    scroll(-80, Qt::ScrollMomentum);
    scroll(-80, Qt::ScrollMomentum);
    EXPECT_EQ(steps[pager], std::vector<int>{+1});
}

// Were they counted, five clicks of −120 would come to 5 × 15 = 75 and step. They must not even
// open a gesture, since it would stay active until the idle gap.
TEST_F(Swipes, MouseWheelEventsNeverStep) {
    const int pager = area({0, 0, 300, 100});
    for (int i = 0; i < 5; ++i) {
        const QWheelEvent click(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(-120, 0),
                                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        arbiter.wheel(&kWindow, click);
    }
    EXPECT_FALSE(arbiter.gestureActive());
    EXPECT_TRUE(steps[pager].empty());

    // The same kind of event, but −400 is no multiple of 120, so it counts as a touchpad: −400 / 8
    // = −50 passes 40 in one go.
    const QWheelEvent touchpad(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(-400, 8),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    arbiter.wheel(&kWindow, touchpad);
    EXPECT_EQ(steps[pager], std::vector<int>{+1});
}

} // namespace
} // namespace nimbrel
