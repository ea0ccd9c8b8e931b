// The island's background and compact rules: tint, weather fall-backs, the fill of every
// kind, the shadows, and the numbers of the compact pieces.
#include "app/Island/Looks/IslandLooks.h"
#include "app/Music/VisualizerViews.h"
#include "tests/Island/Looks/LooksFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace nimbrel {
namespace {

using namespace IslandLooks;

// Takes doubles so that the tables can use plain literals, and narrows them here because QColor
// works with floats.
QColor rgba(double r, double g, double b, double a) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// Works on its own copy, so kPicked can be reused with several alphas.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// Colours compared to 8 bits per channel, as they are painted.
::testing::AssertionResult sameColors(const QList<QColor>& actual, const QList<QColor>& expected) {
    // HexArgb keeps the alpha in the failure message. Without it, two colours that differ only in
    // opacity would print alike.
    auto text = [](const QList<QColor>& list) {
        QStringList out;
        for (const QColor& c : list)
            out << c.name(QColor::HexArgb);
        return out.join(u' ').toStdString();
    };
    // The sizes are compared first and the loop runs only while they match, so the expected list
    // is never indexed past its end.
    bool same = actual.size() == expected.size();
    for (qsizetype i = 0; same && i < actual.size(); ++i)
        same = actual[i].rgba() == expected[i].rgba();
    // On success no text is built. On failure both lists are printed in full, since a shifted or
    // missing colour is easier to see that way than from one index.
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << text(actual) << ", want " << text(expected);
}

// Without a title the result is nullopt rather than a colour, so callers can tell that nothing is
// playing from artwork that happens to be black.
TEST(ArtworkTint, NoTintWithoutATitle) {
    EXPECT_EQ(artworkTint(QString(), Qt::red), std::nullopt);
    EXPECT_EQ(artworkTint(QStringLiteral("Song"), Qt::red), QColor(Qt::red));
}

class WeatherFallbacks : public test::LooksFixture {};

// The sources are tried in a fixed order: test mode, then the reading, then code 3. The reading
// with 61 is passed again in the last step, so 95 shows that test mode wins over a reading that is
// present.
TEST_F(WeatherFallbacks, CodeComesFromTestModeThenWeatherThenOvercast) {
    EXPECT_EQ(wxCode(*settings, std::nullopt), 3) << "no weather: overcast";
    EXPECT_EQ(wxCode(*settings, WeatherReading{61, true}), 61);
    settings->setWeatherTestMode(true);
    settings->setWeatherTestCode(95);
    EXPECT_EQ(wxCode(*settings, WeatherReading{61, true}), 95) << "test mode wins";
}

// Without a reading the day starts at 6:00 and ends just before 18:00. The cases sit on both sides
// of each edge: 5:59 is night, 6:00 is day, 17:59 is day and 18:00 is night.
TEST_F(WeatherFallbacks, DayFollowsTheLocalHourWithoutWeather) {
    struct Case {
        QTime time;
        bool day;
    };
    for (const Case& c :
         {Case{QTime(5, 59), false}, Case{QTime(6, 0), true}, Case{QTime(17, 59), true},
          Case{QTime(18, 0), false}, Case{QTime(0, 0), false}, Case{QTime(12, 0), true}})
        EXPECT_EQ(wxDay(*settings, std::nullopt, c.time), c.day) << c.time.toString().toStdString();

    // Noon would count as day by the clock, so false has to come from the reading.
    EXPECT_FALSE(wxDay(*settings, WeatherReading{3, false}, QTime(12, 0))) << "weather's own flag";
    settings->setWeatherTestMode(true);
    settings->setWeatherTestDay(false);
    EXPECT_FALSE(wxDay(*settings, WeatherReading{3, true}, QTime(12, 0))) << "test mode wins";
    // The reverse of the step before: test mode makes 23:00 a day although the clock alone would
    // make it night.
    settings->setWeatherTestDay(true);
    EXPECT_TRUE(wxDay(*settings, std::nullopt, QTime(23, 0)));
}

// The weather and season scenes: the character only on the open island, in the rain or in
// winter, when switched on; the sky only with the island's effects (and, for the weather,
// its animation switch).
TEST_F(WeatherFallbacks, ScenesShowTheirCharacterAndSkyOnlyWhenDue) {
    // Code 51 counts as rain for the character, so the cases below fail to show it for their own
    // reason and not because of the weather.
    const WeatherReading drizzle{51, true};
    const QTime noon(12, 0);
    // The last two arguments are whether the island is open and whether its effects run. Here it
    // is closed with effects, so the sky moves but the character stays away.
    SceneLook look = sceneLook(*settings, IslandBackground::weather, drizzle, noon, false, true);
    EXPECT_EQ(look.kind, SceneKind::weather);
    EXPECT_EQ(look.code, 51);
    EXPECT_FALSE(look.characterShown) << "closed";
    EXPECT_TRUE(look.animated);
    EXPECT_EQ(look.frameIntervalMs, kClosedSceneFrameMs) << "half the frames on the closed strip";
    look = sceneLook(*settings, IslandBackground::weather, drizzle, noon, true, true);
    EXPECT_TRUE(look.characterShown);
    EXPECT_EQ(look.character, int(RainCharacter::boy));
    EXPECT_EQ(look.frameIntervalMs, 33) << "30 frames a second on the open island";
    settings->setIslandCharacterOn(false);
    EXPECT_FALSE(
        sceneLook(*settings, IslandBackground::weather, drizzle, noon, true, true).characterShown);
    // Switched on again so that snow is the only reason left for the missing character in the next
    // check.
    settings->setIslandCharacterOn(true);
    EXPECT_FALSE(
        sceneLook(*settings, IslandBackground::weather, WeatherReading{73, true}, noon, true, true)
            .characterShown)
        << "snow is not rain";
    EXPECT_FALSE(
        sceneLook(*settings, IslandBackground::weather, drizzle, noon, true, false).animated)
        << "no effects: no sky";
    // From here on the weather's animation switch is off while the effects stay on, which
    // separates this reason for a still sky from the one just above.
    settings->setWeatherAnimated(false);
    EXPECT_FALSE(
        sceneLook(*settings, IslandBackground::weather, drizzle, noon, true, true).animated);

    settings->setSeasonType(SeasonType::summer);
    // Kept off for the season on purpose: animated must still be true, as only the weather sky
    // obeys this switch.
    settings->setWeatherAnimated(false);
    look = sceneLook(*settings, IslandBackground::season, std::nullopt, noon, true, true);
    EXPECT_EQ(look.kind, SceneKind::season);
    EXPECT_EQ(look.season, Season::summer);
    EXPECT_FALSE(look.characterShown) << "only in winter";
    EXPECT_TRUE(look.animated) << "the season sky knows no animation switch";
    settings->setSeasonType(SeasonType::winter);
    settings->setWinterCharacter(WinterCharacter::kid5);
    look = sceneLook(*settings, IslandBackground::season, std::nullopt, noon, true, true);
    EXPECT_TRUE(look.characterShown);
    // The look carries the character as a plain int whose enum depends on the scene: RainCharacter
    // for weather, WinterCharacter for a season. Comparing it without looking at the kind would
    // mix up the two.
    EXPECT_EQ(look.character, int(WinterCharacter::kid5));
    // A kind without a scene yields none even though it rains, the island is open and the effects
    // run.
    EXPECT_EQ(sceneLook(*settings, IslandBackground::solid, drizzle, noon, true, true).kind,
              SceneKind::none);
}

// One row of the table. A tint of nullopt means that there is no artwork colour to follow, and an
// empty setUp would leave the fixture's settings alone. The expected look is a whole
// BackgroundLook, so members that a row does not mention are expected at their defaults.
struct LookCase {
    const char* name;
    IslandBackground kind;
    std::function<void(Settings&)> setUp;
    std::optional<QColor> tint;
    BackgroundLook want;
};

// Lets GoogleTest print the case by name. It has to be in the same namespace as LookCase to be
// found.
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

const QColor kPicked = QColor(200, 40, 90);
// The glow colours are written out as numbers instead of being asked from the code under test, so
// a changed palette fails here.
const QList<QColor> kNeon = {rgba(0.2, 1, 0.95, 1), rgba(1, 0.2, 0.85, 1)};
// The first and last colours are the same, so the gradient that runs round the island meets itself
// without a visible seam.
const QList<QColor> kLed = {QColor(255, 59, 48),  QColor(255, 149, 0),  QColor(255, 204, 0),
                            QColor(52, 199, 89),  QColor(50, 173, 230), QColor(0, 122, 255),
                            QColor(175, 82, 222), QColor(255, 59, 48)};

// The base of all expected looks: a fill and no rim. An empty list stands for a body that is left
// unfilled.
BackgroundLook body(QList<QColor> fill, bool hairline = false) {
    BackgroundLook look;
    look.fill = std::move(fill);
    look.hairline = hairline;
    return look;
}
// A glowing look has exactly one fill colour and no hairline. What differs between the rows is
// whether the rim runs round the island or straight across it.
BackgroundLook glowing(QColor fill, QList<QColor> colors, bool angular) {
    BackgroundLook look = body({fill});
    look.rim = Rim::glow;
    look.rimColors = std::move(colors);
    look.rimAngular = angular;
    return look;
}

// The value is captured by copy because the returned function runs much later, inside the test,
// when the parameter no longer exists.
auto opacity(double o) {
    return [o](Settings& s) {
        s.setOpacity(o);
    };
}
// Sets the opacity together with the picked colour, so a row shows both that the colour is used
// and that its alpha is the opacity.
auto customColor(double o) {
    return [o](Settings& s) {
        s.setOpacity(o);
        s.setIslandColorCustom(true);
        s.setIslandColor(kPicked);
    };
}
// Leaves the opacity as the fixture set it. The rows that use this expect opaque colours, so they
// depend on a starting opacity of 1.
void followMusic(Settings& s) {
    s.setIslandColorCustom(true);
    s.setIslandColorSyncMusic(true);
}

class BackgroundLooks : public test::LooksFixture,
                        public ::testing::WithParamInterface<LookCase> {};

TEST_P(BackgroundLooks, PaintsTheKindWithTheSettingsColours) {
    const LookCase& c = GetParam();
    if (c.setUp)
        c.setUp(*settings);
    // The kind is passed as an argument and is not stored in the settings, so the table also shows
    // that the look follows the argument.
    const BackgroundLook look = backgroundLook(*settings, c.kind, c.tint);
    // Fill and rim colours are compared at 8 bits per channel. Plain QColor equality would also
    // see differences that come only from making one colour from floats and the other from
    // integers.
    EXPECT_TRUE(sameColors(look.fill, c.want.fill)) << "fill";
    EXPECT_EQ(look.hairline, c.want.hairline);
    EXPECT_EQ(look.rim, c.want.rim);
    EXPECT_TRUE(sameColors(look.rimColors, c.want.rimColors)) << "rim colours";
    EXPECT_EQ(look.rimAngular, c.want.rimAngular);
}

// The material colour brings its own alpha. The row that uses this sets an opacity of 0.4, which
// must leave no trace in the fill.
BackgroundLook glass() {
    BackgroundLook look = body({glassMaterialColor()});
    look.rim = Rim::glass;
    return look;
}

// The first row passes a red tint without the custom colour and still expects black, so a tint
// alone changes nothing. For the glowing kinds the fill's alpha is the larger of the opacity and
// 0.82: 0.3 becomes 0.82 and 0.95 stays. The names serve as test names through the generator at
// the end, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BackgroundLooks,
    ::testing::Values(
        LookCase{"SolidBlackAtOpacity", IslandBackground::solid, opacity(0.6), Qt::red,
                 body({rgba(0, 0, 0, 0.6)})},
        LookCase{"SolidCustomColour", IslandBackground::solid, customColor(0.8), std::nullopt,
                 body({withAlpha(kPicked, 0.8)})},
        LookCase{"SolidCustomFollowsMusic", IslandBackground::solid, followMusic, QColor(Qt::green),
                 body({QColor(Qt::green)})},
        LookCase{"SolidCustomFollowsMusicWithoutTitleIsBlack", IslandBackground::solid, followMusic,
                 std::nullopt, body({QColor(Qt::black)})},
        LookCase{"ClassicWhiteLevels", IslandBackground::classic, opacity(0.5), std::nullopt,
                 body({rgba(0.17, 0.17, 0.17, 0.5), rgba(0.02, 0.02, 0.02, 0.5)}, true)},
        LookCase{"ClassicCustomPickedThenShade", IslandBackground::classic, customColor(0.9),
                 std::nullopt,
                 body({withAlpha(kPicked, 0.9), withAlpha(Settings::shade(kPicked), 0.9)}, true)},
        LookCase{"NeonLowOpacityFloorsAt082", IslandBackground::neon, opacity(0.3), std::nullopt,
                 glowing(rgba(0, 0, 0, 0.82), kNeon, false)},
        LookCase{"NeonHighOpacityKept", IslandBackground::neon, opacity(0.95), std::nullopt,
                 glowing(rgba(0, 0, 0, 0.95), kNeon, false)},
        LookCase{"LedGoesRound", IslandBackground::led, opacity(0.3), std::nullopt,
                 glowing(rgba(0, 0, 0, 0.82), kLed, true)},
        LookCase{"LedCustomIsLinearPickedAndShade", IslandBackground::led, customColor(1),
                 std::nullopt, glowing(Qt::black, {kPicked, Settings::shade(kPicked)}, false)},
        LookCase{"GlassIsTheMaterialWithoutOpacity", IslandBackground::liquidGlass, opacity(0.4),
                 std::nullopt, glass()},
        // Their scenes paint the gradient over an unfilled body.
        LookCase{"WeatherLeavesTheBodyToItsScene", IslandBackground::weather, opacity(0.7),
                 std::nullopt, body({})},
        LookCase{"SeasonLeavesTheBodyToItsScene", IslandBackground::season, customColor(1),
                 std::nullopt, body({})},
        LookCase{"VideoPaintsSolidForNow", IslandBackground::video, opacity(1), std::nullopt,
                 body({QColor(Qt::black)})}),
    [](const auto& info) { return std::string(info.param.name); });

