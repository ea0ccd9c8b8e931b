// The background chooser of the General pane: what each background shows, the opacity's
// limits and text, and the scene cells following the store.
#include "app/Scenes/BackgroundChooser.h"
#include "app/Scenes/IslandScene.h"
#include "app/Scenes/SceneStore.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/HttpFixtureServer.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Checks the background chooser with settings, a scene store and a loopback HTTP server wired
// together by the fixture. The tests act through the chooser and read the settings back, or change
// the settings, the store or the clock and read what the chooser now reports. Scene state reaches
// them as one map per cell, which cell() finds by slug. A download ends later than the call that
// starts it, so the checks right after a tap see its starting state, and a wait comes before those
// on its outcome. Sheet reuses the same wiring for the option cards, the weather preview and the
// enum setters.
class Chooser : public test::SettingsFixture {
protected:
    // The settings come from their member initialiser, but the store is made here because its
    // options need the temporary folder's path and the server's address. The chooser gets raw
    // pointers to both and owns neither.
    Chooser() {
        SceneStore::Options options;
        options.folder = dir.path();
        options.base = server.url(QStringLiteral("/"));
        options.maxBytes = 1024;
        options.timeout = std::chrono::milliseconds(5000);
        store = std::make_unique<SceneStore>(IslandScenes::library(), http, defaults, options);
        chooser.setSettings(settings.get());
        chooser.setStore(store.get());
    }
    QVariantMap cell(const QString& slug) const {
        // The cells are fetched afresh on each call, so a map taken before a change goes stale and
        // has to be read again. A slug that no cell has gives an empty map, whose values read as
        // false, so only an EXPECT_TRUE shows that the cell exists.
        for (const QVariant& v : chooser.scenes())
            if (v.toMap().value("slug").toString() == slug)
                return v.toMap();
        return {};
    }

    QTemporaryDir dir;
    test::HttpFixtureServer server;
    HttpClient http;
    std::unique_ptr<Settings> settings = pristine();
    std::unique_ptr<SceneStore> store;
    // Declared last and so destroyed first, while the settings and the store it was given pointers
    // to still exist. Keep it below both.
    BackgroundChooser chooser;
};

TEST_F(Chooser, EachBackgroundShowsItsOptions) {
    EXPECT_EQ(chooser.kinds().size(), 8);
    struct Case {
        IslandBackground kind;
        bool scenes, opacity;
    };
    // Three patterns of the two flags: opacity alone, neither, and both. Video has to stay last,
    // because the blurb check and the unknown kind after the loop expect it to be the current
    // background.
    for (const Case& c : {Case{IslandBackground::solid, false, true},
                          Case{IslandBackground::liquidGlass, false, false},
                          Case{IslandBackground::video, true, true}}) {
        chooser.choose(int(c.kind));
        EXPECT_EQ(settings->islandBackground(), c.kind);
        EXPECT_EQ(chooser.showsScenes(), c.scenes) << int(c.kind);
        EXPECT_EQ(chooser.showsOpacity(), c.opacity) << int(c.kind);
    }
    EXPECT_EQ(chooser.blurbKey(), QStringLiteral("bgpicker.blurb.video"));
    // Kinds arrive as plain integers and 99 matches none of the eight, so the setting must keep
    // its value rather than take a cast one.
    chooser.choose(99);
    EXPECT_EQ(settings->islandBackground(), IslandBackground::video)
        << "an unknown kind is ignored";
}

TEST_F(Chooser, OpacityStaysInItsRange) {
    struct Case {
        double set, stored;
        const char* text;
    };
    // 0.1 lies below the lower limit and is stored as 0.4. 0.555 is stored unrounded, while its
    // text is cut down to whole percent: 55.5 shows as 55%, where rounding would give 56%.
    for (const Case& c :
         {Case{0.1, 0.4, "40%"}, Case{1.0, 1.0, "100%"}, Case{0.555, 0.555, "55%"}}) {
        chooser.setOpacity(c.set);
        EXPECT_DOUBLE_EQ(settings->opacity(), c.stored);
        EXPECT_EQ(chooser.opacityText(), QLatin1String(c.text));
    }
    // Cutting rather than rounding keeps 100% for full opacity: 99.9 shows as 99%.
    EXPECT_EQ(BackgroundChooser::percentText(0.999), QStringLiteral("99%"));
    EXPECT_EQ(BackgroundChooser::percentText(1.0), QStringLiteral("100%"));
}

