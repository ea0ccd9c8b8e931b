// The throw animation of the wild encounter panel: the frame for any moment of a throw as a
// table, and the animator that redraws only while something moves, on the store's clock.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Pokemon/Encounters/PokemonThrowAnimator.h"
#include "app/Pokemon/Encounters/PokemonThrowTimeline.h"

#include <cmath>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

using Phase = PokemonEncounter::Phase;
namespace TL = PokemonThrowTimeline;

// Fields of the frame a row checks; NAN means "not checked".
struct Expect {
    // NAN can mark an unchecked field because 0 is a real expected value in many rows. Rows name
    // just the fields they care about and leave the others at this default. Offsets are from the
    // centre, with y growing downwards.
    double scale = NAN, opacity = NAN, spriteX = NAN, spriteY = NAN;
    double ballX = NAN, ballY = NAN, rotation = NAN, ballOpacity = NAN;
    double flashWidth = NAN, flashOpacity = NAN; // flash checked only when width is given
    double sparkleDistance = NAN, sparkleOpacity = NAN;
};

// One moment of a throw and the frame it must give. The rows fill these fields by position, so
// inserting or moving a field shifts the meaning of the whole table.
struct Row {
    const char* what;
    Phase phase;
    bool stone, reduceMotion;
    // Seconds since the throw began and seconds since its result; r stays 0 until there is a
    // result. A result arrives at 3.2 s, so t 3.85 goes with r 0.65.
    double t, r;
    // Unlike the fields of Expect, these three are compared in every row.
    bool ball, flash, sparkles;
    Expect e;
};

void expectNear(double actual, double expected, const char* field) {
    // Comparing with NAN would fail for whatever value the frame has, so an unchecked field has to
    // be skipped.
    if (!std::isnan(expected)) {
        EXPECT_NEAR(actual, expected, 1e-9) << field;
    }
}

