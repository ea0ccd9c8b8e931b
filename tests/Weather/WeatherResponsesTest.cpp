// Decoding the services' answers strictly, the numbers the queries and records carry, and
// the fallback service's symbols.
#include "app/Weather/WeatherResponses.h"
#include "app/Weather/WeatherServices.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <limits>

namespace nimbrel {
namespace {

namespace R = WeatherResponses;

// Temperature, code and day flag are required, and the other fields may be missing or null.
// Strictness is about type, not spelling: 2 and 2.5 both serve as a temperature, but the text "2"
// does not, and 3.5 is refused as a code instead of being cut to 3.
TEST(WeatherResponses, ForecastRequiredAndOptionalFields) {
    struct Case {
        const char* name;
        const char* body;
        bool decodes;
    };
    const Case cases[] = {
        {"all fields",
         R"({"current":{"temperature_2m":2.5,"weather_code":3,"is_day":1,
             "relative_humidity_2m":50,"apparent_temperature":1,"wind_speed_10m":4.2}})",
         true},
        {"optionals missing", R"({"current":{"temperature_2m":2,"weather_code":3,"is_day":0}})",
         true},
        {"optional null",
         R"({"current":{"temperature_2m":2,"weather_code":3,"is_day":0,"wind_speed_10m":null}})",
         true},
        {"required missing", R"({"current":{"temperature_2m":2,"is_day":0}})", false},
        {"wrong type", R"({"current":{"temperature_2m":"2","weather_code":3,"is_day":0}})", false},
        {"integer field with a fraction",
         R"({"current":{"temperature_2m":2,"weather_code":3.5,"is_day":0}})", false},
        {"no current", R"({"hourly":{}})", false},
        {"not JSON", "<html>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::decodeForecast(c.body).has_value(), c.decodes) << c.name;
}

TEST(WeatherResponses, GeocodingAndIpAnswers) {
    const auto geo = R::decodeGeo(R"({"results":[{"name":"Huế","latitude":16.46,"longitude":107.59,
                                       "country":"VN"}]})");
    ASSERT_TRUE(geo && geo->results);
    EXPECT_EQ(geo->results->front().name, QStringLiteral("Huế"));
    // An answer without "results" still decodes, with the list absent, so finding no place is kept
    // apart from an unreadable answer.
    EXPECT_TRUE(R::decodeGeo(R"({"generationtime_ms":0.1})")->results == std::nullopt);
    EXPECT_FALSE(R::decodeGeo(R"({"results":[{"name":"X","latitude":1}]})"))
        << "an item without its longitude spoils the answer";

    const auto ip = R::decodeIp(R"({"latitude":10.5,"city":null})");
    ASSERT_TRUE(ip);
    EXPECT_EQ(ip->latitude, 10.5);
    // A missing longitude and a null city both read as absent, leaving the caller to decide
    // whether the rest is enough.
    EXPECT_FALSE(ip->longitude);
    EXPECT_FALSE(ip->city);
    // Optional covers absence only: a value of the wrong type spoils the whole answer.
    EXPECT_FALSE(R::decodeIp(R"({"latitude":"10.5"})"));
}

TEST(WeatherResponses, MetSymbolFromTheNextHourElseSixHours) {
    const auto both = R::decodeMet(R"({"properties":{"timeseries":[{"data":{
        "instant":{"details":{"air_temperature":3}},
        "next_1_hours":{"summary":{"symbol_code":"rain"}},
        "next_6_hours":{"summary":{"symbol_code":"snow"}}}}]}})");
    ASSERT_TRUE(both);
    // With both periods present the nearer one wins.
    EXPECT_EQ(both->timeseries.front().symbolCode, QStringLiteral("rain"));
    // The next hour is there but has no symbol, so the choice depends on the symbol itself and not
    // on the period being present. The empty details also show that a step decodes without a
    // temperature.
    const auto sixOnly = R::decodeMet(R"({"properties":{"timeseries":[{"data":{
        "instant":{"details":{}},
        "next_1_hours":{"summary":{}},
        "next_6_hours":{"summary":{"symbol_code":"fog"}}}}]}})");
    ASSERT_TRUE(sixOnly);
    EXPECT_EQ(sixOnly->timeseries.front().symbolCode, QStringLiteral("fog"));
    EXPECT_FALSE(sixOnly->timeseries.front().airTemperature);
    EXPECT_FALSE(R::decodeMet(R"({"properties":{"timeseries":[{"data":{}}]}})"))
        << "a step without its instant";
}