// This is a plain TEST_F on a class that also takes parameters. It runs once, outside the table,
// and must not call GetParam(), which has no value here.
TEST_F(BackgroundLooks, GlowColoursAgreeWithTheSettingsForTheStoredKind) {
    for (const IslandBackground kind : {IslandBackground::neon, IslandBackground::led}) {
        for (const bool custom : {false, true}) {
            // The settings' own glow functions work from the stored kind, while backgroundLook
            // gets the kind as an argument. Storing the same kind first is what makes the two
            // answers comparable.
            settings->setIslandBackground(kind);
            settings->setIslandColorCustom(custom);
            // The same blue goes to both sides, so a tint that only one of them used would show as
            // a difference.
            const BackgroundLook look = backgroundLook(*settings, kind, QColor(Qt::blue));
            EXPECT_TRUE(sameColors(look.rimColors, settings->islandGlowColors(QColor(Qt::blue))));
            EXPECT_EQ(look.rimAngular, settings->islandGlowAngular());
        }
    }
}

// Opacity scales only the alpha, and being open changes only the radius and the offset. The wide
// shadow has 0.3 of the opacity and the near one 0.22, so opacity 0.5 gives 0.15 and 0.11. The
// wide shadow comes first in the result.
TEST(IslandShadows, RadiiOffsetsAndOpacitiesFollowOpenAndOpacity) {
    const auto open = islandShadows(0.5, true);
    EXPECT_EQ(open[0], (Shadow{rgba(0, 0, 0, 0.15), 18, QPointF(0, 9)}));
    EXPECT_EQ(open[1], (Shadow{rgba(0, 0, 0, 0.11), 6, QPointF(0, 2)}));
    const auto closed = islandShadows(1, false);
    EXPECT_EQ(closed[0], (Shadow{rgba(0, 0, 0, 0.3), 10, QPointF(0, 5)}));
    EXPECT_EQ(closed[1], (Shadow{rgba(0, 0, 0, 0.22), 3, QPointF(0, 1)}));
}

