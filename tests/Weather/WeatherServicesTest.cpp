// Every web request of the weather against a loopback fixture: exact paths and queries,
// the order of the location and forecast services, the forecast's 8 s deadline, and what
// each answer becomes.
#include "tests/Weather/WeatherFixture.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using test::HttpFixtureRoute;

// Plays real HTTP exchanges between the weather services and a local server, and judges them from
// both ends: the requests the server recorded and the result the callback got. A test first sets
// its routes, then starts a call through a helper or a collector, and waits for the slot to fill
// before it looks at anything. The recorded requests add up within a test, so one that makes
// several passes clears them wherever it compares the whole list. Deadlines run on the fixture's
// scheduler, which moves only when a test advances it.
class WeatherServicesTest : public ::testing::Test, public test::ServicesAtFixture {
protected:
    // Routing a path again replaces its earlier answer, which the loops below rely on. Clearing
    // the recorded requests leaves the routes in place.
    void route(const QByteArray& path, QByteArray body) {
        server.route("GET", path, HttpFixtureRoute::ok(std::move(body), "application/json"));
    }
    // The paths come in order of arrival and without their queries, so a comparison with this list
    // checks at once which services were asked, in what order and how often.
    QList<QByteArray> paths() const {
        QList<QByteArray> out;
        for (const test::HttpFixtureRequest& r : server.requests())
            out.append(r.path());
        return out;
    }
    // An empty city takes the way through the IP services, any other text the geocoding service. A
    // call that never ran its callback would leave the await without a result.
    WxResult<WxLoc> locate(const QString& city) {
        auto [slot, done] = test::collector<WxLoc>();
        services->resolveLocation(city, done);
        return *test::await(slot);
    }
    // The default coordinates are the ones written out in the exact queries of the forecast test;
    // changing them here breaks those comparisons.
    WxResult<WeatherNow> weather(double lat = 21.0285, double lon = 105.8542) {
        auto [slot, done] = test::collector<WeatherNow>();
        services->fetchWeather(lat, lon, QStringLiteral("Hà Nội"), done);
        return *test::await(slot);
    }
};

TEST_F(WeatherServicesTest, TypedCityIsFullyEncodedInTheGeocodingQuery) {
    route(test::kGeocodingPath,
          R"({"results":[{"name":"Hà Nội","latitude":21.0285,"longitude":105.8542}]})");
    // Characters that are syntax in a query, a plus that must not become a space, and
    // letters outside ASCII.
    const QString city = QStringLiteral("Hà Nội & x=1+2;y/z?");
    const WxResult<WxLoc> loc = locate(city);
    ASSERT_TRUE(loc.value) << loc.detail.toStdString();
    // The name is the one in the answer, not the text that was typed.
    EXPECT_EQ(loc.value->name, QStringLiteral("Hà Nội"));
    EXPECT_EQ(loc.value->lat, 21.0285);

    ASSERT_EQ(server.requests().size(), 1) << "no IP service for a typed city";
    const test::HttpFixtureRequest& request = server.requests().front();
    // Compared raw, because decoding would hide a wrong encoding. Letters outside ASCII go out as
    // their UTF-8 bytes: "à" is C3 A0, so %C3%A0.
    EXPECT_EQ(request.target,
              QByteArray("/v1/search?name=H%C3%A0%20N%E1%BB%99i%20%26%20x%3D1%2B2%3By%2Fz%3F"
                         "&count=1&language=vi"));
    EXPECT_EQ(request.queryValue(QStringLiteral("name")), city);
    // A bare "&" in the city would have split it and added an item of its own to name, count and
    // language.
    EXPECT_EQ(request.queryItems().size(), 3);
}

TEST_F(WeatherServicesTest, TypedCityWithoutAMatchIsNotFoundAndAsksNoIpService) {
    // An empty list and an answer with no list at all mean the same: the service knows no such
    // place.
    for (const char* body : {R"({"results":[]})", R"({"generationtime_ms":0.2})"}) {
        server.clearRequests();
        route(test::kGeocodingPath, body);
        const WxResult<WxLoc> loc = locate(QStringLiteral("Nowhere"));
        EXPECT_FALSE(loc.value);
        EXPECT_EQ(loc.error, WxErr::notFound) << body;
        EXPECT_EQ(paths(), QList<QByteArray>{test::kGeocodingPath});
    }
}