TEST(WeatherResponses, CoordinatesInTheShortestFormThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    // A whole number keeps its ".0". The sum 0.1 + 0.2 needs all 17 digits, because "0.3" would
    // read back as a different double.
    const Case cases[] = {{21.0285, "21.0285"},
                          {-33.8688, "-33.8688"},
                          {10.0, "10.0"},
                          {0.1 + 0.2, "0.30000000000000004"},
                          {-0.5, "-0.5"}};
    for (const Case& c : cases)
        EXPECT_EQ(R::coordinateText(c.value), QLatin1String(c.text)) << c.text;
}

TEST(WeatherResponses, RoundingHalvesAwayFromZeroAndRefusingWhatDoesNotFit) {
    // Rules out the other usual roundings: adding a half and flooring would give 0 for -0.5, and
    // rounding to even would give 2 for 2.5.
    EXPECT_EQ(R::roundToInt(-0.5), -1);
    EXPECT_EQ(R::roundToInt(2.5), 3);
    EXPECT_EQ(R::roundToInt(42.5), 43);
    EXPECT_EQ(R::roundToInt(0.36), 0);
    // NaN and 1e12, which is beyond a 32-bit int, give no value, since converting them to int
    // would be undefined in C++.
    EXPECT_FALSE(R::roundToInt(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(R::roundToInt(1e12));
}

TEST(WeatherResponses, MetSymbolsToWmoCodes) {
    struct Case {
        const char* symbol; // null: none
        // Counts only when the symbol has no _day or _night ending; the ending wins where the two
        // disagree.
        bool clockDay;
        int code;
        bool day;
    };
    // Symbols contain one another's words, so the order of the checks matters: thunder comes
    // before rain in "lightrainandthunder", and "partlycloudy" must not be taken for "cloudy",
    // which would give 3 instead of 2. The polar twilight ending says neither day nor night, so
    // the clock decides. Case is ignored, and an unknown or missing symbol becomes overcast.
    const Case cases[] = {
        {"lightrainandthunder", true, 95, true},
        {"heavysleetshowers_night", true, 67, false},
        {"lightsnow", false, 73, false},
        {"heavyrainshowers_day", false, 65, true},
        {"lightrain", true, 61, true},
        {"rainshowers_night", true, 61, false},
        {"drizzle", true, 61, true},
        {"fog", false, 45, false},
        {"partlycloudy_polartwilight", false, 2, false},
        {"cloudy", true, 3, true},
        {"fair_night", true, 1, false},
        {"clearsky_day", false, 0, true},
        {"Cloudy", true, 3, true},
        {"somethingnew", false, 3, false},
        {nullptr, false, 3, false},
    };
    for (const Case& c : cases) {
        const std::optional<QString> symbol =
            c.symbol ? std::optional(QString::fromLatin1(c.symbol)) : std::nullopt;
        const auto [code, day] = R::wmoFromMetSymbol(symbol, c.clockDay);
        EXPECT_EQ(code, c.code) << (c.symbol ? c.symbol : "none");
        EXPECT_EQ(day, c.day) << (c.symbol ? c.symbol : "none");
    }
}

// The fallback service's day or night follows the place's own time of day, not ours.
TEST(WeatherServicesClock, DaytimeByThePlacesSunTime) {
    struct Case {
        const char* utc;
        double longitude;
        bool day;
    };
    // Day runs from 06:00 up to but not including 18:00. Sun time shifts by an hour for every 15
    // degrees: 105.85 east adds about 7:03, so noon UTC becomes 19:03 and is night. In the last
    // row 151.2 east adds about 10:05 to 23:30, which passes midnight and gives 09:35 the next
    // morning, so the hour has to wrap.
    const Case cases[] = {
        {"2026-01-01T12:00:00Z", 0, true},
        {"2026-01-01T05:59:00Z", 0, false},
        {"2026-01-01T06:00:00Z", 0, true},
        {"2026-01-01T17:59:00Z", 0, true},
        {"2026-01-01T18:00:00Z", 0, false},
        // Noon in London is evening in Hanoi (UTC+7) and early morning in Los Angeles.
        {"2026-01-01T12:00:00Z", 105.85, false},
        {"2026-01-01T12:00:00Z", -118.24, false},
        {"2026-01-01T20:00:00Z", -118.24, true},
        {"2026-01-01T23:30:00Z", 151.2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeatherServices::daytimeAt(
                      QDateTime::fromString(QLatin1String(c.utc), Qt::ISODate), c.longitude),
                  c.day)
            << c.utc << " at " << c.longitude;
}

} // namespace
} // namespace nimbrel