TEST_F(Chooser, SceneCellsFollowTheStore) {
    EXPECT_EQ(chooser.scenes().size(), IslandScenes::catalog().size());
    // The default scene is marked selected although its file is not on disk, and a scene that is
    // neither on disk nor loading offers its download.
    EXPECT_TRUE(cell(QStringLiteral("2b-midnight-bloom")).value("selected").toBool());
    EXPECT_TRUE(cell(QStringLiteral("moon")).value("offersDownload").toBool());

    chooser.selectScene(QStringLiteral("moon")); // the fixture answers 404
    // Read before any waiting, so this is the state that selectScene itself sets: the download
    // counts as running, at 0%, before an answer has come.
    QVariantMap moon = cell(QStringLiteral("moon"));
    EXPECT_TRUE(moon.value("downloading").toBool());
    EXPECT_EQ(moon.value("percent").toString(), QStringLiteral("0%"));
    // The wait ends as soon as the store marks the failure; the minute is only an upper bound,
    // well above the store's own 5 second timeout. It is an ASSERT because the checks below mean
    // nothing until the download has failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->isFailed(QStringLiteral("moon")); }, 60000));
    moon = cell(QStringLiteral("moon"));
    EXPECT_TRUE(moon.value("failed").toBool());
    EXPECT_FALSE(moon.value("offersDownload").toBool()) << "one mark at a time";
    // A failed download does not take the selection, so the tap alone leaves no mark of choice on
    // the cell.
    EXPECT_FALSE(moon.value("selected").toBool());

    // The second tap has to drop the failure at once, without waiting for the new answer, or the
    // cell would show both marks.
    chooser.selectScene(QStringLiteral("moon"));
    moon = cell(QStringLiteral("moon"));
    EXPECT_TRUE(moon.value("downloading").toBool()) << "a retry shows its progress again";
    EXPECT_FALSE(moon.value("failed").toBool());
}

