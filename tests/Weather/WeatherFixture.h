/*
 * Splices fragments of JSON into fixed frames and joins a server, client and services so that
 * requests cross a real loopback connection while deadlines follow manual time. A test routes a
 * body, calls a service with the callback from collector(), and gives the matching slot to
 * await(), which runs the event loop until the callback has filled it. Fragments go in unchecked,
 * so a test can also build wrong answers.
 */
#pragma once

// Small answers in the weather services' documented shapes, and the services pointed at a
// loopback fixture.
#include "app/Weather/WeatherServices.h"
#include "platform/Http/HttpClient.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/HttpFixtureServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace nimbrel::test {

inline const QByteArray kForecastPath = "/v1/forecast";
inline const QByteArray kAirQualityPath = "/v1/air-quality";
inline const QByteArray kGeocodingPath = "/v1/search";
inline const QByteArray kMetPath = "/weatherapi/locationforecast/2.0/compact";

// Takes the members without their braces, separated by commas; an empty string gives an empty
// "current" object.
inline QByteArray forecastBody(const char* current) {
    return QByteArray("{\"latitude\":21.0,\"current\":{") + current + "}}";
}
inline QByteArray rainyForecast() {
    return forecastBody("\"temperature_2m\":21.4,\"weather_code\":63,\"is_day\":1,"
                        "\"relative_humidity_2m\":88,\"apparent_temperature\":22.6,"
                        "\"wind_speed_10m\":11.5");
}
// The text in next follows the closed "instant" object, so unless empty it has to begin with a
// comma.
inline QByteArray metBody(const char* details, const char* next = "") {
    return QByteArray("{\"type\":\"Feature\",\"properties\":{\"timeseries\":[{\"time\":"
                      "\"2026-01-01T12:00:00Z\",\"data\":{\"instant\":{\"details\":{") +
           details + "}}" + next + "}}]}}";
}
// The value is text so that a test can pass null or a wrong type as easily as 30.
inline QByteArray airBody(const char* value) {
    return QByteArray("{\"current\":{\"us_aqi\":") + value + "}}";
}

// Every service at the fixture; the deadlines run on a manual scheduler, so a time-out is
// a step of the test, not a wait.
struct ServicesAtFixture {
    // Declared in order of use: the scheduler takes the clock and the client the scheduler, and
    // the services are destroyed first.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    HttpFixtureServer server;
    HttpClient http{scheduler};
    std::unique_ptr<WeatherServices> services;

    ServicesAtFixture() {
        WeatherEndpoints e;
        e.geocoding = e.ipLocation = e.ipLocationFallback = server.baseUrl();
        e.forecast = e.metNorway = e.airQuality = server.baseUrl();
        e.metContact = "weather-tests@example.invalid";
        services = std::make_unique<WeatherServices>(http, e, clock);
    }
};

// Waits (processing events) for an answer.
template <typename T>
std::optional<WxResult<T>> await(const std::shared_ptr<std::optional<WxResult<T>>>& slot) {
    // ASSERT macros need a void function, so a time-out is only recorded here and the caller gets
    // an empty optional.
    if (!QTest::qWaitFor([&] { return slot->has_value(); }, 5000))
        ADD_FAILURE() << "no answer within 5 s";
    return *slot;
}

template <typename T>
std::pair<std::shared_ptr<std::optional<WxResult<T>>>, WeatherServices::Done<T>> collector() {
    // Shared with the callback, so an answer that comes after the test stopped waiting still has
    // somewhere to go.
    auto slot = std::make_shared<std::optional<WxResult<T>>>();
    return {slot, [slot](WxResult<T> r) {
                *slot = std::move(r);
            }};
}

} // namespace nimbrel::test
