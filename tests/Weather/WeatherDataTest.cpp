// The weather record and the tables over WMO codes and air-quality values.
#include "app/Weather/WeatherData.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

// Every code the tables name, with what each table gives.
struct CodeRow {
    int code;
    const char* daySymbol;
    const char* nightSymbol;
    const char* textKey; // empty: "—"
    // True for drizzle, freezing rain, showers and thunderstorms, false for snow and snow showers.
    bool rain;
};

// Day and night symbols differ only for codes 0, 1 and 2, where sun or moon would be seen. A code
// outside the tables borrows the plain cloud of overcast but has no text key, so it is never
// described as overcast. The last three rows try a gap between codes, a value above them and a
// negative one.
const CodeRow kCodes[] = {
    {0, "sun.max.fill", "moon.stars.fill", "weather.clear", false},
    {1, "cloud.sun.fill", "cloud.moon.fill", "weather.fewClouds", false},
    {2, "cloud.sun.fill", "cloud.moon.fill", "weather.partlyCloudy", false},
    {3, "cloud.fill", "cloud.fill", "weather.overcast", false},
    {45, "cloud.fog.fill", "cloud.fog.fill", "weather.fog", false},
    {48, "cloud.fog.fill", "cloud.fog.fill", "weather.fog", false},
    {51, "cloud.drizzle.fill", "cloud.drizzle.fill", "weather.drizzle", true},
    {53, "cloud.drizzle.fill", "cloud.drizzle.fill", "weather.drizzle", true},
    {55, "cloud.drizzle.fill", "cloud.drizzle.fill", "weather.drizzle", true},
    {56, "cloud.drizzle.fill", "cloud.drizzle.fill", "weather.freezingDrizzle", true},
    {57, "cloud.drizzle.fill", "cloud.drizzle.fill", "weather.freezingDrizzle", true},
    {61, "cloud.rain.fill", "cloud.rain.fill", "weather.rain", true},
    {63, "cloud.rain.fill", "cloud.rain.fill", "weather.rain", true},
    {65, "cloud.heavyrain.fill", "cloud.heavyrain.fill", "weather.heavyRain", true},
    {66, "cloud.sleet.fill", "cloud.sleet.fill", "weather.freezingRain", true},
    {67, "cloud.sleet.fill", "cloud.sleet.fill", "weather.freezingRain", true},
    {71, "cloud.snow.fill", "cloud.snow.fill", "weather.snow", false},
    {73, "cloud.snow.fill", "cloud.snow.fill", "weather.snow", false},
    {75, "cloud.snow.fill", "cloud.snow.fill", "weather.snow", false},
    {77, "cloud.snow.fill", "cloud.snow.fill", "weather.snow", false},
    {80, "cloud.rain.fill", "cloud.rain.fill", "weather.showers", true},
    {81, "cloud.rain.fill", "cloud.rain.fill", "weather.showers", true},
    {82, "cloud.heavyrain.fill", "cloud.heavyrain.fill", "weather.heavyShowers", true},
    {85, "cloud.snow.fill", "cloud.snow.fill", "weather.snowShowers", false},
    {86, "cloud.snow.fill", "cloud.snow.fill", "weather.snowShowers", false},
    {95, "cloud.bolt.rain.fill", "cloud.bolt.rain.fill", "weather.thunderstorm", true},
    {96, "cloud.bolt.rain.fill", "cloud.bolt.rain.fill", "weather.thunderstormHail", true},
    {99, "cloud.bolt.rain.fill", "cloud.bolt.rain.fill", "weather.thunderstormHail", true},
    // Codes outside the tables.
    {4, "cloud.fill", "cloud.fill", "", false},
    {100, "cloud.fill", "cloud.fill", "", false},
    {-1, "cloud.fill", "cloud.fill", "", false},
};

// The expectations do not stop the loop, so one run reports every wrong row, each marked with its
// code.
TEST(WeatherCode, SymbolTextAndRainOfEveryListedCode) {
    for (const CodeRow& row : kCodes) {
        EXPECT_EQ(WeatherCode::symbol(row.code, true), QLatin1String(row.daySymbol)) << row.code;
        EXPECT_EQ(WeatherCode::symbol(row.code, false), QLatin1String(row.nightSymbol)) << row.code;
        EXPECT_EQ(WeatherCode::textKey(row.code), QLatin1String(row.textKey)) << row.code;
        EXPECT_EQ(WeatherCode::isRain(row.code), row.rain) << row.code;
    }
}