TEST_F(WeatherServicesTest, IpServicesInOrderUntilOneGivesBothCoordinates) {
    // A latitude alone is not a location, so this answer is passed over whole. Its city must not
    // stick to the second service's coordinates, which the empty name below checks.
    route("/", R"({"latitude":10.7,"city":"Sài Gòn"})");
    route("/json/", R"({"latitude":-33.8688,"longitude":151.2093})");
    const WxResult<WxLoc> loc = locate(QString());
    ASSERT_TRUE(loc.value);
    EXPECT_EQ(paths(), (QList<QByteArray>{"/", "/json/"}));
    EXPECT_EQ(loc.value->lat, -33.8688);
    EXPECT_EQ(loc.value->lon, 151.2093);
    EXPECT_EQ(loc.value->name, QString()) << "no city: an empty name";

    // A first service that answers well is the only one asked.
    server.clearRequests();
    route("/", R"({"latitude":10.7,"longitude":106.6,"city":"Sài Gòn"})");
    EXPECT_EQ(locate(QString()).value->name, QStringLiteral("Sài Gòn"));
    EXPECT_EQ(paths(), QList<QByteArray>{"/"});
}

TEST_F(WeatherServicesTest, IpServicesThatFailEveryWayEndNotFound) {
    server.route("GET", "/", HttpFixtureRoute::withStatus(503, "<html>busy</html>"));
    // This one arrives with a good status and valid JSON; only the absence of coordinates makes it
    // a failure.
    route("/json/", R"({"error":true,"reason":"RateLimited"})");
    const WxResult<WxLoc> loc = locate(QString());
    EXPECT_FALSE(loc.value);
    EXPECT_EQ(loc.error, WxErr::notFound);
    EXPECT_EQ(paths(), (QList<QByteArray>{"/", "/json/"}));
}

TEST_F(WeatherServicesTest, ForecastThenAirQualityWithTheirExactQueries) {
    route(test::kForecastPath, test::rainyForecast());
    route(test::kAirQualityPath, test::airBody("42.5"));
    const WxResult<WeatherNow> result = weather();
    ASSERT_TRUE(result.value);
    // The final 43 is the air quality's 42.5, rounded half away from zero.
    EXPECT_EQ(*result.value, (WeatherNow{21, 63, true, QStringLiteral("Hà Nội"), 23, 88, 12, 43}));
    ASSERT_EQ(server.requests().size(), 2);
    // The field list is one value; its commas travel encoded like every other character of
    // a value.
    EXPECT_EQ(server.requests()[0].target,
              QByteArray("/v1/forecast?latitude=21.0285&longitude=105.8542&current="
                         "temperature_2m%2Cweather_code%2Cis_day%2Crelative_humidity_2m%2C"
                         "apparent_temperature%2Cwind_speed_10m"));
    EXPECT_EQ(server.requests()[0].queryValue(QStringLiteral("current")),
              QStringLiteral("temperature_2m,weather_code,is_day,relative_humidity_2m,"
                             "apparent_temperature,wind_speed_10m"));
    EXPECT_EQ(server.requests()[1].target,
              QByteArray("/v1/air-quality?latitude=21.0285&longitude=105.8542&current=us_aqi"));
}

