// The swimming tank's fish: size, lane, heading, tail beat and hunger as closed formulas of
// the time and the fish, and the shop's and preview's texts and fish.
#include "app/Aquarium/SwimmingTank.h"
#include "app/Aquarium/AquariumTexts.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// A fixed time in UTC, passed in as the current time, keeps hunger independent of the machine's
// clock and time zone.
const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc());

// Builds a fish whose hunger depends only on fedSecondsAgo, counted back from kNow in whole
// milliseconds, so 100.5 becomes 100500 ms. Each call makes a new id, so two fish with equal
// arguments still differ in it.
Fish fishOf(FishSpecies species, double growth, double seed, double fedSecondsAgo = 0) {
    Fish f;
    f.id = QUuid::createUuid();
    f.species = species;
    f.birth = kNow;
    f.fed = kNow.addMSecs(-qint64(fedSecondsAgo * 1000));
    f.growth = growth;
    f.seed = seed;
    return f;
}

TEST(SwimmingTank, SpriteSizeFollowsSpeciesAndGrowth) {
    const QSizeF tank(600, 400);
    // The width is 1.6 times the height (20.4 × 1.6 = 32.64), not the 14:9 of the guppy's pixel
    // grid.
    const auto guppy =
        SwimmingTank::sprite(fishOf(FishSpecies::guppy, 1, 0.3), 0, tank, true, kNow);
    EXPECT_NEAR(guppy.size.height(), 20.4, 1e-9);
    EXPECT_NEAR(guppy.size.width(), 32.64, 1e-9);
    // Growth 0 is the smallest a dragon gets in these tests, and it is still taller than the fully
    // grown guppy above.
    const auto dragon =
        SwimmingTank::sprite(fishOf(FishSpecies::dragon, 0, 0.3), 0, tank, true, kNow);
    EXPECT_NEAR(dragon.size.height(), 26.4864, 1e-9);
}

TEST(SwimmingTank, LaneHeadingAndTailBeat) {
    const QSizeF tank(600, 400);
    // Seed 0 at t 0: the middle of the tank, at 0.24 of its height, heading right, frame 0.
    const auto a = SwimmingTank::sprite(fishOf(FishSpecies::koi, 1, 0), 0, tank, false, kNow);
    // At seed 0 and time 0 the sway is at its centre, so x is exactly half the width and any
    // offset in the formula shows up.
    EXPECT_NEAR(a.centre.x(), 300, 1e-9);
    EXPECT_NEAR(a.centre.y(), 0.24 * 400, 1e-9);
    EXPECT_FALSE(a.mirrored);
    EXPECT_EQ(a.frame, 0);
    // A quarter of a second later the tail has beaten once.
    EXPECT_EQ(SwimmingTank::sprite(fishOf(FishSpecies::koi, 1, 0), 0.25, tank, false, kNow).frame,
              1);
    // Seed 0.5 starts half a lap on: heading left, so drawn mirrored.
    EXPECT_TRUE(
        SwimmingTank::sprite(fishOf(FishSpecies::koi, 1, 0.5), 0, tank, false, kNow).mirrored);
    // Two fish with the same values overlap; another seed takes another lane.
    const Fish f = fishOf(FishSpecies::angel, 0.4, 0.7);
    Fish twin = f;
    // Only the id changes, which shows that the position is computed without it.
    twin.id = QUuid::createUuid();
    EXPECT_EQ(SwimmingTank::sprite(f, 55, tank, false, kNow).centre,
              SwimmingTank::sprite(twin, 55, tank, false, kNow).centre);
    twin.seed = 0.2;
    // Heights are compared rather than whole centres, since a different seed could also shift x
    // and hide two fish sharing a lane.
    EXPECT_NE(SwimmingTank::sprite(f, 55, tank, false, kNow).centre.y(),
              SwimmingTank::sprite(twin, 55, tank, false, kNow).centre.y());
    // Bobbing never leaves 0.16 … 0.86 of the height, nor the sway the middle 80 %.
    for (double seed : {0.0, 0.5, 0.999999})
        for (double t = 0; t < 200; t += 0.7) {
            // For this 600 × 400 tank the limits are y from 64 to 344 and x from 60 to 540. They
            // apply to the centre of the sprite, not its edges, and 1e-9 absorbs floating-point
            // rounding.
            const auto s =
                SwimmingTank::sprite(fishOf(FishSpecies::dragon, 1, seed), t, tank, false, kNow);
            EXPECT_GE(s.centre.y(), 0.16 * 400 - 1e-9);
            EXPECT_LE(s.centre.y(), 0.86 * 400 + 1e-9);
            EXPECT_GE(s.centre.x(), 0.1 * 600 - 1e-9);
            EXPECT_LE(s.centre.x(), 0.9 * 600 + 1e-9);
        }
}