TEST(WeatherCode, TextIsLookedUpOrADashWithoutLookup) {
    // Code 4 has no key, so the dash has to come out the same in all three languages. Code 77 is
    // compared with the lookup made in the same language, which shows that text() follows the
    // current one.
    for (const AppLang lang : {AppLang::vi, AppLang::en, AppLang::ja}) {
        setCurrentAppLang(lang);
        EXPECT_EQ(WeatherCode::text(4), QStringLiteral("—"));
        EXPECT_EQ(WeatherCode::text(77), L(QStringLiteral("weather.snow")));
    }
    setCurrentAppLang(AppLang::en);
    // A literal text, because comparing two lookups would also pass if both gave back the bare
    // key.
    EXPECT_EQ(WeatherCode::text(82), QStringLiteral("Heavy Showers"));
    // The language is global state that outlives the test, so Vietnamese is set again for the
    // tests that follow.
    setCurrentAppLang(AppLang::vi);
}

// Most groups are tried through one member, such as 48 for fog or 81 for rain. The order of the
// three colours matters, since the lists are compared element by element.
TEST(WeatherCode, GradientsByGroupAndDayOrNight) {
    struct Case {
        int code;
        bool day;
        QList<QColor> want;
    };
    // Shared by overcast, which is listed in the other tables, and by unknown codes: 3 and 100
    // give the same night colours.
    const QList<QColor> fallbackDay{rgb(154, 167, 180), rgb(180, 191, 201), rgb(201, 210, 217)};
    const QList<QColor> fallbackNight{rgb(26, 30, 38), rgb(37, 43, 52), rgb(51, 59, 69)};
    // A thunderstorm looks the same by day and by night, so both of its rows expect this one list.
    const QList<QColor> storm{rgb(22, 20, 32), rgb(34, 31, 48), rgb(51, 48, 74)};
    const Case cases[] = {
        {0, true, {rgb(47, 124, 214), rgb(90, 168, 230), rgb(169, 214, 240)}},
        {0, false, {rgb(7, 10, 30), rgb(14, 18, 48), rgb(27, 35, 80)}},
        {2, true, {rgb(60, 132, 200), rgb(105, 166, 219), rgb(191, 212, 226)}},
        {1, false, {rgb(10, 14, 36), rgb(20, 26, 56), rgb(38, 48, 78)}},
        {48, false, {rgb(126, 133, 140), rgb(150, 155, 160), rgb(174, 178, 181)}},
        {81, true, {rgb(43, 58, 72), rgb(60, 78, 94), rgb(81, 103, 122)}},
        {66, false, {rgb(28, 39, 48), rgb(40, 51, 62), rgb(58, 72, 85)}},
        {86, true, {rgb(90, 102, 128), rgb(126, 137, 158), rgb(167, 176, 192)}},
        {95, true, storm},
        {95, false, storm},
        {3, true, fallbackDay},
        {3, false, fallbackNight},
        {100, false, fallbackNight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeatherCode::gradient(c.code, c.day), c.want) << c.code << " day " << c.day;
}

// Each upper edge belongs to its own band: 50 is still good and 51 is moderate, 300 is very bad
// and 301 hazardous. A negative value falls into the lowest band and is not refused.
TEST(AQILevel, BandsTurnAtTheirUpperEdges) {
    struct Case {
        int aqi;
        const char* key;
        // Compared with the full precision QColor stores. The hazardous row is therefore built
        // from fractions: 0.1 is 25.5 on a scale of 255, so an 8-bit channel would give a slightly
        // different colour.
        QColor color;
    };
    const Case cases[] = {
        {-5, "weather.aqiGood", SystemColor::green()},
        {50, "weather.aqiGood", SystemColor::green()},
        {51, "weather.aqiModerate", SystemColor::yellow()},
        {100, "weather.aqiModerate", SystemColor::yellow()},
        {101, "weather.aqiPoor", SystemColor::orange()},
        {150, "weather.aqiPoor", SystemColor::orange()},
        {151, "weather.aqiBad", SystemColor::red()},
        {200, "weather.aqiBad", SystemColor::red()},
        {201, "weather.aqiVeryBad", SystemColor::purple()},
        {300, "weather.aqiVeryBad", SystemColor::purple()},
        {301, "weather.aqiHazardous", QColor::fromRgbF(0.5f, 0.0f, 0.1f)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AQILevel::labelKey(c.aqi), QLatin1String(c.key)) << c.aqi;
        EXPECT_EQ(AQILevel::color(c.aqi), c.color) << c.aqi;
    }
    setCurrentAppLang(AppLang::en);
    // The same edge in words: 300 still reads as the band below hazardous, here in English so that
    // a literal can be compared.
    EXPECT_EQ(AQILevel::label(300), QStringLiteral("Very Unhealthy"));
    setCurrentAppLang(AppLang::vi);
}

TEST(WeatherNow, AbsentAirQualityDiffersFromZero) {
    // The values are given by position, with the air quality last; std::nullopt means that no
    // reading came.
    WeatherNow a{20, 3, true, QStringLiteral("Huế"), 20, 50, 3, std::nullopt};
    WeatherNow b = a;
    EXPECT_EQ(a, b);
    // Zero is a real reading and falls into the good band, so treating a missing value as equal to
    // it would pass off unknown air as good.
    b.aqi = 0;
    EXPECT_NE(a, b);
}

} // namespace
} // namespace nimbrel