// Without a scene host no cell carries a mark: ours install at a tap, the rest are posters.
TEST_F(Chooser, WithoutAHostNoCellIsMarked) {
    SceneStore::Options options;
    options.folder = dir.path();
    options.maxBytes = 1024;
    // No base address is set, which is what makes this a store without a host. The one bundled
    // clip points at a file that does not exist, and its cell must still show no failure, as
    // nothing has tried to install it yet.
    options.bundled = {{QStringLiteral("nimbrel-night-rain"), dir.filePath("absent.mp4")}};
    store = std::make_unique<SceneStore>(IslandScenes::library(), http, defaults, options);
    chooser.setStore(store.get());
    for (const QVariant& v : chooser.scenes()) {
        const QVariantMap c = v.toMap();
        EXPECT_FALSE(c.value("offersDownload").toBool())
            << c.value("slug").toString().toStdString();
        EXPECT_FALSE(c.value("failed").toBool());
    }
    // With no host there is nothing to wait for, so the choice holds at once. The server is still
    // running, which lets the empty request list show that nothing was asked of it.
    chooser.selectScene(QStringLiteral("moon"));
    EXPECT_TRUE(cell(QStringLiteral("moon")).value("selected").toBool()) << "its poster shows";
    EXPECT_FALSE(cell(QStringLiteral("moon")).value("downloading").toBool());
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace nimbrel

namespace nimbrel {
namespace {

// The sheet's rules: the background it replaces, what the preview faces show, and which
// option cards each background offers.
class Sheet : public Chooser {};

TEST_F(Sheet, ChoosingTheWeatherRemembersTheBackgroundItReplaces) {
    chooser.choose(int(IslandBackground::neon));
    chooser.choose(int(IslandBackground::weather));
    EXPECT_EQ(settings->weatherBgPrev(), IslandBackground::neon);
    // Choosing the weather while it is already the background must not record the weather as its
    // own predecessor. Going on to the season must not overwrite the remembered value either, so
    // neon survives both steps.
    chooser.choose(int(IslandBackground::weather));
    chooser.choose(int(IslandBackground::season));
    EXPECT_EQ(settings->weatherBgPrev(), IslandBackground::neon);
    EXPECT_EQ(settings->islandBackground(), IslandBackground::season);
}

TEST_F(Sheet, PreviewRainsOnlyForTheAutomaticWeatherWithTheCharacter) {
    struct Case {
        const char* name;
        IslandBackground bg;
        int style; // a WeatherStyleType
        bool character;
        // The preview and the swatch are separate codes: the swatch shows the style itself, while
        // the preview may replace it with rain.
        int preview, swatch;
    };
    const int autoStyle = int(WeatherStyleType::automatic);
    // Only the first row makes the two differ: 61 against 2. It needs the weather background, the
    // automatic style and the character together, and the second and last rows each take one of
    // these away. A forced style gives both the same code, 73 for snow and 95 for thunder.
    for (const Case& c : {
             Case{"automatic, character", IslandBackground::weather, autoStyle, true, 61, 2},
             Case{"automatic, no character", IslandBackground::weather, autoStyle, false, 2, 2},
             Case{"snow forced", IslandBackground::weather, int(WeatherStyleType::snow), true, 73,
                  73},
             Case{"thunder forced", IslandBackground::weather, int(WeatherStyleType::thunder), true,
                  95, 95},
             Case{"not the weather", IslandBackground::season, autoStyle, true, 2, 2},
         }) {
        // The settings are shared by the rows, so each row sets all three inputs and does not
        // depend on the row before. Going back to the automatic style in the last row also ends
        // the thunder forced just before it.
        chooser.choose(int(c.bg));
        chooser.setWeatherType(c.style);
        settings->setIslandCharacterOn(c.character);
        EXPECT_EQ(chooser.previewWeatherCode(), c.preview) << c.name;
        EXPECT_EQ(chooser.swatchWeatherCode(), c.swatch) << c.name;
    }
}

TEST_F(Sheet, DayFollowsTheLocalHourUnlessTheWeatherIsForced) {
    // The fixture's zone is UTC+7.
    clock.setWall(QDateTime(QDate(2026, 3, 10), QTime(10, 59), QTimeZone::utc()));
    EXPECT_TRUE(chooser.wxDay()) << "17:59";
    // One minute later than the check above: 11:00 UTC is 18:00 local, so the evening bound is
    // exclusive. A chooser that read the UTC hour would still say day here.
    clock.setWall(QDateTime(QDate(2026, 3, 10), QTime(11, 0), QTimeZone::utc()));
    EXPECT_FALSE(chooser.wxDay()) << "18:00";
    // 23:00 UTC on the 9th is 06:00 local on the 10th, so the morning bound is inclusive and the
    // local day may differ from the UTC one.
    clock.setWall(QDateTime(QDate(2026, 3, 9), QTime(23, 0), QTimeZone::utc()));
    EXPECT_TRUE(chooser.wxDay()) << "06:00";

    chooser.setWeatherType(int(WeatherStyleType::fog));
    // The clock still stands at 06:00 local, which counts as day by the hour, so a false answer
    // can only come from the forced setting.
    settings->setWeatherTestDay(false);
    EXPECT_FALSE(chooser.wxDay());
    settings->setWeatherTestDay(true);
    // 15:00 UTC is 22:00 local, the opposite case: night by the clock, day by the setting.
    clock.setWall(QDateTime(QDate(2026, 3, 10), QTime(15, 0), QTimeZone::utc()));
    EXPECT_TRUE(chooser.wxDay()) << "forced daytime at night";
}

TEST_F(Sheet, WeatherStyleForcesItsCodeAndAutomaticKeepsTheLastOne) {
    chooser.choose(int(IslandBackground::weather));
    EXPECT_EQ(chooser.weatherType(), int(WeatherStyleType::automatic));
    EXPECT_FALSE(chooser.showsDaytime());
    EXPECT_EQ(chooser.weatherNoteKey(), QStringLiteral("bgpicker.weatherAutoHint"));

    chooser.setWeatherType(int(WeatherStyleType::fog));
    EXPECT_TRUE(settings->weatherTestMode());
    EXPECT_EQ(settings->weatherTestCode(), 45);
    EXPECT_EQ(chooser.weatherType(), int(WeatherStyleType::fog));
    EXPECT_TRUE(chooser.showsDaytime());
    EXPECT_EQ(chooser.weatherNoteKey(), QStringLiteral("bgpicker.weatherForceHint"));

    // Going back to automatic clears the forced mode but leaves code 45 stored. The chooser must
    // therefore look at the mode before the code, or it would still report fog here.
    chooser.setWeatherType(int(WeatherStyleType::automatic));
    EXPECT_FALSE(settings->weatherTestMode());
    EXPECT_EQ(settings->weatherTestCode(), 45);
    EXPECT_EQ(chooser.weatherType(), int(WeatherStyleType::automatic));

    // A forced code that no style has reads as a few clouds.
    settings->setWeatherTestMode(true);
    // Written straight to the settings, since the chooser's own setter takes a style and could not
    // store a code outside its list.
    settings->setWeatherTestCode(51);
    EXPECT_EQ(chooser.weatherType(), int(WeatherStyleType::fewClouds));
    EXPECT_EQ(chooser.weatherStyles().size(), 9);
}

TEST_F(Sheet, EachBackgroundOffersItsCards) {
    // The nine flags are positional and follow the order of the checks at the end of the loop, so
    // a new card has to be added at the same place in both and in each row. The solid row, true
    // only first and last, expects the colour card and the opacity.
    struct Case {
        const char* name;
        IslandBackground bg;
        std::function<void(Settings&, BackgroundChooser&)> setUp;
        bool color, weather, season, winter, scenes, compactFx, rain, glass, opacity;
    };
    const auto none = [](Settings&, BackgroundChooser&) {
    };
    for (const Case& c : {
             Case{"solid", IslandBackground::solid, none, true, false, false, false, false, false,
                  false, false, true},
             Case{"led", IslandBackground::led, none, true, false, false, false, false, false,
                  false, false, true},
             Case{"glass", IslandBackground::liquidGlass, none, false, false, false, false, false,
                  false, false, true, false},
             Case{"weather automatic", IslandBackground::weather, none, false, true, false, false,
                  false, true, true, false, true},
             Case{"weather snow", IslandBackground::weather,
                  [](Settings&, BackgroundChooser& ch) {
                      ch.setWeatherType(int(WeatherStyleType::snow));
                  },
                  false, true, false, false, false, true, false, false, true},
             Case{"weather heavy rain", IslandBackground::weather,
                  [](Settings&, BackgroundChooser& ch) {
                      ch.setWeatherType(int(WeatherStyleType::heavyRain));
                  },
                  false, true, false, false, false, true, true, false, true},
             // The fixture's clock is in March: spring, unless winter is pinned.
             Case{"season in spring", IslandBackground::season, none, false, false, true, false,
                  false, true, false, false, true},
             Case{"season pinned to winter", IslandBackground::season,
                  [](Settings&, BackgroundChooser& ch) {
                      ch.setSeasonType(int(SeasonType::winter));
                  },
                  false, false, true, true, false, true, false, false, true},
             Case{"video", IslandBackground::video, none, false, false, false, false, true, false,
                  false, false, true},
         }) {
        // The rows share one settings object, and a row's set-up may force a weather or pin a
        // season. Without this reset the heavy rain or the winter of one row would carry over into
        // the next.
        settings->setWeatherTestMode(false);
        settings->setSeasonType(SeasonType::automatic);
        chooser.choose(int(c.bg));
        // Runs after the background is chosen and before the cards are read, so a row can refine
        // its background. Forced snow drops the rain card that automatic weather and heavy rain
        // show, and a pinned winter adds the winter card.
        c.setUp(*settings, chooser);
        EXPECT_EQ(chooser.showsColorCard(), c.color) << c.name;
        EXPECT_EQ(chooser.showsWeatherCard(), c.weather) << c.name;
        EXPECT_EQ(chooser.showsSeasonCard(), c.season) << c.name;
        EXPECT_EQ(chooser.showsWinterCard(), c.winter) << c.name;
        EXPECT_EQ(chooser.showsScenes(), c.scenes) << c.name;
        EXPECT_EQ(chooser.showsCompactFxCard(), c.compactFx) << c.name;
        EXPECT_EQ(chooser.showsRainCard(), c.rain) << c.name;
        EXPECT_EQ(chooser.showsGlassNote(), c.glass) << c.name;
        EXPECT_EQ(chooser.showsOpacity(), c.opacity) << c.name;
    }
}

TEST_F(Sheet, ColourCardGrowsWithTheCustomColour) {
    chooser.choose(int(IslandBackground::solid));
    EXPECT_FALSE(chooser.showsColorSync());
    EXPECT_FALSE(chooser.showsColorWell());
    // The setting is changed behind the chooser's back, so the cards must be worked out from the
    // settings when asked.
    settings->setIslandColorCustom(true);
    EXPECT_TRUE(chooser.showsColorSync());
    EXPECT_TRUE(chooser.showsColorWell());
    EXPECT_EQ(chooser.colorLabelKey(), QStringLiteral("bgpicker.colorLabel.body"));
    // Kept to show that following the music only hides the colour well: the picked colour stays
    // stored for when the following is turned off.
    const QColor picked = settings->islandColor();
    settings->setIslandColorSyncMusic(true);
    EXPECT_FALSE(chooser.showsColorWell());
    EXPECT_EQ(settings->islandColor(), picked);
    // Neon and LED use the colour for the border, while solid and classic use it for the body, so
    // the label has to change with the background.
    for (const IslandBackground bg : {IslandBackground::neon, IslandBackground::led}) {
        chooser.choose(int(bg));
        EXPECT_EQ(chooser.colorLabelKey(), QStringLiteral("bgpicker.colorLabel.border"));
    }
    chooser.choose(int(IslandBackground::classic));
    EXPECT_EQ(chooser.colorLabelKey(), QStringLiteral("bgpicker.colorLabel.body"));
}

TEST_F(Sheet, CharactersAndSeasonsAreWrittenByTheirCase) {
    chooser.setRainCharacter(3);
    EXPECT_EQ(settings->rainCharacter(), RainCharacter::raincoatKid);
    // The number is the position of the case, not the one in its name: 9 is the last of ten and is
    // called kid11.
    chooser.setWinterCharacter(9);
    EXPECT_EQ(settings->winterCharacter(), WinterCharacter::kid11);
    // 10 is just past the last position and -1 just before the first. Both must leave the stored
    // characters as they were.
    chooser.setRainCharacter(10);
    chooser.setWinterCharacter(-1);
    EXPECT_EQ(chooser.rainCharacter(), 3) << "an unknown case is ignored";
    EXPECT_EQ(chooser.winterCharacter(), 9);
    EXPECT_EQ(chooser.rainCharacters().size(), 10);
    EXPECT_EQ(chooser.winterCharacters().size(), 10);

    chooser.setSeasonType(int(SeasonType::autumn));
    EXPECT_EQ(settings->seasonType(), SeasonType::autumn);
    EXPECT_EQ(chooser.seasonNoteKey(), QStringLiteral("bgpicker.seasonForceHint"));
    chooser.setSeasonType(int(SeasonType::automatic));
    EXPECT_EQ(chooser.seasonNoteKey(), QStringLiteral("bgpicker.seasonAutoHint"));
    EXPECT_EQ(chooser.seasonTypes().size(), 5);
}

} // namespace
} // namespace nimbrel