// Height 32 gives 32 − 8 = 24. Height 18 would give 10 and is raised to 12, and 50 would give 42
// and is cut to 30. The corner is the size × 7 / 30, so it grows with the picture: 24 × 7 / 30 =
// 5.6. Heights 20 and 38 land exactly on the two limits.
TEST(CompactArtwork, SizeIsHeightLessEightWithin12To30) {
    struct Case {
        double height, size, corner;
    };
    for (const Case& c : {Case{32, 24, 5.6}, Case{18, 12, 2.8}, Case{50, 30, 7}, Case{38, 30, 7},
                          Case{20, 12, 2.8}, Case{21, 13, 13 * 7.0 / 30}}) {
        EXPECT_DOUBLE_EQ(artworkSize(c.height), c.size) << c.height;
        EXPECT_DOUBLE_EQ(artworkCorner(c.height), c.corner) << c.height;
    }
}

TEST(CompactProgressRules, FractionPeriodAndVisibility) {
    // Elapsed over duration, 30 / 120. A duration of zero or less gives 0, which avoids a division
    // by zero and a negative fraction.
    EXPECT_DOUBLE_EQ(progress(30, 120), 0.25);
    EXPECT_DOUBLE_EQ(progress(30, 0), 0) << "a live stream has no duration";
    EXPECT_DOUBLE_EQ(progress(30, -5), 0);
    EXPECT_EQ(progressPeriod(true), std::chrono::milliseconds(500));
    EXPECT_EQ(progressPeriod(false), std::chrono::hours(1));
    struct Case {
        bool enabled;
        double duration;
        bool shows;
    };
    // The duration must be greater than 1, not equal to it: 1 hides the bar and 1.5 shows it. The
    // last row has a long duration, so only the switch can hide it.
    for (const Case& c : {Case{true, 0, false}, Case{true, 1, false}, Case{true, 1.5, true},
                          Case{false, 200, false}})
        EXPECT_EQ(showsProgress(c.enabled, c.duration), c.shows) << c.enabled << " " << c.duration;
}