TEST_F(WeatherServicesTest, ForecastFieldsAndTheirStandIns) {
    struct Case {
        const char* name;
        const char* current;
        WxCore want;
    };
    // Expected values run temperature, code, day, felt, humidity, wind. In the first case -0.5
    // rounds to -1, the missing felt temperature takes that same -1, and the missing humidity and
    // wind become 0. In the second, 2.5 gives 3, -2.5 gives -3 and 0.4 gives 0. Only an is_day of
    // exactly 1 is day.
    const Case cases[] = {
        {"missing optionals",
         R"("temperature_2m":-0.5,"weather_code":71,"is_day":0)",
         {-1, 71, false, -1, 0, 0}},
        {"halves away from zero",
         R"("temperature_2m":2.5,"weather_code":0,"is_day":1,"apparent_temperature":-2.5,
            "wind_speed_10m":0.4,"relative_humidity_2m":41)",
         {3, 0, true, -3, 41, 0}},
        {"is_day 2 is night",
         R"("temperature_2m":10,"weather_code":2,"is_day":2)",
         {10, 2, false, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        route(test::kForecastPath, test::forecastBody(c.current));
        auto [slot, done] = test::collector<WxCore>();
        // Asks one provider by itself, so neither the fallback nor the air quality can cover for a
        // wrongly read field.
        services->fetchCore(WeatherProvider::openMeteo, 1, 2, done);
        const WxResult<WxCore> core = *test::await(slot);
        ASSERT_TRUE(core.value) << c.name;
        EXPECT_EQ(*core.value, c.want) << c.name;
    }
}

TEST_F(WeatherServicesTest, AirQualityIsBestEffort) {
    route(test::kForecastPath, test::rainyForecast());
    // Neither value is a number: the index stays empty, rather than 0, and the forecast is kept.
    for (const char* value : {"null", "\"high\""}) {
        route(test::kAirQualityPath, test::airBody(value));
        const WxResult<WeatherNow> result = weather();
        ASSERT_TRUE(result.value) << value;
        EXPECT_FALSE(result.value->aqi) << value;
    }
    server.route("GET", test::kAirQualityPath, HttpFixtureRoute::withStatus(503));
    ASSERT_TRUE(weather().value) << "a failed air-quality request fails nothing";
}

// The first forecast service hangs: at 8 s it gives up and the fallback answers, with the
// felt temperature equal to the temperature and the code from its symbol.
TEST_F(WeatherServicesTest, SlowForecastTimesOutAfterEightSecondsAndTheFallbackAnswers) {
    HttpFixtureRoute slow = HttpFixtureRoute::ok(test::rainyForecast(), "application/json");
    // This delay does not follow the scheduler, or advancing 7999 ms would release the answer. It
    // only has to outlast the test's own steps, which is why 4 s is enough against an 8 s
    // deadline.
    slow.delay = std::chrono::milliseconds(4000);
    server.route("GET", test::kForecastPath, slow);
    route(test::kMetPath,
          test::metBody(R"("air_temperature":-2.4,"relative_humidity":80.6,"wind_speed":5.0)",
                        R"(,"next_1_hours":{"summary":{"symbol_code":"lightsnow"}})"));
    route(test::kAirQualityPath, test::airBody("12"));

    auto [slot, done] = test::collector<WeatherNow>();
    services->fetchWeather(59.9, 10.75, QStringLiteral("Oslo"), done);
    // The request must have arrived before time moves; otherwise the deadline could pass with the
    // first service missing from the recorded paths.
    ASSERT_TRUE(server.waitForRequests(1));
    scheduler.advance(std::chrono::milliseconds(7999));
    // Gives a fallback started too early the chance to show itself before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), 1) << "still waiting for the first service";
    scheduler.advance(std::chrono::milliseconds(1));
    const WxResult<WeatherNow> result = *test::await(slot);
    ASSERT_TRUE(result.value) << result.detail.toStdString();
    // From the fallback's answer: -2.4 becomes -2, 80.6 becomes 81, and the wind of 5.0 m/s
    // becomes 5 × 3.6 = 18 km/h.
    EXPECT_EQ(*result.value, (WeatherNow{-2, 73, true, QStringLiteral("Oslo"), -2, 81, 18, 12}));

    ASSERT_EQ(paths(),
              (QList<QByteArray>{test::kForecastPath, test::kMetPath, test::kAirQualityPath}));
    const test::HttpFixtureRequest& met = server.requests()[1];
    EXPECT_EQ(met.target,
              QByteArray("/weatherapi/locationforecast/2.0/compact?lat=59.9&lon=10.75"));
    EXPECT_EQ(met.header("User-Agent"), QByteArray("Nimbrel/1.0 weather-tests@example.invalid"));
}

TEST_F(WeatherServicesTest, BothForecastsFailingFailsTheWeatherWithoutAirQuality) {
    route(test::kForecastPath, "<html>busy</html>");
    HttpFixtureRoute slow = HttpFixtureRoute::ok(test::metBody(R"("air_temperature":1)"));
    slow.delay = std::chrono::milliseconds(4000);
    server.route("GET", test::kMetPath, slow);
    auto [slot, done] = test::collector<WeatherNow>();
    services->fetchWeather(1, 2, QString(), done);
    // No time has been advanced yet: a body that cannot be read moves on to the fallback at once,
    // without using up the first deadline. Waiting here also makes sure the second request is
    // under way before its own 8 s are run down.
    ASSERT_TRUE(server.waitForRequests(2)) << "an undecodable first answer leads to the second";
    scheduler.advance(std::chrono::milliseconds(8000));
    const WxResult<WeatherNow> result = *test::await(slot);
    EXPECT_FALSE(result.value);
    // A passed deadline is reported as a transport error.
    EXPECT_EQ(result.error, WxErr::transport) << "the last provider's error";
    EXPECT_EQ(paths(), (QList<QByteArray>{test::kForecastPath, test::kMetPath}));
}

TEST_F(WeatherServicesTest, FallbackAnswersWithoutSeriesOrTemperatureAreNotFound) {
    route(test::kForecastPath, "{}");
    for (const QByteArray& body :
         {QByteArray(R"({"properties":{"timeseries":[]}})"), test::metBody(R"("wind_speed":1)")}) {
        route(test::kMetPath, body);
        auto [slot, done] = test::collector<WxCore>();
        services->fetchCore(WeatherProvider::metNorway, 1, 2, done);
        const WxResult<WxCore> core = *test::await(slot);
        EXPECT_FALSE(core.value);
        EXPECT_EQ(core.error, WxErr::notFound);
    }
}

// The fallback's symbols without a day or night of their own follow the place's time:
// noon here (UTC) is evening in Hanoi.
TEST_F(WeatherServicesTest, FallbackDayOrNightFromThePlaceNotThisMachine) {
    clock.setWall(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
    // With no next_1_hours in the entry, the symbol comes from next_6_hours. The wind of 0.1 m/s
    // is 0.36 km/h and rounds to 0.
    route(test::kMetPath, test::metBody(R"("air_temperature":24,"wind_speed":0.1)",
                                        R"(,"next_6_hours":{"summary":{"symbol_code":"cloudy"}})"));
    // Only the longitude differs between the passes. At 15 degrees to the hour, 105.85 lies about
    // 7 hours ahead, so noon UTC is about 19:00 there and night, while at 0 it is still noon and
    // day.
    for (const auto& [lon, day] : {std::pair{105.85, false}, std::pair{0.0, true}}) {
        auto [slot, done] = test::collector<WxCore>();
        services->fetchCore(WeatherProvider::metNorway, 21, lon, done);
        const WxResult<WxCore> core = *test::await(slot);
        ASSERT_TRUE(core.value);
        EXPECT_EQ(*core.value, (WxCore{24, 3, day, 24, 0, 0})) << lon;
    }
}

// The fallback forecast service asks every client for a contact: without one (or without its
// address) it is never asked, and a failed first forecast fails the weather. An empty address
// of any service sends nothing either.
TEST_F(WeatherServicesTest, ServicesWithoutAnAddressOrTheFallbackWithoutAContactAreNotAsked) {
    // The first forecast fails in every case, so the weather succeeds exactly when the fallback is
    // asked.
    route(test::kForecastPath, "<html>busy</html>");
    route(test::kMetPath, test::metBody(R"("air_temperature":3)"));
    struct Case {
        const char* what;
        bool metAddress;
        QByteArray contact;
        bool asked;
    };
    // A contact of nothing but spaces counts as none.
    const Case cases[] = {
        {"no contact", true, "", false},
        {"a blank contact", true, "  ", false},
        {"no address", false, "weather-tests@example.invalid", false},
        {"both", true, "weather-tests@example.invalid", true},
    };
    for (const Case& c : cases) {
        server.clearRequests();
        // The air quality's address stays empty in all cases, and the last one still has to
        // succeed without it.
        WeatherEndpoints e;
        e.forecast = server.baseUrl();
        e.metNorway = c.metAddress ? server.baseUrl() : QUrl();
        e.metContact = c.contact;
        // Each case needs new services for its own addresses and contact. Replacing them is
        // possible here because every earlier call has been awaited.
        services = std::make_unique<WeatherServices>(http, e, clock);
        EXPECT_EQ(services->asks(WeatherProvider::metNorway), c.asked) << c.what;
        const WxResult<WeatherNow> result = weather();
        EXPECT_EQ(bool(result.value), c.asked) << c.what;
        EXPECT_EQ(paths().contains(test::kMetPath), c.asked) << c.what;

        auto [slot, done] = test::collector<WxCore>();
        // A provider that may not be asked still has to run the callback, with a failure, or this
        // await would get no answer.
        services->fetchCore(WeatherProvider::metNorway, 1, 2, done);
        EXPECT_EQ(bool(test::await(slot)->value), c.asked) << c.what << ", asked directly";
    }

    // Nothing set at all: every answer is a failure, from the event loop, and no request.
    server.clearRequests();
    services = std::make_unique<WeatherServices>(http, WeatherEndpoints{}, clock);
    EXPECT_FALSE(weather().value);
    EXPECT_FALSE(locate(QString()).value);
    EXPECT_FALSE(locate(QStringLiteral("Huế")).value);
    auto [slot, done] = test::collector<int>();
    // Asked directly, because the weather above already fails at its forecast and never gets as
    // far as the air quality.
    services->fetchAQI(1, 2, done);
    EXPECT_FALSE(test::await(slot)->value);
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace nimbrel
