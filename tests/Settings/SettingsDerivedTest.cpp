// Colours, season, weather need, screenshot folder and the water log.

#include "tests/Settings/SettingsFixture.h"

#include <QDir>

using namespace std::chrono_literals;

namespace nimbrel::test {
namespace {

using SettingsDerived = SettingsFixture;

// Compares within 1e-3 because the components are floats. Qt reports hue -1 for greys, which
// counts as 0 here.
void expectHsb(const QColor& c, double h, double s, double b) {
    float hh = 0, ss = 0, bb = 0;
    c.getHsvF(&hh, &ss, &bb);
    EXPECT_NEAR(hh < 0 ? 0 : hh, h, 1e-3);
    EXPECT_NEAR(ss, s, 1e-3);
    EXPECT_NEAR(bb, b, 1e-3);
}

// Shade adds 0.08 to the hue, 0.1 to the saturation and 0.3 to the brightness. Black gives exactly
// those numbers; white's brightness stops at 0.75; hue 0.95 passes 1 and wraps to 0.03.
TEST_F(SettingsDerived, Shade) {
    expectHsb(Settings::shade(Qt::black), 0.08, 0.1, 0.3);
    expectHsb(Settings::shade(Qt::white), 0.08, 0.1, 0.75);
    expectHsb(Settings::shade(QColor::fromHsvF(0.95f, 0.5f, 0.4f)), 0.03, 0.6, 0.7);
    // The input's alpha of 0.2 is dropped: a shade is opaque.
    EXPECT_EQ(Settings::shade(QColor::fromRgbF(0, 0, 1, 0.2f)).alphaF(), 1.0f);
}

TEST_F(SettingsDerived, GlowColours) {
    auto s = pristine();
    EXPECT_TRUE(s->islandGlowColors(std::nullopt).isEmpty());
    EXPECT_FALSE(glowColors(IslandBackground::solid).has_value());
    s->setIslandBackground(IslandBackground::led);
    const QList<QColor> led = s->islandGlowColors(std::nullopt);
    ASSERT_EQ(led.size(), 8);
    // Equal end colours let an angular gradient close its circle without a visible seam.
    EXPECT_EQ(led.first(), led.last());
    EXPECT_TRUE(s->islandGlowAngular());
    s->setIslandColorCustom(true);
    EXPECT_EQ(s->islandGlowColors(std::nullopt),
              (QList<QColor>{s->islandColor(), Settings::shade(s->islandColor())}));
    EXPECT_FALSE(s->islandGlowAngular());
    s->setIslandColorSyncMusic(true);
    // The custom colour is still on here, so this also shows that music sync wins over it. With no
    // music colour the pair starts from black.
    EXPECT_EQ(s->islandGlowColors(std::nullopt),
              (QList<QColor>{Qt::black, Settings::shade(Qt::black)}));
    EXPECT_EQ(s->islandGlowColors(QColor(Qt::red)).first(), QColor(Qt::red));
}

TEST_F(SettingsDerived, EffectColours) {
    auto s = pristine();
    const QColor music(Qt::darkGreen);
    EXPECT_EQ(s->effectColors(music), QList<QColor>{s->effectColor()});
    s->setEffectGradient(true);
    EXPECT_EQ(s->effectColors(music), (QList<QColor>{s->effectColor(), s->effectColor2()}));
    s->setEffectColorAuto(true);
    // The gradient switch is still on, yet the automatic colours replace both chosen ones: the
    // music's colour and its shade.
    EXPECT_EQ(s->effectColors(music), (QList<QColor>{music, Settings::shade(music)}));
}

TEST_F(SettingsDerived, SeasonFollowsTheMonthInTheUsersZone) {
    auto s = pristine();
    struct Case {
        QDateTime utc;
        Season expected;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 15), QTime(12, 0), QTimeZone::utc()), Season::winter},
        {QDateTime(QDate(2026, 1, 15), QTime(12, 0), QTimeZone::utc()), Season::winter},
        {QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc()), Season::spring},
        // 20:00 UTC on the last of February is already March 1st at UTC+7.
        {QDateTime(QDate(2026, 2, 28), QTime(20, 0), QTimeZone::utc()), Season::spring},
        {QDateTime(QDate(2026, 8, 31), QTime(12, 0), QTimeZone::utc()), Season::summer},
        {QDateTime(QDate(2026, 11, 1), QTime(12, 0), QTimeZone::utc()), Season::autumn},
    };
    for (const Case& c : cases) {
        // The same instance is asked again after each clock change, so the season has to be worked
        // out at the call and not kept from construction.
        clock.setWall(c.utc);
        EXPECT_EQ(s->resolvedSeason(), c.expected) << c.utc.toString().toStdString();
    }
    s->setSeasonType(SeasonType::summer);
    // The clock still stands in November, which gave autumn above, so a fixed season ignores the
    // month.
    EXPECT_EQ(s->resolvedSeason(), Season::summer);
    // A month outside 1 to 12 falls to winter and does not fail.
    EXPECT_EQ(seasonForMonth(13), Season::winter);
}