// Only an empty path triggers the fallback. The test does not create the file it names, so the
// decision rests on the text of the path. Other types ignore the path, as the waves case with an
// empty one shows.
TEST(CompactVisualizer, GifWithoutAFileFallsBackToTheSpectrograph) {
    EXPECT_EQ(visualizerShown(VisualizerType::gif, QString()), VisualizerType::spectrograph);
    EXPECT_EQ(visualizerShown(VisualizerType::gif, QStringLiteral("/tmp/cat.gif")),
              VisualizerType::gif);
    EXPECT_EQ(visualizerShown(VisualizerType::waves, QString()), VisualizerType::waves);
    EXPECT_EQ(visualizerViewName(VisualizerType::spectrograph), QStringLiteral("EqualizerView"));
    // No visualizer and an empty slot both map to an empty name, so a caller has to check for that
    // before it loads a view.
    EXPECT_EQ(visualizerViewName(VisualizerType::none), QString());
    EXPECT_EQ(slotViewName(CompactSlot::none), QString());
    EXPECT_EQ(slotViewName(CompactSlot::systemMonitor), QStringLiteral("MiniSystemMonitorView"));
}

class CompactColours : public test::LooksFixture {};

TEST_F(CompactColours, VisualiserGetsTheEffectColoursAt095) {
    settings->setEffectColor(Qt::red);
    settings->setEffectGradient(false);
    // The blue passed in must not turn up in the result, because red was picked as the effect
    // colour. The alpha is 0.95 rather than the picked colour's 1.
    EXPECT_TRUE(
        sameColors(visualizerColors(settings->effectColors(Qt::blue)), {rgba(1, 0, 0, 0.95)}))
        << "gradient off: one colour";
    // The second colour counts only while the gradient is on. The list then grows from one entry
    // to two, in the order in which they were picked.
    settings->setEffectGradient(true);
    settings->setEffectColor2(Qt::green);
    EXPECT_TRUE(sameColors(visualizerColors(settings->effectColors(Qt::blue)),
                           {rgba(1, 0, 0, 0.95), rgba(0, 1, 0, 0.95)}));
}

