#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace nimbrel {

// The answers of the weather's web services as far as we read them, decoded strictly: a
// required field that is missing or of the wrong JSON type makes the whole answer
// undecodable (nothing), an optional one may be missing or null. Other fields are ignored.
namespace WeatherResponses {

struct GeoItem {
    QString name;
    double latitude = 0;
    double longitude = 0;
};
struct GeoResponse {
    std::optional<QList<GeoItem>> results;
};

struct IpResponse {
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> city;
};

struct ForecastCurrent {
    double temperature = 0;
    int weatherCode = 0;
    int isDay = 0;
    std::optional<int> humidity;
    std::optional<double> apparentTemperature;
    std::optional<double> windSpeed;
};

struct AirQualityResponse {
    std::optional<double> usAqi;
};

// One element of the MET time series, already flattened.
struct MetStep {
    std::optional<double> airTemperature;
    std::optional<double> relativeHumidity;
    std::optional<double> windSpeed; // m/s
    // The symbol of the next hour when that summary carries one, else of the next six
    // hours, else none.
    std::optional<QString> symbolCode;
};
struct MetResponse {
    QList<MetStep> timeseries;
};

std::optional<GeoResponse> decodeGeo(const QByteArray& body);
std::optional<IpResponse> decodeIp(const QByteArray& body);
std::optional<ForecastCurrent> decodeForecast(const QByteArray& body);
std::optional<AirQualityResponse> decodeAirQuality(const QByteArray& body);
std::optional<MetResponse> decodeMet(const QByteArray& body);

// Rounded to the nearest whole number, halves away from zero; nothing for a value that is
// not finite or does not fit.
std::optional<int> roundToInt(double value);

// A coordinate as the query carries it: the shortest decimal that reads back to the same
// double, with ".0" on whole numbers (21.0285, -33.8688, 10.0).
QString coordinateText(double value);

// The WMO code and day flag of a MET symbol code. The suffix "_day" or "_night" decides day
// or night; without one (or with "_polartwilight") `daytimeByClock` does.
std::pair<int, bool> wmoFromMetSymbol(const std::optional<QString>& symbolCode,
                                      bool daytimeByClock);

} // namespace WeatherResponses
} // namespace nimbrel
