// The rules of the clock and weather panes: option labels and pickers, which sections are
// usable, the preview's code, day and metric lines, and the island-background switch.
#include "app/Localization/L10n.h"
#include "app/Weather/Views/ClockPaneModel.h"
#include "app/Weather/Views/WeatherPaneModel.h"
#include "app/Weather/WeatherData.h"
#include "tests/Settings/SettingsFixture.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Drives each pane's model against live settings and reads back both sides: what the model shows
// after a setting changes, and what is stored after the model is used. Each fixture connects its
// model to the settings in its constructor and picks English, because the expected labels are
// English texts. The weather pane also depends on the time of day, so its tests move the fixture's
// clock and then refresh the settings. The table tests reuse one settings object, so every row
// sets all the values it depends on.
QStringList labels(const QVariantList& options) {
    QStringList out;
    for (const QVariant& option : options)
        out << option.toMap().value(QStringLiteral("label")).toString();
    return out;
}

class ClockPane : public test::SettingsFixture {
protected:
    ClockPane() {
        settings->setLanguage(AppLang::en);
        model.setSettings(settings.get());
    }
    // Declared before the model, so it is destroyed after it and the pointer given to the model
    // stays valid for the model's whole life.
    std::unique_ptr<Settings> settings = live();
    ClockPaneModel model;
};

TEST_F(ClockPane, TheThemePickerIsTheShownFacesAndEachFaceKeepsItsTheme) {
    EXPECT_EQ(labels(model.styles()), (QStringList{"Digital", "Analog"}));
    EXPECT_EQ(labels(model.themes()),
              (QStringList{"Default", "LED", "Classic", "Minimal", "Neon"}));
    // The index counts within the shown face's list, so the same setter writes the digital theme
    // here and the analog theme after the style changes.
    model.setThemeIndex(4);
    EXPECT_EQ(settings->digitalTheme(), DigitalTheme::neon);

    model.setStyle(int(ClockStyle::analog));
    EXPECT_EQ(settings->clockStyle(), ClockStyle::analog);
    EXPECT_EQ(labels(model.themes()), (QStringList{"Classic", "Minimal", "Modern", "Bold"}));
    // Switching faces swaps the list and the index together: the analog face shows its own theme,
    // not the 4 just chosen for the digital one.
    EXPECT_EQ(model.themeIndex(), 0);
    model.setThemeIndex(2);
    EXPECT_EQ(settings->analogTheme(), AnalogTheme::modern);
    EXPECT_EQ(settings->digitalTheme(), DigitalTheme::neon);

    model.setStyle(int(ClockStyle::digital));
    // The digital choice survived the visit to the analog face, because the two themes are stored
    // apart.
    EXPECT_EQ(model.themeIndex(), 4);
    // Out of range: nothing is written.
    model.setThemeIndex(5);
    model.setStyle(7);
    EXPECT_EQ(settings->digitalTheme(), DigitalTheme::neon);
    EXPECT_EQ(settings->clockStyle(), ClockStyle::digital);
}

TEST_F(ClockPane, LedAndNeonReadTheSameInEveryLanguage) {
    for (AppLang language : AppLang::allCases()) {
        settings->setLanguage(language);
        SCOPED_TRACE(language.rawValue().toStdString());
        const QStringList digital = labels(model.themes());
        EXPECT_EQ(digital.at(1), QStringLiteral("LED"));
        EXPECT_EQ(digital.at(4), QStringLiteral("Neon"));
        // Looked up after the language is set, so both sides are in the same language. The first
        // entry's key ends in classic although its English label is Default.
        EXPECT_EQ(digital.at(0), L(QStringLiteral("config.digital.classic")));
    }
}

TEST_F(ClockPane, SectionsColourWellAndFooterFollowTheirSwitches) {
    EXPECT_TRUE(model.clockSectionsEnabled());
    settings->setClockEnabled(false);
    EXPECT_FALSE(model.clockSectionsEnabled());

    EXPECT_FALSE(model.colorWellEnabled());
    EXPECT_EQ(model.colorFooterKey(), QStringLiteral("widgets.clock.colorFooterCustom"));
    settings->setClockColorCustom(true);
    settings->setClockColorSyncMusic(true);
    // Following the music does not disable the well while a custom colour is on, but it does
    // decide the footer: with both switches on, the sync text is shown.
    EXPECT_TRUE(model.colorWellEnabled());
    EXPECT_EQ(model.colorFooterKey(), QStringLiteral("widgets.clock.colorFooterSync"));
}

TEST_F(ClockPane, TheColourWellStoresNoOpacity) {
    // The alpha of 40 is dropped and the colour is stored opaque. An invalid colour, as the next
    // call passes, leaves the stored one untouched.
    model.setClockColor(QColor(10, 200, 30, 40));
    EXPECT_EQ(settings->clockColor(), QColor(10, 200, 30));
    model.setClockColor(QColor());
    EXPECT_EQ(settings->clockColor(), QColor(10, 200, 30));
}

class WeatherPane : public test::SettingsFixture {
protected:
    WeatherPane() {
        settings->setLanguage(AppLang::en);
        model.setSettings(settings.get());
    }
    // The fixture's calendar is UTC+7.
    void setLocalTime(int hour, int minute) {
        // The wall time carries its offset of 7 hours, so the given hour and minute are read as
        // local time; the refresh then lets the settings take up the moved clock.
        clock.setWall(QDateTime(QDate(2026, 3, 10), QTime(hour, minute), QTimeZone(7 * 3600)));
        settings->refreshDerived();
    }
    std::unique_ptr<Settings> settings = live();
    WeatherPaneModel model;
};