TEST(SwimmingTank, OnlyAnInteractiveTankMarksHungryFish) {
    const QSizeF tank(300, 200);
    // The limit itself is not yet hungry: 100 s passes as fed, 100.5 s does not. The last row is
    // long past the limit, yet stays unmarked and fully opaque because the tank is not
    // interactive.
    const struct {
        double fedAgo;
        bool interactive, hungry;
    } rows[] = {{100, true, false}, {100.5, true, true}, {1000, false, false}};
    for (const auto& row : rows) {
        const auto s = SwimmingTank::sprite(fishOf(FishSpecies::guppy, 1, 0.5, row.fedAgo), 0, tank,
                                            row.interactive, kNow);
        EXPECT_EQ(s.hungry, row.hungry) << row.fedAgo;
        EXPECT_EQ(s.opacity, row.hungry ? 0.45 : 1.0);
    }
}

TEST(SwimmingTank, StillWaterImageIsBounded) {
    // An empty tank gives a null image rather than one of size 0.
    EXPECT_TRUE(SwimmingTank::stillWater({0, 0}, 2).isNull());
    // At scale 2 this would be 200000 pixels wide, so the width has to be capped at kMaxImageSide.
    const QImage huge = SwimmingTank::stillWater({100000, 300}, 2);
    EXPECT_LE(huge.width(), SwimmingTank::kMaxImageSide);
    EXPECT_EQ(SwimmingTank::stillWater({300, 200}, 2).size(), QSize(600, 400));
}

// The language is shared by the whole process. GoogleTest builds a new fixture for each test, so
// the constructor selects English before the texts are read, and the destructor leaves vi selected
// for whatever runs next.
class AquariumTextsTest : public ::testing::Test {
protected:
    AquariumTextsTest() { setCurrentAppLang(AppLang::en); }
    ~AquariumTextsTest() override { setCurrentAppLang(AppLang::vi); }
};

TEST_F(AquariumTextsTest, ShopTexts) {
    using namespace AquariumTexts;
    // Hunger takes precedence over growth: this dragon is an adult, but at 101 s the label asks
    // for food. One second earlier, in the next check, it is still described as an adult.
    EXPECT_EQ(growthLabel(fishOf(FishSpecies::dragon, 1, 0, 101), kNow),
              QStringLiteral("😴 Hungry — feed it!"));
    EXPECT_EQ(growthLabel(fishOf(FishSpecies::dragon, 1, 0, 100), kNow),
              QStringLiteral("Adult · drops coins ×1.6"));
    // The percentage is cut, not rounded: 99.9 shows as 99, so a juvenile is not announced as 100%
    // grown.
    EXPECT_EQ(growthLabel(fishOf(FishSpecies::koi, 0.999, 0), kNow),
              QStringLiteral("Juvenile · 99% grown"));
    EXPECT_EQ(sellLabel(fishOf(FishSpecies::guppy, 0, 0)), QStringLiteral("Sell 6 🪙"));
    EXPECT_EQ(sellLabel(fishOf(FishSpecies::dragon, 1, 0)), QStringLiteral("Sell 8100 🪙"));
    EXPECT_EQ(buyLabel(FishSpecies::koi, false), QStringLiteral("280 🪙"));
    // A full tank replaces the price, so the same species gives a different label.
    EXPECT_EQ(buyLabel(FishSpecies::koi, true), L(QStringLiteral("aqua.full")));
    EXPECT_EQ(coinRate(FishSpecies::goldfish), QStringLiteral("≈ 3 coins every 11s"));
    EXPECT_EQ(fleetHeader(0, 4), QStringLiteral("YOUR FISH (0/4) — SELL TO FREE SPACE"));
    EXPECT_EQ(fishCount(3, 4), QStringLiteral("3/4"));
}

TEST_F(AquariumTextsTest, PreviewSwimsDemoFishOnlyForAnEmptyTank) {
    // An empty list is what brings in the demo fish; a single real fish, as below, is enough to
    // keep them out.
    const QList<Fish> demo = AquariumTexts::previewFish({}, kNow);
    ASSERT_EQ(demo.size(), 3);
    EXPECT_EQ(demo[0].species, FishSpecies::goldfish);
    EXPECT_EQ(demo[1].species, FishSpecies::koi);
    EXPECT_EQ(demo[2].species, FishSpecies::angel);
    EXPECT_EQ(demo[1].growth, 1.0);
    EXPECT_EQ(demo[2].seed, 0.85);
    // Fed at the moment passed in, so the demo fish do not start out hungry.
    EXPECT_EQ(demo[0].fed, kNow);
    // Ids are made anew on each call, so they cannot be used to match demo fish between two calls.
    EXPECT_NE(demo[0].id, AquariumTexts::previewFish({}, kNow)[0].id);

    const QList<Fish> tank{fishOf(FishSpecies::guppy, 0.2, 0.1)};
    EXPECT_EQ(AquariumTexts::previewFish(tank, kNow), tank);
}

} // namespace
} // namespace nimbrel