// The side is 38 × 1.5 = 57. The offsets are passed on unscaled: −4 and 2, not −6 and 3.
TEST(CompactGif, SquareOfScaledHeightMovedByTheOffsets) {
    const GifFrame frame = gifFrame(38, 1.5, -4, 2);
    EXPECT_DOUBLE_EQ(frame.side, 57);
    EXPECT_EQ(frame.offset, QPointF(-4, 2));
}

TEST(CompactPets, Heights) {
    // Height 32 gives max(26, 16) × 1 = 26. Height 18 gives 12, raised to 16. Height 20 at half
    // scale gives 16 × 0.5 = 8, so the scale is applied after the minimum and can go below it.
    // Height 32 at double scale gives 52, which is cut to 30 so that the pet stays inside the
    // strip.
    struct Case {
        double height, scale, closed;
    };
    // max(h − 6, 16) × scale, never above h − 2.
    for (const Case& c : {Case{32, 1, 26}, Case{18, 1, 16}, Case{20, 0.5, 8}, Case{32, 2, 30}})
        EXPECT_DOUBLE_EQ(closedPetHeight(c.height, c.scale), c.closed)
            << c.height << "×" << c.scale;
    EXPECT_DOUBLE_EQ(petVisualizerHeight(32), 28);
    // The open pet takes only the scale and not the island's height: 38 × 1.5 = 57.
    EXPECT_DOUBLE_EQ(openPetHeight(1.5), 57);
}

} // namespace
} // namespace nimbrel