TEST_F(SettingsDerived, WeatherNeededAndParticles) {
    auto s = pristine();
    s->setWeatherEnabled(false);
    // The weather widget is off, so the compact slot alone creates the need; switching the compact
    // island off then removes it although the slot keeps its value.
    s->setCompactSlotLeft(CompactSlot::weather);
    EXPECT_TRUE(s->weatherNeeded());
    s->setCompactIslandEnabled(false);
    EXPECT_FALSE(s->weatherNeeded());
    s->setIslandBackground(IslandBackground::weather);
    EXPECT_TRUE(s->weatherNeeded());
    EXPECT_TRUE(s->islandWantsParticles());
    s->setIslandBackground(IslandBackground::season);
    EXPECT_TRUE(s->islandWantsParticles());
    s->setIslandBackground(IslandBackground::video);
    EXPECT_FALSE(s->islandWantsParticles());
}

TEST_F(SettingsDerived, ScreenshotFolder) {
    auto s = pristine();
    const Paths paths = s->environment().paths;
    // Nothing exists yet: the Desktop.
    EXPECT_EQ(s->effectiveScreenshotFolder(), paths.desktopDir());
    // The folders are made one at a time because the last one found takes precedence: Desktop,
    // then Pictures once it exists, then Screenshots.
    QDir().mkpath(paths.picturesDir());
    EXPECT_EQ(s->effectiveScreenshotFolder(), paths.picturesDir());
    QDir().mkpath(paths.screenshotsDir());
    EXPECT_EQ(s->effectiveScreenshotFolder(), paths.screenshotsDir());

    // A folder of nothing but whitespace counts as unset and falls back to the search above.
    s->setScreenshotFolder("   \n");
    EXPECT_EQ(s->effectiveScreenshotFolder(), paths.screenshotsDir());
    // The path is trimmed before the leading ~ is replaced by the home folder. The test never
    // creates Shots, so a chosen folder is returned without having to exist.
    s->setScreenshotFolder(" ~/Shots\n");
    EXPECT_EQ(s->effectiveScreenshotFolder(), home.path() + "/Shots");
    s->setScreenshotFolder("/srv/shots");
    EXPECT_EQ(s->effectiveScreenshotFolder(), "/srv/shots");
}

TEST_F(SettingsDerived, WaterLogStartsANewDayLazily) {
    auto s = pristine();
    // 09:00 UTC is 16:00 at UTC+7; yesterday there.
    s->setWaterConsumedDate(clock.now().addDays(-1));
    s->setWaterConsumedML(1750);
    // Yesterday's 1750 is discarded before the drink is added: 0 + 250 = 250, not 2000. The log
    // also moves the date to now.
    s->logWaterDrink();
    EXPECT_EQ(s->waterConsumedML(), 250);
    EXPECT_EQ(s->waterConsumedDate(), clock.now());
    s->setWaterConsumedML(100);
    // Taking 250 from 100 stops at 0; the total never goes negative here.
    s->removeWaterDrink();
    EXPECT_EQ(s->waterConsumedML(), 0);
    // 17:30 UTC is 00:30 the next day at UTC+7: a new day.
    clock.setWall(QDateTime(QDate(2026, 3, 10), QTime(17, 30), QTimeZone::utc()));
    s->setWaterConsumedML(500);
    // Removing a drink starts the new day too. Without that, 500 - 250 would leave 250, so the 0
    // below proves the reset.
    s->removeWaterDrink();
    EXPECT_EQ(s->waterConsumedML(), 0);
    EXPECT_EQ(s->waterConsumedDate(), clock.now());
}

// The count rounds up: 2001 / 250 is just over 8 and gives 9. A goal of zero or less still gives
// one drink, while a drink size of zero or less gives 0 and so never becomes a divisor.
TEST_F(SettingsDerived, DrinksPerDay) {
    auto s = pristine();
    struct Case {
        qint64 goal, perDrink, expected;
    } cases[] = {{2000, 250, 8}, {2001, 250, 9}, {0, 250, 1},
                 {-500, 250, 1}, {2000, 0, 0},   {2000, -1, 0}};
    for (const Case& c : cases) {
        s->setWaterDailyGoalML(c.goal);
        s->setWaterPerDrinkML(c.perDrink);
        EXPECT_EQ(s->waterDrinksPerDay(), c.expected) << c.goal << "/" << c.perDrink;
    }
}

TEST_F(SettingsDerived, ToolTabsCountOnlyWhenSwitchedOn) {
    auto s = pristine();
    s->setAquariumEnabled(true);
    // The aquarium's own switch is on, yet its tab does not count as enabled.
    EXPECT_FALSE(isEnabled(ToolTab::aquarium, *s));
    EXPECT_TRUE(isEnabled(ToolTab::fileTray, *s));
    // The fixture reports the equalizer as available; availability alone does not enable its tab.
    EXPECT_FALSE(isEnabled(ToolTab::equalizer, *s));
    EXPECT_EQ(localizedName(NookWidget::pokemon), QStringLiteral("Pokémon"));
}

} // namespace
} // namespace nimbrel::test
