/*
 * Asks the weather services over HTTP, one request after another, and chains the answers with
 * callbacks. A location comes from a city name or from the IP services; a forecast comes from the
 * first provider that delivers one, and air quality is added afterwards. Requests go through get,
 * which sets the limits and drops an answer once the object is gone; the lambdas that capture this
 * depend on that. A failure travels as a WxResult without a value, and each stage decides whether
 * to try the next source, pass it on or carry on without the data.
 */
#include "app/Weather/WeatherServices.h"

#include "app/Weather/WeatherLog.h"
#include "app/Weather/WeatherResponses.h"
#include "platform/Http/HttpClient.h"
#include "platform/Storage/Config.h"
#include "platform/Time/Clock.h"

#include <QDateTime>
#include <QTimer>

namespace nimbrel {

namespace R = WeatherResponses;

namespace {

// These names must match the keys decodeForecast reads. It requires the first three, so dropping
// one of them here would make the answers undecodable.
const QString kForecastFields = QStringLiteral(
    "temperature_2m,weather_code,is_day,relative_humidity_2m,apparent_temperature,wind_speed_10m");

// Replaces any path the base already has, so an endpoint contributes just its scheme, host and
// port. The paths differ between services, which lets one loopback port stand for all of them.
QUrl withPath(QUrl base, const QString& path) {
    base.setPath(path);
    return base;
}

// The error's text when the transport failed, otherwise the status, such as "HTTP 404".
QString statusDetail(const HttpResponse& response) {
    return response.error == HttpError::None ? QStringLiteral("HTTP %1").arg(response.status)
                                             : toString(response.error);
}

// A transport failure, or nothing to decode. The HTTP status itself is not looked at: an
// answer counts when its body decodes.
template <typename T> WxResult<T> transportFailure(const HttpResponse& response) {
    return WxResult<T>::fail(WxErr::transport, statusDetail(response));
}

} // namespace

// forecastTimeout is not set here and keeps the 8000 ms of its member initializer.
WeatherEndpoints WeatherEndpoints::defaults() {
    WeatherEndpoints e;
    e.geocoding = QUrl(QString::fromLatin1(Config::kWeatherGeocodingBase));
    e.ipLocation = QUrl(QString::fromLatin1(Config::kWeatherIpLocationBase));
    e.ipLocationFallback = QUrl(QString::fromLatin1(Config::kWeatherIpLocationFallbackBase));
    e.forecast = QUrl(QString::fromLatin1(Config::kWeatherForecastBase));
    e.metNorway = QUrl(QString::fromLatin1(Config::kWeatherMetNorwayBase));
    e.airQuality = QUrl(QString::fromLatin1(Config::kWeatherAirQualityBase));
    e.metContact = QByteArray(Config::kWeatherMetNorwayContact);
    return e;
}

WeatherEndpoints WeatherEndpoints::fromEnvironment() {
    WeatherEndpoints e = defaults();
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("NIMBREL_WEATHER_LOOPBACK_PORT", &ok);
    // `ok` is false when the variable is unset or not a number. Those cases and out-of-range ports
    // such as 0 or 70000 leave the defaults in force.
    if (!ok || port <= 0 || port > 65535)
        return e;
    const QUrl loopback(QStringLiteral("http://127.0.0.1:%1").arg(port));
    // Only the addresses change. The contact stays the build's, so without one the fallback
    // forecast service is skipped on loopback too.
    e.geocoding = e.ipLocation = e.ipLocationFallback = loopback;
    e.forecast = e.metNorway = e.airQuality = loopback;
    qCInfo(lcWeather, "Weather: all services at the loopback port %d", port);
    return e;
}

// The client and the clock are kept by reference and must outlive this object; the endpoints are
// its own copy.
WeatherServices::WeatherServices(HttpClient& http, WeatherEndpoints endpoints, const Clock& clock)
    : m_http(http), m_endpoints(std::move(endpoints)), m_clock(clock) {}

// Lowers the flag before the members go, so a pending callback that still finds it reads false;
// later ones find the weak pointer expired.
WeatherServices::~WeatherServices() {
    *m_alive = false;
}

// Asks for a single match, so resolveLocation can take the front of the list, and for names in
// Vietnamese.
QUrl WeatherServices::geocodingUrl(const QString& city) const {
    return HttpClient::withQuery(withPath(m_endpoints.geocoding, QStringLiteral("/v1/search")),
                                 {{QStringLiteral("name"), city},
                                  {QStringLiteral("count"), QStringLiteral("1")},
                                  {QStringLiteral("language"), QStringLiteral("vi")}});
}

QUrl WeatherServices::forecastUrl(double lat, double lon) const {
    return HttpClient::withQuery(withPath(m_endpoints.forecast, QStringLiteral("/v1/forecast")),
                                 {{QStringLiteral("latitude"), R::coordinateText(lat)},
                                  {QStringLiteral("longitude"), R::coordinateText(lon)},
                                  {QStringLiteral("current"), kForecastFields}});
}

QUrl WeatherServices::metNorwayUrl(double lat, double lon) const {
    return HttpClient::withQuery(
        withPath(m_endpoints.metNorway, QStringLiteral("/weatherapi/locationforecast/2.0/compact")),
        {{QStringLiteral("lat"), R::coordinateText(lat)},
         {QStringLiteral("lon"), R::coordinateText(lon)}});
}

QUrl WeatherServices::airQualityUrl(double lat, double lon) const {
    return HttpClient::withQuery(
        withPath(m_endpoints.airQuality, QStringLiteral("/v1/air-quality")),
        {{QStringLiteral("latitude"), R::coordinateText(lat)},
         {QStringLiteral("longitude"), R::coordinateText(lon)},
         {QStringLiteral("current"), QStringLiteral("us_aqi")}});
}

QByteArray WeatherServices::metUserAgent() const {
    // The fallback service asks every client to name itself and a way to reach its maker.
    return QByteArrayLiteral("Nimbrel/1.0 ") + m_endpoints.metContact;
}

// Shifts UTC by the longitude and looks at the resulting time of day. At 23:30 UTC and longitude
// 105, the offset is 25200 s: 84600 + 25200 = 109800, which wraps to 23400, or 06:30, so it is
// day.
bool WeatherServices::daytimeAt(const QDateTime& now, double longitude) {
    constexpr qint64 day = 24 * 60 * 60;
    const QDateTime utc = now.toUTC();
    const qint64 utcSeconds = qint64(utc.time().msecsSinceStartOfDay() / 1000);
    // Four minutes of sun time per degree of longitude.
    const qint64 offset = std::isfinite(longitude) ? qint64(std::llround(longitude * 240)) : 0;
    // The remainder of a negative number is negative in C++, hence the added day and second
    // modulo. At 02:00 UTC and longitude -150, 7200 - 36000 = -28800 becomes 57600, or 16:00.
    const qint64 local = ((utcSeconds + offset) % day + day) % day;
    return local >= 6 * 3600 && local < 18 * 3600;
}

template <typename T> void WeatherServices::answerLater(WxResult<T> result, Done<T> done) {
    std::weak_ptr<bool> alive = m_alive;
    // The zero timer runs the callback after the current call has returned, so a caller never sees
    // its callback run inside its own request. The alive check is the same as in get.
    QTimer::singleShot(0, [alive, result = std::move(result), done = std::move(done)]() mutable {
        if (const auto a = alive.lock(); a && *a)
            done(std::move(result));
    });
}

void WeatherServices::get(const QUrl& url, std::chrono::milliseconds timeout, QByteArray userAgent,
                          std::function<void(const HttpResponse&)> done) {
    HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    request.maxResponseBytes = kMaxResponseBytes;
    // An empty agent adds no header, leaving the choice to the client.
    if (!userAgent.isEmpty())
        request.headers.append({QByteArrayLiteral("User-Agent"), std::move(userAgent)});
    std::weak_ptr<bool> alive = m_alive;
    m_http.get(request, [alive, done = std::move(done)](const HttpResponse& response) {
        // `a` keeps the flag allocated while `done` runs, even if `done` destroys this object.
        if (const auto a = alive.lock(); a && *a)
            done(response);
    });
}

void WeatherServices::resolveLocation(const QString& city, Done<WxLoc> done) {
    if (city.isEmpty()) {
        tryIpService(0, std::move(done));
        return;
    }
    // A typed city never falls back to the IP location: a wrong place would be worse than
    // none.
    get(geocodingUrl(city), Config::kHttpTimeout, {},
        [done = std::move(done)](const HttpResponse& response) {
            // Only transport errors stop here. An error page whose body is a JSON object without
            // "results" still decodes, and ends as "no match" below.
            if (response.error != HttpError::None)
                return done(transportFailure<WxLoc>(response));
            const std::optional<R::GeoResponse> geo = R::decodeGeo(response.body);
            if (!geo)
                return done(WxResult<WxLoc>::fail(WxErr::undecodable, QStringLiteral("geocoding")));
            if (!geo->results || geo->results->isEmpty())
                return done(WxResult<WxLoc>::fail(WxErr::notFound, QStringLiteral("no match")));
            const R::GeoItem& first = geo->results->front();
            // The name reported is the geocoder's spelling, not the text that was typed.
            done(WxResult<WxLoc>::ok(WxLoc{first.latitude, first.longitude, first.name}));
        });
}

// Recursion over the list: each failure asks for the next index, and running past the end reports
// the failure. The first call always has an address to ask, so that report comes from a response
// callback and needs no answerLater.
void WeatherServices::tryIpService(int index, Done<WxLoc> done) {
    const QUrl urls[] = {withPath(m_endpoints.ipLocation, QStringLiteral("/")),
                         withPath(m_endpoints.ipLocationFallback, QStringLiteral("/json/"))};
    if (index >= int(std::size(urls))) {
        done(WxResult<WxLoc>::fail(WxErr::notFound, QStringLiteral("no IP location")));
        return;
    }
    get(urls[index], Config::kHttpTimeout, {},
        [this, index, done = std::move(done)](const HttpResponse& response) mutable {
            const std::optional<R::IpResponse> ip =
                response.error == HttpError::None ? R::decodeIp(response.body) : std::nullopt;
            // Transport failure, an undecodable body and missing coordinates are treated alike:
            // the next service is tried. A missing city is no reason to move on; the name is then
            // empty.
            if (!ip || !ip->latitude || !ip->longitude) {
                tryIpService(index + 1, std::move(done));
                return;
            }
            done(WxResult<WxLoc>::ok(
                WxLoc{*ip->latitude, *ip->longitude, ip->city.value_or(QString())}));
        });
}

void WeatherServices::fetchWeather(double lat, double lon, const QString& city,
                                   Done<WeatherNow> done) {
    // The starting error is what the caller gets if no provider can be asked at all.
    tryProvider(0, lat, lon, WxErr::notFound, QString(),
                [this, lat, lon, city, done = std::move(done)](WxResult<WxCore> core) mutable {
                    // Without a forecast there is nothing to show, so air quality is not
                    // requested.
                    if (!core.value) {
                        done(WxResult<WeatherNow>::fail(core.error, core.detail));
                        return;
                    }
                    const WxCore c = *core.value;
                    fetchAQI(lat, lon, [c, city, done = std::move(done)](WxResult<int> aqi) {
                        // `aqi.value` is passed on as it is. If that request failed it is empty,
                        // and the result still counts as a success.
                        WeatherNow now{c.tempC,      c.code,     c.isDay,   city,
                                       c.feelsLikeC, c.humidity, c.windKmh, aqi.value};
                        done(WxResult<WeatherNow>::ok(std::move(now)));
                    });
                });
}

bool WeatherServices::asks(WeatherProvider provider) const {
    switch (provider) {
    case WeatherProvider::openMeteo:
        return !m_endpoints.forecast.isEmpty();
    case WeatherProvider::metNorway:
        // Its terms require a way to reach whoever runs this build.
        return !m_endpoints.metNorway.isEmpty() && !m_endpoints.metContact.trimmed().isEmpty();
    }
    return false;
}

// Tries the providers from `index` on, carrying the latest failure along. If the first times out
// and the second has no contact, the timeout is reported; if the second is asked and fails as
// well, its error replaces the first.
void WeatherServices::tryProvider(std::size_t index, double lat, double lon, WxErr lastError,
                                  QString lastDetail, Done<WxCore> done) {
    // Providers that are not set up are passed over without a request or a log line, and without
    // touching the last error.
    while (index < providers.size() && !asks(providers[index]))
        ++index;
    if (index >= providers.size()) {
        // With nothing set up, this point is reached on the first call, inside fetchWeather, so
        // the answer has to be deferred.
        answerLater<WxCore>(
            WxResult<WxCore>::fail(lastError, lastDetail.isEmpty()
                                                  ? QStringLiteral("no forecast service")
                                                  : lastDetail),
            std::move(done));
        return;
    }
    fetchCore(providers[index], lat, lon,
              [this, index, lat, lon, done = std::move(done)](WxResult<WxCore> result) mutable {
                  if (result.value) {
                      done(std::move(result));
                      return;
                  }
                  qCInfo(lcWeather, "Weather: provider %d failed (%s)", int(index),
                         qPrintable(result.detail));
                  tryProvider(index + 1, lat, lon, result.error, result.detail, std::move(done));
              });
}

void WeatherServices::fetchCore(WeatherProvider provider, double lat, double lon,
                                Done<WxCore> done) {
    // Checked here as well as in tryProvider because callers can name a provider directly.
    if (!asks(provider)) {
        answerLater<WxCore>(WxResult<WxCore>::fail(WxErr::notFound, QStringLiteral("not set up")),
                            std::move(done));
        return;
    }
    switch (provider) {
    case WeatherProvider::openMeteo:
        fetchOpenMeteo(lat, lon, std::move(done));
        return;
    case WeatherProvider::metNorway:
        fetchMetNorway(lat, lon, std::move(done));
        return;
    }
}

void WeatherServices::fetchOpenMeteo(double lat, double lon, Done<WxCore> done) {
    get(forecastUrl(lat, lon), m_endpoints.forecastTimeout, {},
        [done = std::move(done)](const HttpResponse& response) {
            if (response.error != HttpError::None)
                return done(transportFailure<WxCore>(response));
            const std::optional<R::ForecastCurrent> cur = R::decodeForecast(response.body);
            if (!cur)
                return done(WxResult<WxCore>::fail(WxErr::undecodable, QStringLiteral("forecast")));
            const std::optional<int> temp = R::roundToInt(cur->temperature);
            // A missing apparent temperature falls back to the rounded temperature. One that is
            // present but does not fit an int leaves `feels` empty and fails below.
            const std::optional<int> feels =
                cur->apparentTemperature ? R::roundToInt(*cur->apparentTemperature) : temp;
            // The 0 becomes an optional holding 0, so absent wind means calm, while a failed
            // rounding stays empty and is rejected.
            const std::optional<int> wind = cur->windSpeed ? R::roundToInt(*cur->windSpeed) : 0;
            if (!temp || !feels || !wind)
                return done(WxResult<WxCore>::fail(WxErr::undecodable, QStringLiteral("number")));
            // Any `is_day` other than 1 counts as night, and missing humidity becomes 0.
            done(WxResult<WxCore>::ok(WxCore{*temp, cur->weatherCode, cur->isDay == 1, *feels,
                                             cur->humidity.value_or(0), *wind}));
        });
}

void WeatherServices::fetchMetNorway(double lat, double lon, Done<WxCore> done) {
    get(metNorwayUrl(lat, lon), m_endpoints.forecastTimeout, metUserAgent(),
        [this, lon, done = std::move(done)](const HttpResponse& response) {
            if (response.error != HttpError::None)
                return done(transportFailure<WxCore>(response));
            const std::optional<R::MetResponse> met = R::decodeMet(response.body);
            if (!met)
                return done(WxResult<WxCore>::fail(WxErr::undecodable, QStringLiteral("met")));
            if (met->timeseries.isEmpty())
                return done(WxResult<WxCore>::fail(WxErr::notFound, QStringLiteral("no series")));
            // Only the first step of the series is used; the list was checked for emptiness just
            // above.
            const R::MetStep& step = met->timeseries.front();
            if (!step.airTemperature)
                return done(WxResult<WxCore>::fail(WxErr::notFound, QStringLiteral("no temp")));
            // The clock's answer matters only when the symbol has no day or night suffix.
            const auto [code, day] =
                R::wmoFromMetSymbol(step.symbolCode, daytimeAt(m_clock.now(), lon));
            const std::optional<int> temp = R::roundToInt(*step.airTemperature);
            const std::optional<int> humidity =
                step.relativeHumidity ? R::roundToInt(*step.relativeHumidity) : 0;
            // Metres per second become km/h before rounding, so precision is not lost first: 2.3 *
            // 3.6 = 8.28 gives 8, while rounding 2.3 to 2 first would give 7.
            const std::optional<int> wind =
                step.windSpeed ? R::roundToInt(*step.windSpeed * 3.6) : 0;
            if (!temp || !humidity || !wind)
                return done(WxResult<WxCore>::fail(WxErr::undecodable, QStringLiteral("number")));
            // The decoded step has no apparent temperature, so the air temperature fills that
            // place too.
            done(WxResult<WxCore>::ok(WxCore{*temp, code, day, *temp, *humidity, *wind}));
        });
}

void WeatherServices::fetchAQI(double lat, double lon, Done<int> done) {
    get(airQualityUrl(lat, lon), Config::kHttpTimeout, {},
        [done = std::move(done)](const HttpResponse& response) {
            if (response.error != HttpError::None)
                return done(transportFailure<int>(response));
            const std::optional<R::AirQualityResponse> air = R::decodeAirQuality(response.body);
            if (!air)
                return done(WxResult<int>::fail(WxErr::undecodable, QStringLiteral("air")));
            // An answer without an index is a miss, not a malformed reply, and fetchWeather treats
            // both the same.
            if (!air->usAqi)
                return done(WxResult<int>::fail(WxErr::notFound, QStringLiteral("no aqi")));
            // The index may arrive with a fraction: 41.6 is reported as 42.
            const std::optional<int> aqi = R::roundToInt(*air->usAqi);
            if (!aqi)
                return done(WxResult<int>::fail(WxErr::undecodable, QStringLiteral("number")));
            done(WxResult<int>::ok(*aqi));
        });
}

} // namespace nimbrel
