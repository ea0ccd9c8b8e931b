// The island pet's placement and walk, and the flip-book, on a manual clock.
#include "app/Pets/PetMotion.h"
#include "app/Pets/PetSpritePlayer.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nimbrel;
using namespace std::chrono_literals;

// Checks the pet's movement first as plain arithmetic, then as objects driven by time.
// PetMotion::place turns a layer's size, a phase from 0 to 1 and some limits into a centre, side,
// facing and opacity. PetWalker and PetSpritePlayer run on a FrameTicker fed by the
// ManualScheduler, so they move when a test advances it. Advancing the clock alone passes time
// without a beat, which stands for a pause or a sleeping machine.
TEST(PetPlacement, WalksATriangleAndMirrorsOnTheWayBack) {
    PetDecorInput in;
    in.width = 240;
    in.height = 40;
    in.petHeight = 40;
    const double travel = 200;
    const struct {
        double phase;
        double fraction;
        int facing;
    } cases[] = {{0, 0, 1}, {0.25, 0.5, 1}, {0.5, 1, -1}, {0.75, 0.5, -1}, {0.999, 0.002, -1}};
    // The first half of the phase walks out and the second walks back: 0.25 and 0.75 both give 0.5
    // × 200 + 20 = 120, facing 1 and then -1. The turn at 0.5 already faces -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        in.phase = c.phase;
        const auto p = PetMotion::place(in);
        EXPECT_TRUE(p.moving);
        EXPECT_NEAR(p.centerX, travel * c.fraction + 20, 1e-9);
        EXPECT_EQ(p.facing, c.facing);
        EXPECT_DOUBLE_EQ(p.centerY, 20);
    }
}