TEST_F(WeatherPane, ThePreviewIsDrawnByDayFromSixToSeventeenLocalTime) {
    const struct {
        int hour, minute;
        // The rows sit on both sides of each limit: 6:00 is the first minute of day, 17:59 the
        // last, and 18:00 is already night.
        bool day;
    } rows[] = {{5, 59, false}, {6, 0, true},   {12, 0, true},
                {17, 59, true}, {18, 0, false}, {0, 0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.hour << ":" << row.minute);
        setLocalTime(row.hour, row.minute);
        EXPECT_EQ(model.previewDay(), row.day);
        // Outside test mode the preview's code is 2 at any of these hours; only the day flag, and
        // with it the symbol, changes.
        EXPECT_EQ(model.previewCode(), 2);
        EXPECT_EQ(model.symbol(), WeatherCode::symbol(2, row.day));
    }
}

TEST_F(WeatherPane, TestModeGivesItsCodeAndDayAtOnce) {
    setLocalTime(12, 0);
    settings->setWeatherTestCode(95);
    EXPECT_EQ(model.previewCode(), 2) << "the test code counts only in test mode";
    settings->setWeatherTestMode(true);
    // It is still noon on the clock, so a night preview shows that the test's day switch replaces
    // the local time.
    settings->setWeatherTestDay(false);
    EXPECT_EQ(model.previewCode(), 95);
    EXPECT_FALSE(model.previewDay());
    EXPECT_EQ(model.condition(), WeatherCode::text(95));
    EXPECT_EQ(model.symbol(), WeatherCode::symbol(95, false));
}

TEST_F(WeatherPane, MetricLinesFollowTheirSwitchesWithWindBeforeAqi) {
    // The flags are listed with aqi before wind, but the texts come out with wind first; the
    // second row, with all four on, checks that order.
    const struct {
        bool feels, humidity, aqi, wind;
        QStringList texts;
    } rows[] = {
        {true, true, true, false, {"Feels 32°", "Humidity 70 %", "AQI 102 · Moderate"}},
        {true,
         true,
         true,
         true,
         {"Feels 32°", "Humidity 70 %", "Wind 8 km/h", "AQI 102 · Moderate"}},
        {false, false, true, true, {"Wind 8 km/h", "AQI 102 · Moderate"}},
        {false, false, false, false, {}},
    };
    for (const auto& row : rows) {
        settings->setWeatherShowFeelsLike(row.feels);
        settings->setWeatherShowHumidity(row.humidity);
        settings->setWeatherShowAQI(row.aqi);
        settings->setWeatherShowWind(row.wind);
        QStringList texts;
        // Lines that are switched off are absent rather than empty, so the last row expects an
        // empty list.
        for (const QVariant& line : model.metrics())
            texts << line.toMap().value(QStringLiteral("text")).toString();
        EXPECT_EQ(texts, row.texts);
    }
}

TEST_F(WeatherPane, TheTileSkyNeedsTheBackgroundAndTheAnimation) {
    // The background alone decides the tile's background, while the moving sky needs both
    // switches: animation without a background shows neither.
    const struct {
        bool background, animated, tileBackground, tileSky;
    } rows[] = {{false, true, false, false},
                {false, false, false, false},
                {true, false, true, false},
                {true, true, true, true}};
    for (const auto& row : rows) {
        settings->setWeatherThemeBackground(row.background);
        settings->setWeatherAnimated(row.animated);
        EXPECT_EQ(model.tileBackground(), row.tileBackground);
        EXPECT_EQ(model.tileSky(), row.tileSky);
    }
}

TEST_F(WeatherPane, TheLocationIsTheCityAsTypedOrYourLocation) {
    EXPECT_EQ(model.location(), QStringLiteral("Your location"));
    settings->setWeatherCity(QStringLiteral("  đà nẵng "));
    // The spaces around the name and its lower case are kept; the model neither trims nor
    // capitalises it.
    EXPECT_EQ(model.location(), QStringLiteral("  đà nẵng "));
}

TEST_F(WeatherPane, TheIslandSwitchRemembersAndGivesBackThePreviousBackground) {
    using B = IslandBackground;
    const struct {
        const char* name;
        B background, previous;
        bool on;
        B background2, previous2;
    } rows[] = {
        {"on from neon", B::neon, B::solid, true, B::weather, B::neon},
        {"off back to neon", B::weather, B::neon, false, B::neon, B::neon},
        {"on again keeps the remembered one", B::weather, B::led, true, B::weather, B::led},
        {"off with nothing remembered", B::weather, B::solid, false, B::solid, B::solid},
        {"off with weather remembered", B::weather, B::weather, false, B::solid, B::weather},
        {"off while another background is set", B::season, B::neon, false, B::season, B::neon},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both values are written directly first, so each row starts from its own state whatever
        // the row before left behind.
        settings->setIslandBackground(row.background);
        settings->setWeatherBgPrev(row.previous);
        // The switch has no stored state of its own: it reads as on exactly when the background is
        // weather.
        EXPECT_EQ(model.islandWeatherBG(), row.background == B::weather);
        model.setIslandWeatherBG(row.on);
        EXPECT_EQ(settings->islandBackground(), row.background2);
        EXPECT_EQ(settings->weatherBgPrev(), row.previous2);
    }
}

} // namespace
} // namespace nimbrel