// A throw runs through fixed stretches: flight until 0.65 s, absorption until 1.1 s, then wobbles
// of 0.35 s that start at 1.2 s and 1.8 s. Halfway through the flight, at 0.325 s, the ball has
// covered half of 39, so x is -19.5; the straight line gives y 13.75 and the arc lifts it by 32.5.
// At 0.9 s, 0.25 s of the 0.45 s shrink have passed, so the scale is about 0.444, and the flash is
// 25 + 85 * 0.25 = 46.25 wide.
TEST(ThrowTimeline, FrameAtEachMomentOfAThrow) {
    // The flash is still off at exactly 0.65 s, hence the row 1e-12 later. A wobble is one full
    // swing: +22 after a quarter, -22 after three quarters, straight at 1.7 s between two of them.
    // Sparkles move 50 a second, 15 at 0.3 s, and stop at 32.5; their opacity falls by 0.4 a
    // second and reaches 0 at 2.5 s. An escaped Pokémon has drifted 30 after 0.5 s and goes no
    // further than 75.
    const Row table[] = {
        {"waiting: still, no ball",
         Phase::waiting,
         false,
         false,
         0,
         0,
         false,
         false,
         false,
         {.scale = 1, .opacity = 1, .spriteX = 0, .spriteY = 0}},
        {"launch: 39 left, 27.5 below",
         Phase::throwing,
         false,
         false,
         0,
         0,
         true,
         false,
         false,
         {.scale = 1, .opacity = 1, .ballX = -39, .ballY = 27.5, .rotation = 0}},
        {"mid-flight: above the centre, 3/4 turn",
         Phase::throwing,
         false,
         false,
         0.325,
         0,
         true,
         false,
         false,
         {.ballX = -19.5, .ballY = 13.75 - 32.5, .rotation = 270}},
        {"landed: rests below the centre",
         Phase::throwing,
         false,
         false,
         0.65,
         0,
         true,
         false,
         false,
         {.scale = 1, .opacity = 1, .ballX = 0, .ballY = 9, .rotation = 0}},
        {"flash starts 25 wide at 0.8",
         Phase::throwing,
         false,
         false,
         0.65 + 1e-12,
         0,
         true,
         true,
         false,
         {.flashWidth = 25, .flashOpacity = 0.8}},
        {"shrinking and fading",
         Phase::throwing,
         false,
         false,
         0.9,
         0,
         true,
         true,
         false,
         {.scale = 1 - 0.25 / 0.45,
          .opacity = 0.5,
          .flashWidth = 25 + 85 * 0.25,
          .flashOpacity = 0.3}},
        {"absorbed at 1.1 s, flash over",
         Phase::throwing,
         false,
         false,
         1.1,
         0,
         true,
         false,
         false,
         {.scale = 0, .opacity = 0}},
        {"no wobble before 1.2 s",
         Phase::throwing,
         false,
         false,
         1.15,
         0,
         true,
         false,
         false,
         {.rotation = 0}},
        {"wobble a quarter in: +22°",
         Phase::throwing,
         false,
         false,
         1.2 + 0.35 / 4,
         0,
         true,
         false,
         false,
         {.rotation = 22}},
        {"second wobble three quarters in: −22°",
         Phase::throwing,
         false,
         false,
         1.8 + 0.75 * 0.35,
         0,
         true,
         false,
         false,
         {.rotation = -22}},
        {"between wobbles: straight",
         Phase::throwing,
         false,
         false,
         1.2 + 0.5,
         0,
         true,
         false,
         false,
         {.rotation = 0}},
        {"caught: Pokémon hidden, sparkles start",
         Phase::caught,
         false,
         false,
         3.2,
         0,
         true,
         false,
         true,
         {.opacity = 0,
          .ballX = 0,
          .ballY = 9,
          .rotation = 0,
          .ballOpacity = 1,
          .sparkleDistance = 0,
          .sparkleOpacity = 1}},
        {"caught: full ring after 0.65 s",
         Phase::caught,
         false,
         false,
         3.85,
         0.65,
         true,
         false,
         true,
         {.sparkleDistance = 32.5, .sparkleOpacity = 1 - 0.26}},
        {"caught: sparkles gone at 2.5 s",
         Phase::caught,
         false,
         false,
         5.7,
         2.5,
         true,
         false,
         true,
         {.sparkleDistance = 32.5, .sparkleOpacity = 0}},
        {"escaped: reappears full size",
         Phase::escaped,
         false,
         false,
         3.2,
         0,
         true,
         false,
         false,
         {.scale = 1, .opacity = 1, .spriteX = 0, .spriteY = 0, .ballOpacity = 1}},
        {"escaped: drifting, ball faded after 1/3 s",
         Phase::escaped,
         false,
         false,
         3.7,
         0.5,
         true,
         false,
         false,
         {.opacity = 1 - 0.5 / 1.4, .spriteX = 30, .spriteY = -8.75, .ballOpacity = 0}},
        {"escaped: gone at 1.4 s, drift capped",
         Phase::escaped,
         false,
         false,
         5,
         2,
         true,
         false,
         false,
         {.opacity = 0, .spriteX = 75, .spriteY = -25}},
        {"reduce motion: ball rests from the start",
         Phase::throwing,
         false,
         true,
         0.2,
         0,
         true,
         false,
         false,
         {.ballX = 0, .ballY = 9, .rotation = 0}},
        {"reduce motion: no wobble",
         Phase::throwing,
         false,
         true,
         1.2 + 0.35 / 4,
         0,
         true,
         false,
         false,
         {.rotation = 0}},
        {"stone thrown: no ball, no flash",
         Phase::throwing,
         true,
         false,
         0.9,
         0,
         false,
         false,
         false,
         {}},
        {"stone caught: sparkles",
         Phase::caught,
         true,
         false,
         3.5,
         0.3,
         false,
         false,
         true,
         {.sparkleDistance = 15, .sparkleOpacity = 0.88}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        // reduceMotion goes last here, although it comes before the times in Row.
        const PokemonThrowFrame f = TL::frame(row.phase, row.stone, row.t, row.r, row.reduceMotion);
        EXPECT_EQ(f.ballVisible, row.ball);
        EXPECT_EQ(f.flashVisible, row.flash);
        EXPECT_EQ(f.sparklesVisible, row.sparkles);
        expectNear(f.spriteScale, row.e.scale, "scale");
        expectNear(f.spriteOpacity, row.e.opacity, "opacity");
        expectNear(f.spriteX, row.e.spriteX, "spriteX");
        expectNear(f.spriteY, row.e.spriteY, "spriteY");
        expectNear(f.ballX, row.e.ballX, "ballX");
        expectNear(f.ballY, row.e.ballY, "ballY");
        // Rotation has its own check with a wider tolerance, 1e-6 instead of 1e-9. A row that
        // gives no rotation compares the value with itself.
        EXPECT_NEAR(f.ballRotation, std::isnan(row.e.rotation) ? f.ballRotation : row.e.rotation,
                    1e-6);
        expectNear(f.ballOpacity, row.e.ballOpacity, "ballOpacity");
        // The width decides for both flash fields: an opacity given without a width is not
        // compared.
        if (row.flash && !std::isnan(row.e.flashWidth)) {
            expectNear(f.flashWidth, row.e.flashWidth, "flashWidth");
            expectNear(f.flashOpacity, row.e.flashOpacity, "flashOpacity");
        }
        expectNear(f.sparkleDistance, row.e.sparkleDistance, "sparkleDistance");
        expectNear(f.sparkleOpacity, row.e.sparkleOpacity, "sparkleOpacity");
    }
    // The stone dims once collected.
    EXPECT_DOUBLE_EQ(TL::frame(Phase::caught, true, 4, 1, false).stoneOpacity, 0.2);
    EXPECT_DOUBLE_EQ(TL::frame(Phase::throwing, true, 1, 0, false).stoneOpacity, 1);
}

TEST(ThrowTimeline, MovesOnlyUntilThePictureRests) {
    // Columns are phase, stone, t, r, reduce motion and the expected answer. A ball in flight or
    // wobbling moves however long it takes, even at t 30, while a stone throw or reduced motion
    // has nothing to move. After the result only r counts: a catch moves until its sparkles end at
    // 2.5 s, an escape until the Pokémon is gone at 1.4 s, so r 1 still moves and 1.6 does not.
    const std::tuple<Phase, bool, double, double, bool, bool> table[] = {
        {Phase::waiting, false, 0, 0, false, false},
        {Phase::throwing, false, 30, 0, false, true}, // wobbles until the result
        {Phase::throwing, false, 0.3, 0, true, false},
        {Phase::throwing, true, 0.3, 0, false, false},
        {Phase::caught, false, 4, 1, false, true},
        {Phase::caught, false, 6, 2.5, false, false},
        {Phase::caught, true, 4, 1, false, true},
        {Phase::escaped, false, 4, 1, false, true},
        {Phase::escaped, false, 5, 1.6, false, false},
    };
    for (const auto& [phase, stone, t, r, reduce, moving] : table)
        EXPECT_EQ(TL::moving(phase, stone, t, r, reduce), moving)
            << int(phase) << " stone " << stone << " t " << t << " r " << r;
}

// Members are destroyed in reverse order, so the animator goes before the store it points to; keep
// the store declared first. The constructor fixes the motion setting, and each test attaches the
// store itself, after any change to that setting.
struct ThrowAnimator : StoreFixture {
    std::unique_ptr<PokemonStore> store = makeStore();
    PokemonThrowAnimator animator;
    ThrowAnimator() { animator.setReduceMotion(false); }
};

TEST_F(ThrowAnimator, RedrawsDuringTheThrowAndRestsAfterTheResult) {
    animator.setStore(store.get());
    placeEncounter(*store, {25, false});
    EXPECT_FALSE(animator.ticking()); // the waiting Pokémon animates itself
    // Queue the roll just before the throw: the store shares this source, and an earlier draw
    // would use it up. Placing the encounter takes its ids from a separate source and leaves the
    // queue alone.
    random.queue(unitOutput(kCatches));
    store->throwBall(std::nullopt);
    ASSERT_TRUE(animator.ticking());
    // No time has passed yet, so this is the launch position from the table.
    EXPECT_DOUBLE_EQ(animator.ballX(), -39);
    // Frames are 33 ms apart, so the last redraw falls exactly on 0.99 s. The shrink is then 0.34
    // s old and the scale is 1 - 0.34 / 0.45, about 0.244.
    advance(990); // 30 frames: 0.99 s
    EXPECT_NEAR(animator.spriteScale(), 1 - (0.99 - 0.65) / 0.45, 1e-6);
    EXPECT_TRUE(animator.flashVisible());
    // Brings the total to 3.2 s, the moment the store settles the throw.
    advance(3200 - 990);
    ASSERT_EQ(store->encounter()->phase, Phase::caught);
    EXPECT_TRUE(animator.sparklesVisible());
    EXPECT_TRUE(animator.ticking());
    // The extra 100 ms leave room for the frame that notices the sparkles have ended.
    advance(2500 + 100);
    // The sparkles have faded: nothing moves while the result stays up.
    EXPECT_FALSE(animator.ticking());
    EXPECT_DOUBLE_EQ(animator.sparkleOpacity(), 0);
    // By 2.9 s after the result the store has dropped the encounter, and the ball must disappear
    // with it although the animator had stopped ticking.
    advance(300);
    EXPECT_FALSE(store->encounter());
    EXPECT_FALSE(animator.ballVisible());
}

TEST_F(ThrowAnimator, ReduceMotionNeverTicks) {
    // Set before the store is attached, so no frame is ever drawn with motion on.
    animator.setReduceMotion(true);
    animator.setStore(store.get());
    placeEncounter(*store, {25, false});
    // No roll is queued because the clock stands still and the result is never reached.
    store->throwBall(std::nullopt);
    EXPECT_FALSE(animator.ticking());
    EXPECT_TRUE(animator.ballVisible());
    // The ball lies at its resting place at once, where a moving throw would start at -39.
    EXPECT_DOUBLE_EQ(animator.ballX(), 0);
    EXPECT_DOUBLE_EQ(animator.ballY(), 9);
}

} // namespace
