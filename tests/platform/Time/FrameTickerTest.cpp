/*
 * Checks that subscribers to a ticker are called together from one repeating task on a scheduler,
 * and that this task exists only while someone is subscribed. A hand-moved clock makes the 33 ms
 * beats exact, and each callback writes to a shared log that shows who ran and in what order.
 * Subscribers are told apart by address, or held by a subscription object that ends with its
 * scope.
 */
#include "platform/Time/FrameTicker.h"
#include "platform/Time/ManualScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nimbrel;
using namespace std::chrono_literals;

namespace {

struct FrameTickerTest : testing::Test {
    ManualClock clock;
    ManualScheduler scheduler{clock};
    FrameTicker ticker{scheduler};
    std::vector<std::string> log;
    // Only the addresses are used, as keys for subscribe() and unsubscribe(); the values are never
    // read.
    int a = 0, b = 0, c = 0; // subscriber identities
};

TEST_F(FrameTickerTest, AllSubscribersShareOneBeatThatStopsWithTheLast) {
    EXPECT_FALSE(ticker.isTicking());
    ticker.subscribe(&a, [this] { log.push_back("a"); });
    scheduler.advance(10ms);
    ticker.subscribe(&b, [this] { log.push_back("b"); });
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    // Both move on the first beat, 33 ms after the first subscription: one frame, not two.
    scheduler.advance(23ms);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    scheduler.advance(33ms * 2);
    // Two more beats with two subscribers add four entries to the first two.
    EXPECT_EQ(log.size(), 6u);

    ticker.unsubscribe(&a);
    EXPECT_TRUE(ticker.isTicking());
    ticker.unsubscribe(&b);
    EXPECT_FALSE(ticker.isTicking());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(1s);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(FrameTickerTest, SubscribersComingAndGoingInsideABeat) {
    // `a` subscribes first and so runs first, which lets it drop `b` before its turn. `c`, added
    // during the beat, waits for the next one.
    ticker.subscribe(&a, [this] {
        log.push_back("a");
        ticker.unsubscribe(&b); // b is not called on this beat any more
        ticker.subscribe(&c, [this] { log.push_back("c"); });
        ticker.unsubscribe(&a); // removing itself while it runs
    });
    ticker.subscribe(&b, [this] { log.push_back("b"); });
    scheduler.advance(33ms);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    scheduler.advance(33ms);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    // Subscribing again replaces the callback rather than adding a second one.
    ticker.subscribe(&c, [this] { log.push_back("c2"); });
    scheduler.advance(33ms);
    EXPECT_EQ(log.back(), "c2");
    // Three beats gave one entry each; a second callback for `c` would have made four.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(FrameTickerTest, SubscriptionLeavesItsBeatWhenStoppedOrDestroyed) {
    {
        FrameSubscription subscription;
        subscription.start(ticker, [this] { log.push_back("s"); });
        EXPECT_TRUE(subscription.active());
        scheduler.advance(33ms);
        subscription.stop();
        EXPECT_FALSE(ticker.isTicking());
        // Left running on purpose, so that the end of the scope has to stop it. No time passes, so
        // "t" is never logged.
        subscription.start(ticker, [this] { log.push_back("t"); });
        EXPECT_TRUE(ticker.isTicking());
    }
    EXPECT_FALSE(ticker.isTicking());
    EXPECT_EQ(log, (std::vector<std::string>{"s"}));
}

TEST(FrameTickerShared, OneBeatPerScheduler) {
    ManualClock clock;
    ManualScheduler one{clock}, two{clock};
    EXPECT_EQ(&FrameTicker::of(one), &FrameTicker::of(one));
    // Sharing a clock is not enough to share a ticker; the scheduler decides.
    EXPECT_NE(&FrameTicker::of(one), &FrameTicker::of(two));
}

} // namespace
