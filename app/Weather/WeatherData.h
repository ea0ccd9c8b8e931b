#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace nimbrel {

// The current weather as every view shows it. Temperatures are whole degrees Celsius and
// wind whole km/h everywhere: nothing in the display path converts units.
struct WeatherNow {
    int tempC = 0;
    int code = 0; // WMO weather-interpretation code
    bool isDay = true;
    QString city; // empty when the location service named no city
    int feelsLikeC = 0;
    int humidity = 0; // percent
    int windKmh = 0;
    std::optional<int> aqi; // US air-quality index; absent when its request failed

    friend bool operator==(const WeatherNow&, const WeatherNow&) = default;
};

// What the WMO codes look like: symbol, condition text, sky gradient and whether it rains.
namespace WeatherCode {

// The symbol name for the code by day or night; "cloud.fill" for every code not listed.
QString symbol(int code, bool day);
// The text key of the condition, or empty for a code without one.
QString textKey(int code);
// The localised condition; a code without a text gives "—" without a lookup.
QString text(int code);
// Three opaque colours, top to bottom.
QList<QColor> gradient(int code, bool day);
// Drizzle, freezing drizzle, rain, freezing rain, showers and thunderstorms; not snow.
bool isRain(int code);

// How the views tint a symbol (our icon font draws one colour, so each symbol gets the
// colour its main part has in a multicolour rendering).
QColor symbolColor(const QString& symbol);

} // namespace WeatherCode

// The bands of the US air-quality index.
namespace AQILevel {

QString labelKey(int aqi);
QString label(int aqi);
QColor color(int aqi);

} // namespace AQILevel

// The colours the weather views share with the rest of the island (the desktop's dark
// palette of the named system colours).
namespace SystemColor {
QColor green();
QColor yellow();
QColor orange();
QColor red();
QColor purple();
QColor cyan();
} // namespace SystemColor

} // namespace nimbrel
