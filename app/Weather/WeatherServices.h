#pragma once

#include "app/Weather/WeatherData.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QDateTime;

namespace nimbrel {

class Clock;
class HttpClient;
struct HttpResponse;

// Where the weather's six web services live, and what the fallback forecast service is
// told about us. The defaults are the build's (Config); tests point them at a loopback
// fixture. An empty address is never asked; nor is the fallback forecast service without a
// contact.
struct WeatherEndpoints {
    QUrl geocoding;
    QUrl ipLocation;
    QUrl ipLocationFallback;
    QUrl forecast;
    QUrl metNorway;
    QUrl airQuality;
    QByteArray metContact;
    // Both forecast requests give up after this long; the others use the client's default.
    std::chrono::milliseconds forecastTimeout{8000};

    static WeatherEndpoints defaults();
    // The defaults, or, when NIMBREL_WEATHER_LOOPBACK_PORT names a port, every service at
    // http://127.0.0.1:<port>: the end-to-end tests run the whole program against a fixture
    // that way. Nothing but this machine's loopback can be named.
    static WeatherEndpoints fromEnvironment();
};

// Why a weather request gave nothing. The controller does not tell them apart; they are
// for the log.
enum class WxErr { notFound, transport, undecodable };

template <typename T> struct WxResult {
    std::optional<T> value;
    WxErr error = WxErr::notFound;
    QString detail; // for the log; never holds the place or other user text

    static WxResult ok(T v) { return WxResult{std::move(v), WxErr::notFound, {}}; }
    static WxResult fail(WxErr e, QString d = {}) {
        return WxResult{std::nullopt, e, std::move(d)};
    }
};

// A resolved location.
struct WxLoc {
    double lat = 0;
    double lon = 0;
    QString name;
};

// What one forecast provider delivers, every field filled.
struct WxCore {
    int tempC = 0;
    int code = 0;
    bool isDay = true;
    int feelsLikeC = 0;
    int humidity = 0;
    int windKmh = 0;

    friend bool operator==(const WxCore&, const WxCore&) = default;
};

enum class WeatherProvider { openMeteo, metNorway };

// The weather's web requests: a typed city through the geocoder or the machine's place
// through two IP services; the forecast from the first provider that answers; air quality
// on top. Every operation answers once, later, through its callback on the main thread;
// the requests of one operation run one after another. Callbacks stop when the services
// object is destroyed.
class WeatherServices {
public:
    template <typename T> using Done = std::function<void(WxResult<T>)>;

    // The providers, in the order they are tried.
    static constexpr std::array<WeatherProvider, 2> providers{WeatherProvider::openMeteo,
                                                              WeatherProvider::metNorway};
    // Cap on every answer; the largest, the fallback's time series, is some 50 kB.
    static constexpr qint64 kMaxResponseBytes = 2 * 1024 * 1024;

    WeatherServices(HttpClient& http, WeatherEndpoints endpoints, const Clock& clock);
    ~WeatherServices();
    WeatherServices(const WeatherServices&) = delete;
    WeatherServices& operator=(const WeatherServices&) = delete;

    // `city` already trimmed; empty asks the IP services.
    void resolveLocation(const QString& city, Done<WxLoc> done);
    // Providers in order, then air quality (whose failure only leaves `aqi` absent).
    void fetchWeather(double lat, double lon, const QString& city, Done<WeatherNow> done);
    void fetchAQI(double lat, double lon, Done<int> done);
    void fetchCore(WeatherProvider provider, double lat, double lon, Done<WxCore> done);

    QUrl geocodingUrl(const QString& city) const;
    QUrl forecastUrl(double lat, double lon) const;
    QUrl metNorwayUrl(double lat, double lon) const;
    QUrl airQualityUrl(double lat, double lon) const;
    QByteArray metUserAgent() const;
    // Whether a provider is asked at all: it has an address, and the fallback a contact.
    bool asks(WeatherProvider provider) const;

    // Day or night at a place by its own time of day (mean solar time from the longitude),
    // not by this machine's clock: daytime is 06:00 to 17:59 there.
    static bool daytimeAt(const QDateTime& now, double longitude);

private:
    void get(const QUrl& url, std::chrono::milliseconds timeout, QByteArray userAgent,
             std::function<void(const HttpResponse&)> done);
    // Answers from the event loop, as a request would.
    template <typename T> void answerLater(WxResult<T> result, Done<T> done);
    void tryIpService(int index, Done<WxLoc> done);
    void tryProvider(std::size_t index, double lat, double lon, WxErr lastError, QString lastDetail,
                     Done<WxCore> done);
    void fetchOpenMeteo(double lat, double lon, Done<WxCore> done);
    void fetchMetNorway(double lat, double lon, Done<WxCore> done);

    HttpClient& m_http;
    WeatherEndpoints m_endpoints;
    const Clock& m_clock;
    // Callbacks hold it weakly, so none runs into a destroyed object.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace nimbrel