TEST(PetPlacement, RestsAtItsSpotWhenItCannotWalk) {
    const struct {
        const char* name;
        double width;
        bool walk;
        bool playing;
        // The centre is posX, held within 0 to 1, times the travel plus half a side: 0.25 × 200 +
        // 20 = 70. A width of 44 leaves a travel of 4, giving 0.5 × 4 + 20 = 22.
        double posX;
        double centerX;
    } cases[] = {
        {"walk off", 240, false, true, 0.5, 120},
        {"not playing rests at posX, not where it was", 240, true, false, 0.25, 70},
        {"travel of 4 or less never walks", 44, true, true, 0.5, 22},
        {"posX above 1 rests at the right end", 240, false, true, 1.2, 220},
        {"posX below 0 at the left end", 240, false, true, -0.5, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PetDecorInput in;
        in.width = c.width;
        in.height = 40;
        in.petHeight = 40;
        in.walk = c.walk;
        in.playing = c.playing;
        in.posX = c.posX;
        // A walking pet would face -1 at this phase, so facing 1 below shows that a resting pet
        // ignores it.
        in.phase = 0.75;
        const auto p = PetMotion::place(in);
        EXPECT_FALSE(p.moving);
        EXPECT_DOUBLE_EQ(p.centerX, c.centerX);
        EXPECT_EQ(p.facing, 1);
    }
}

TEST(PetPlacement, FadesAndShrinksWithTheLayer) {
    PetDecorInput in;
    in.width = 300;
    in.petHeight = 40;
    in.fadeLo = 40;
    in.fadeHi = 80;
    in.height = 60;
    // Opacity is how far the height has come from fadeLo to fadeHi: (60 - 40) / (80 - 40) = 0.5.
    // Below fadeLo it stays at 0.
    EXPECT_DOUBLE_EQ(PetMotion::place(in).opacity, 0.5);
    in.height = 30;
    EXPECT_DOUBLE_EQ(PetMotion::place(in).opacity, 0);
    // Equal bounds would make that a division by zero; they turn fading off instead.
    in.fadeHi = in.fadeLo;
    EXPECT_DOUBLE_EQ(PetMotion::place(in).opacity, 1) << "fading is off unless hi > lo";
    in.liveHeight = true;
    in.height = 50;
    in.bottomInset = 4;
    const auto p = PetMotion::place(in);
    // With liveHeight the side follows the layer, here half of 50 rather than the petHeight of 40.
    // The pet's lower edge stays bottomInset above the layer's.
    EXPECT_DOUBLE_EQ(p.side, 25);
    EXPECT_DOUBLE_EQ(p.centerY, 50 - 12.5 - 4);
}

namespace {
// Whether (x, y) lies inside a box of `width` × `height` whose side walls stand `wall` in
// and whose lower corners are quarter circles of `radius` (y down).
bool insideOutline(double x, double y, double width, double height, double wall, double radius) {
    const double left = wall, right = width - wall;
    if (x < left - 1e-9 || x > right + 1e-9 || y > height + 1e-9)
        return false;
    if (y < height - radius)
        return true;
    // Takes the centre of the nearer corner circle, or x itself between the two, where the check
    // becomes a flat floor. Open island: the left centre is (44, 158), and the point (12, 190) is
    // about 45 from it, more than 32, so it is outside.
    const double cx = x < left + radius ? left + radius : (x > right - radius ? right - radius : x);
    const double cy = height - radius;
    return std::hypot(x - cx, y - cy) <= radius + 1e-9;
}
} // namespace

// The open island (its outline's walls inside the flare, lower corners of 32) and the closed
// one (the layer padded 8 in from the island, corners of 20): at every step of the walk and
// at both resting ends the pet's whole square stays inside the outline. Without the outline
// the pet's square would stick out past the corner at the ends of its walk.
TEST(PetPlacement, StaysInsideTheOutlinesRoundedCorners) {
    const struct {
        const char* name;
        double width, height, pet, bottomInset, wall, radius;
        bool liveHeight;
    } cases[] = {
        {"open island", 640, 190, 38, 4, 12, 32, true},
        {"closed island", 327, 38, 32, 1, 3, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PetDecorInput in;
        in.width = c.width;
        in.height = c.height;
        in.petHeight = c.pet;
        in.bottomInset = c.bottomInset;
        in.liveHeight = c.liveHeight;
        // Four corners are enough: the outline has no inward bends, so a square with its corners
        // inside lies inside as a whole.
        const auto cornersInside = [&](const PetDecorPlacement& p) {
            const double l = p.centerX - p.side / 2, r = p.centerX + p.side / 2;
            const double t = p.centerY - p.side / 2, b = p.centerY + p.side / 2;
            for (const double x : {l, r})
                for (const double y : {t, b})
                    if (!insideOutline(x, y, c.width, c.height, c.wall, c.radius))
                        return false;
            return true;
        };
        // With no wall or radius given, the walk starts with the pet's left edge at 0, outside a
        // wall standing 12 or 3 in.
        in.phase = 0;
        EXPECT_FALSE(cornersInside(PetMotion::place(in))) << "the fault the outline mends";

        in.wallInset = c.wall;
        in.cornerRadius = c.radius;
        for (double phase = 0; phase < 1; phase += 0.01) {
            in.phase = phase;
            const auto p = PetMotion::place(in);
            // A resting pet could pass the corner check without testing the walk, so each step
            // must be moving.
            ASSERT_TRUE(p.moving);
            EXPECT_TRUE(cornersInside(p)) << "phase " << phase;
        }
        in.walk = false;
        for (const double spot : {0.0, 1.0}) {
            in.posX = spot;
            EXPECT_TRUE(cornersInside(PetMotion::place(in))) << "resting at " << spot;
        }
    }
    EXPECT_DOUBLE_EQ(PetMotion::cornerClearance(20, 20), 0) << "above the corner's curve";
    EXPECT_DOUBLE_EQ(PetMotion::cornerClearance(0, 1), 0);
}

// The closed island's slots (the clock on the left, a battery on the right): the walking pet
// keeps kClearGap from both, and hides when what is left between them cannot hold it.
TEST(PetPlacement, KeepsClearOfTheSlotsOrHides) {
    PetDecorInput in;
    in.width = 327;
    in.height = 38;
    in.petHeight = 32;
    in.bottomInset = 1;
    in.wallInset = 3;
    in.cornerRadius = 20;
    in.clearLeft = 12 + 46; // the clock's digits
    in.clearRight = 12 + 30;
    for (double phase = 0; phase < 1; phase += 0.01) {
        in.phase = phase;
        const auto p = PetMotion::place(in);
        ASSERT_TRUE(p.moving);
        EXPECT_GE(p.centerX - p.side / 2, in.clearLeft + PetMotion::kClearGap - 1e-9) << phase;
        EXPECT_LE(p.centerX + p.side / 2, in.width - in.clearRight - PetMotion::kClearGap + 1e-9)
            << phase;
        EXPECT_DOUBLE_EQ(p.opacity, 1);
    }
    // This leaves 327 - 300 = 27, less than the pet's 32 even before the gaps.
    in.clearLeft = in.clearRight = 150;
    const auto p = PetMotion::place(in);
    EXPECT_FALSE(p.moving);
    EXPECT_DOUBLE_EQ(p.opacity, 0) << "no room between the slots";
}

TEST(PetWalker, AdvancesBySteadyTimeAndSkipsSleep) {
    ManualClock clock;
    ManualScheduler scheduler(clock);
    FrameTicker ticker(scheduler);
    PetWalker walker(clock, ticker);
    walker.start();
    EXPECT_TRUE(ticker.isTicking());
    // A cycle takes 45 s at speed 1. The tolerance below covers time since the last beat: 33 ms is
    // about 0.0007 of a cycle.
    scheduler.advance(4500ms); // a tenth of a cycle at speed 1
    EXPECT_NEAR(walker.phase(), 0.1, 1e-3);

    walker.stop();
    EXPECT_FALSE(ticker.isTicking()) << "a stopped walker costs nothing";
    // Time passes with no beat. start must count from its own moment, or these 3 s would enter the
    // next step.
    clock.advance(3000ms);
    const double held = walker.phase();
    walker.start();
    scheduler.advance(33ms);
    EXPECT_NEAR(walker.phase(), held + 0.033 / 45, 1e-6) << "resumes where it stopped";

    // The machine sleeps 3 s between two beats: one ordinary step, not 3 s.
    clock.advance(3000ms);
    // Called by hand, since the clock alone fires no beat. The gap counts as 1/60 s; in full it
    // would add about 0.067 to the phase.
    walker.tick();
    EXPECT_NEAR(walker.phase(), held + (0.033 + 1.0 / 60) / 45, 1e-6);
}

TEST(PetWalker, SpeedHasAFloorAndThePhaseWraps) {
    // The arguments are phase, speed and seconds. Speed 0 is raised to 0.05, so the phase still
    // grows by 0.0005.
    EXPECT_NEAR(PetMotion::advance(0, 0, 0.45), 0.05 * 0.45 / 45, 1e-12);
    // 0.995 + 0.45 / 45 = 1.005, which wraps to 0.005.
    EXPECT_NEAR(PetMotion::advance(0.995, 1, 0.45), 0.005, 1e-12);
    EXPECT_DOUBLE_EQ(PetMotion::advance(0.3, 1, 0), 0.3);
    EXPECT_DOUBLE_EQ(PetMotion::advance(0.3, 1, -1), 0.3);
}

namespace {
// Each call makes new images, so two results of clipOf(3) look alike but are different images to
// the player.
PetClip clipOf(int frames) {
    PetClip clip;
    for (int i = 0; i < frames; ++i) {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(QColor(i, 0, 0));
        clip.frames.append(image);
    }
    return clip;
}
} // namespace

TEST(PetSpritePlayer, StepsAtItsRateAndHoldsWhenPaused) {
    ManualClock clock;
    ManualScheduler scheduler(clock);
    FrameTicker ticker(scheduler);
    int shown = 0;
    PetSpritePlayer player(ticker, [&] { ++shown; });
    const PetClip clip = clipOf(3);
    player.configure(clip, 6, true);
    EXPECT_TRUE(player.timerRunning());
    scheduler.advance(1000ms); // 6 frames a second on a 33 ms beat: every 5th beat
    EXPECT_EQ(player.index(), 6 % 3);
    // The first 1000 ms held 30 beats, so 6 steps, back at frame 0. By 1170 ms there are 35 beats
    // and a 7th step, so frame 1 shows and holding the place can be told from a restart.
    scheduler.advance(170ms);
    const int at = player.index();

    player.configure(clip, 6, false);
    EXPECT_FALSE(player.timerRunning());
    scheduler.advance(1000ms);
    EXPECT_EQ(player.index(), at) << "paused on the frame that was showing";

    player.configure(PetClip{clip.frames}, 6, true);
    EXPECT_EQ(player.index(), at) << "the same images keep the animation's place";
    player.configure(clip, 12, true);
    EXPECT_EQ(player.index(), at) << "a new rate keeps the frame";
    // Equal pixels in newly made images still count as another clip.
    player.configure(clipOf(3), 12, true);
    EXPECT_EQ(player.index(), 0) << "a new clip starts at its first frame";
}

TEST(PetSpritePlayer, StillFramesRunNoTimer) {
    ManualClock clock;
    ManualScheduler scheduler(clock);
    FrameTicker ticker(scheduler);
    PetSpritePlayer player(ticker);
    const struct {
        const char* name;
        int frames;
        double fps;
    } cases[] = {{"empty", 0, 6}, {"one frame", 1, 6}, {"fps 0", 3, 0}, {"fps below 0", 3, -2}};
    // One player goes through all the cases, and a clip without a timer must still show its frame
    // unless it is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player.configure(clipOf(c.frames), c.fps, true);
        EXPECT_FALSE(player.timerRunning());
        EXPECT_EQ(player.current().isNull(), c.frames == 0);
    }
    EXPECT_FALSE(ticker.isTicking());
}
