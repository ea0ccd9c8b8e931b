/*
 * Translates weather codes and air-quality values into what the views draw: symbol names, text
 * keys, sky gradients, tints and a shared palette. The functions keep no changing state; each
 * compares its input with fixed lists or bounds and ends in a fallback for the rest. The code
 * groups differ from function to function, so a new code has to be placed in each of them. The
 * names returned by symbol() are the ones symbolColor() compares with, so a renamed symbol must
 * change in both.
 */
#include "app/Weather/WeatherData.h"

#include "app/Localization/L10n.h"

#include <initializer_list>

namespace nimbrel {
namespace {

// Matches exact values, not ranges: with 51 and 53 listed, 52 is not found and goes on to the
// caller's fallback.
bool among(int code, std::initializer_list<int> codes) {
    for (const int c : codes)
        if (c == code)
            return true;
    return false;
}

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

} // namespace

namespace WeatherCode {

QString symbol(int code, bool day) {
    if (code == 0)
        return day ? QStringLiteral("sun.max.fill") : QStringLiteral("moon.stars.fill");
    if (among(code, {1, 2}))
        return day ? QStringLiteral("cloud.sun.fill") : QStringLiteral("cloud.moon.fill");
    // From here on the day flag plays no part: these codes look the same by day and by night.
    if (among(code, {45, 48}))
        return QStringLiteral("cloud.fog.fill");
    if (among(code, {51, 53, 55, 56, 57}))
        return QStringLiteral("cloud.drizzle.fill");
    if (among(code, {61, 63, 80, 81}))
        return QStringLiteral("cloud.rain.fill");
    if (among(code, {65, 82}))
        return QStringLiteral("cloud.heavyrain.fill");
    if (among(code, {66, 67}))
        return QStringLiteral("cloud.sleet.fill");
    if (among(code, {71, 73, 75, 77, 85, 86}))
        return QStringLiteral("cloud.snow.fill");
    if (among(code, {95, 96, 99}))
        return QStringLiteral("cloud.bolt.rain.fill");
    // Code 3 ends here together with unknown codes; textKey() does tell them apart, giving
    // overcast for 3 and an empty key for the others.
    return QStringLiteral("cloud.fill");
}

QString textKey(int code) {
    struct Row {
        std::initializer_list<int> codes;
        const char* key;
    };
    // Static storage keeps the arrays behind the initializer lists alive as long as the rows that
    // refer to them. No code stands in two rows, so their order does not affect the result.
    static const Row rows[] = {
        {{0}, "weather.clear"},
        {{1}, "weather.fewClouds"},
        {{2}, "weather.partlyCloudy"},
        {{3}, "weather.overcast"},
        {{45, 48}, "weather.fog"},
        {{51, 53, 55}, "weather.drizzle"},
        {{56, 57}, "weather.freezingDrizzle"},
        {{61, 63}, "weather.rain"},
        {{65}, "weather.heavyRain"},
        {{66, 67}, "weather.freezingRain"},
        {{71, 73, 75, 77}, "weather.snow"},
        {{80, 81}, "weather.showers"},
        {{82}, "weather.heavyShowers"},
        {{85, 86}, "weather.snowShowers"},
        {{95}, "weather.thunderstorm"},
        {{96, 99}, "weather.thunderstormHail"},
    };
    for (const Row& row : rows)
        if (among(code, row.codes))
            return QString::fromLatin1(row.key);
    return QString();
}

QString text(int code) {
    const QString key = textKey(code);
    return key.isEmpty() ? QStringLiteral("—") : L(key);
}

QList<QColor> gradient(int code, bool day) {
    if (code == 0)
        return day ? QList<QColor>{rgb(47, 124, 214), rgb(90, 168, 230), rgb(169, 214, 240)}
                   : QList<QColor>{rgb(7, 10, 30), rgb(14, 18, 48), rgb(27, 35, 80)};
    if (among(code, {1, 2}))
        return day ? QList<QColor>{rgb(60, 132, 200), rgb(105, 166, 219), rgb(191, 212, 226)}
                   : QList<QColor>{rgb(10, 14, 36), rgb(20, 26, 56), rgb(38, 48, 78)};
    if (among(code, {45, 48}))
        return {rgb(126, 133, 140), rgb(150, 155, 160), rgb(174, 178, 181)};
    // Coarser than the symbols: drizzle, rain and lighter showers share one sky. Freezing rain, 66
    // and 67, joins the heavy rain below.
    if (among(code, {51, 53, 55, 56, 57, 61, 63, 80, 81}))
        return {rgb(43, 58, 72), rgb(60, 78, 94), rgb(81, 103, 122)};
    if (among(code, {65, 66, 67, 82}))
        return {rgb(28, 39, 48), rgb(40, 51, 62), rgb(58, 72, 85)};
    if (among(code, {71, 73, 75, 77, 85, 86}))
        return {rgb(90, 102, 128), rgb(126, 137, 158), rgb(167, 176, 192)};
    if (among(code, {95, 96, 99}))
        return {rgb(22, 20, 32), rgb(34, 31, 48), rgb(51, 48, 74)};
    // Code 3 and unlisted codes end here, where day and night differ again, unlike in the groups
    // from fog to thunderstorms.
    return day ? QList<QColor>{rgb(154, 167, 180), rgb(180, 191, 201), rgb(201, 210, 217)}
               : QList<QColor>{rgb(26, 30, 38), rgb(37, 43, 52), rgb(51, 59, 69)};
}

bool isRain(int code) {
    // These are exactly the codes to which symbol() gives a drizzle, rain, heavy rain, sleet or
    // thunderstorm symbol; a code added there belongs here too.
    return among(code, {51, 53, 55, 56, 57, 61, 63, 65, 66, 67, 80, 81, 82, 95, 96, 99});
}

QColor symbolColor(const QString& symbol) {
    if (symbol == QLatin1String("sun.max.fill") || symbol == QLatin1String("cloud.bolt.rain.fill"))
        return SystemColor::yellow();
    if (symbol == QLatin1String("cloud.drizzle.fill") ||
        symbol == QLatin1String("cloud.rain.fill") ||
        symbol == QLatin1String("cloud.heavyrain.fill") ||
        symbol == QLatin1String("cloud.sleet.fill"))
        return SystemColor::cyan();
    // Unmatched names are white, which includes the moon and the partly cloudy symbols:
    // cloud.sun.fill does not get the sun's yellow.
    return QColor(Qt::white);
}

} // namespace WeatherCode

namespace AQILevel {

QString labelKey(int aqi) {
    // Upper bounds are inclusive and tested in rising order, so 100 is still moderate and 101 is
    // poor. A negative value falls into the first band, and the last band has no upper end.
    if (aqi <= 50)
        return QStringLiteral("weather.aqiGood");
    if (aqi <= 100)
        return QStringLiteral("weather.aqiModerate");
    if (aqi <= 150)
        return QStringLiteral("weather.aqiPoor");
    if (aqi <= 200)
        return QStringLiteral("weather.aqiBad");
    if (aqi <= 300)
        return QStringLiteral("weather.aqiVeryBad");
    return QStringLiteral("weather.aqiHazardous");
}

QString label(int aqi) {
    return L(labelKey(aqi));
}

QColor color(int aqi) {
    // Repeats the bounds of labelKey(); moving one means moving both, or text and colour disagree.
    // At 150 both give the third band, at 151 the fourth.
    if (aqi <= 50)
        return SystemColor::green();
    if (aqi <= 100)
        return SystemColor::yellow();
    if (aqi <= 150)
        return SystemColor::orange();
    if (aqi <= 200)
        return SystemColor::red();
    if (aqi <= 300)
        return SystemColor::purple();
    // Given as fractions of full intensity, unlike the 0 to 255 channels of the palette; the
    // result is a dark red.
    return QColor::fromRgbF(0.5f, 0.0f, 0.1f, 1.0f);
}

} // namespace AQILevel

namespace SystemColor {
QColor green() {
    return rgb(48, 209, 88);
}
// Shared by the sun and thunderstorm symbols, the air-quality band from 51 to 100 and the pane's
// air-quality row, so a change shows in all of them.
QColor yellow() {
    return rgb(255, 214, 10);
}
QColor orange() {
    return rgb(255, 159, 10);
}
QColor red() {
    return rgb(255, 69, 58);
}
QColor purple() {
    return rgb(191, 90, 242);
}
// Tints the drizzle, rain and sleet symbols as well as the pane's humidity row.
QColor cyan() {
    return rgb(100, 210, 255);
}
} // namespace SystemColor

} // namespace nimbrel
