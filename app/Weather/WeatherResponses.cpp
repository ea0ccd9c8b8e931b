/*
 * Turns raw JSON answers into plain structs and maps a few values to the form the weather code
 * uses. Each decoder parses the body into one top-level object, then descends level by level,
 * wrapping the object at each level in a Reader that notes a missing or mistyped field. The
 * Reader's flag is checked before a required value is dereferenced, and a dropped flag gives up
 * the whole answer. Nothing is kept between calls. The rounding, coordinate and symbol helpers at
 * the end work on single values and are separate from decoding.
 */
#include "app/Weather/WeatherResponses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>

#include <cmath>
#include <limits>

namespace nimbrel::WeatherResponses {
namespace {

// A field read with its requirement: `ok` turns false on a type mismatch or a missing
// required field, and then the caller gives up the whole answer.
struct Reader {
    // Held by reference, so the object must outlive the Reader. That is why the decoders keep each
    // level in a named local.
    const QJsonObject& object;
    // Once false it stays false, so several fields can be read in a row and checked once at the
    // end.
    bool ok = true;

    bool present(const char* key) const {
        const QJsonValue v = object.value(QLatin1String(key));
        return !v.isUndefined() && !v.isNull();
    }

    // The field as T when `is` holds for it; absent or null is fine unless required.
    template <typename T>
    std::optional<T> field(const char* key, bool required, bool (QJsonValue::*is)() const,
                           T (*as)(const QJsonValue&)) {
        const QJsonValue v = object.value(QLatin1String(key));
        // A missing key gives undefined and an explicit null gives null; both count as absent. A
        // required field then clears `ok`, an optional one leaves it as it was.
        if (v.isUndefined() || v.isNull()) {
            ok = ok && !required;
            return std::nullopt;
        }
        // The type is tested before converting because QJsonValue's conversions return a default
        // on a mismatch: the string "12" would otherwise become the number 0.
        if (!(v.*is)()) {
            ok = false;
            return std::nullopt;
        }
        return as(v);
    }

    std::optional<double> number(const char* key, bool required) {
        return field<double>(key, required, &QJsonValue::isDouble,
                             [](const QJsonValue& v) { return v.toDouble(); });
    }

    // A JSON number that is a whole number within int's range.
    std::optional<int> integer(const char* key, bool required) {
        const std::optional<double> d = number(key, required);
        if (!d)
            return std::nullopt;
        // 61.0 passes as 61, while 61.5 clears `ok` even when the field is optional. The range is
        // checked before the cast because converting an out-of-range double to int is undefined.
        if (!(std::floor(*d) == *d) || *d < std::numeric_limits<int>::min() ||
            *d > std::numeric_limits<int>::max()) {
            ok = false;
            return std::nullopt;
        }
        return int(*d);
    }

    std::optional<QString> string(const char* key, bool required) {
        return field<QString>(key, required, &QJsonValue::isString,
                              [](const QJsonValue& v) { return v.toString(); });
    }

    std::optional<QJsonObject> child(const char* key, bool required) {
        return field<QJsonObject>(key, required, &QJsonValue::isObject,
                                  [](const QJsonValue& v) { return v.toObject(); });
    }

    std::optional<QJsonArray> array(const char* key, bool required) {
        return field<QJsonArray>(key, required, &QJsonValue::isArray,
                                 [](const QJsonValue& v) { return v.toArray(); });
    }
};

// Nothing for malformed JSON, an empty body, or a valid document whose top level is an array.
std::optional<QJsonObject> topObject(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// The symbol of one "next_N_hours" summary; `ok` false when it is malformed.
std::optional<QString> summarySymbol(const QJsonObject& next, bool& ok) {
    Reader r{next};
    const std::optional<QJsonObject> summary = r.child("summary", true);
    if (!r.ok || !summary) {
        ok = false;
        return std::nullopt;
    }
    Reader s{*summary};
    std::optional<QString> symbol = s.string("symbol_code", false);
    // `ok` is only ever lowered here, so one flag can collect the outcome of several calls. A
    // summary without a symbol code is still well formed and gives nothing with `ok` unchanged.
    ok = ok && s.ok;
    return symbol;
}

std::optional<MetStep> decodeMetStep(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject element = value.toObject();
    Reader ts{element};
    const std::optional<QJsonObject> data = ts.child("data", true);
    // Once this check has passed, the required child is known to be present, so it is dereferenced
    // below without another test. The later levels follow the same pattern.
    if (!ts.ok)
        return std::nullopt;
    Reader d{*data};
    const std::optional<QJsonObject> instant = d.child("instant", true);
    const std::optional<QJsonObject> next1 = d.child("next_1_hours", false);
    const std::optional<QJsonObject> next6 = d.child("next_6_hours", false);
    if (!d.ok)
        return std::nullopt;
    Reader i{*instant};
    const std::optional<QJsonObject> details = i.child("details", true);
    if (!i.ok)
        return std::nullopt;
    // A missing measurement leaves the step valid with that value empty; the caller decides
    // whether it can do without it.
    Reader det{*details};
    MetStep step;
    step.airTemperature = det.number("air_temperature", false);
    step.relativeHumidity = det.number("relative_humidity", false);
    step.windSpeed = det.number("wind_speed", false);
    if (!det.ok)
        return std::nullopt;
    // Both summaries are decoded even when the first one has a symbol, so a malformed six-hour
    // summary rejects the step regardless.
    bool ok = true;
    const std::optional<QString> symbol1 = next1 ? summarySymbol(*next1, ok) : std::nullopt;
    const std::optional<QString> symbol6 = next6 ? summarySymbol(*next6, ok) : std::nullopt;
    if (!ok)
        return std::nullopt;
    // With "rain" for one hour and "cloudy" for six, the step gets "rain"; if the one-hour summary
    // has no symbol code, it gets "cloudy".
    step.symbolCode = symbol1 ? symbol1 : symbol6;
    return step;
}

} // namespace

std::optional<GeoResponse> decodeGeo(const QByteArray& body) {
    const std::optional<QJsonObject> top = topObject(body);
    if (!top)
        return std::nullopt;
    Reader r{*top};
    const std::optional<QJsonArray> results = r.array("results", false);
    if (!r.ok)
        return std::nullopt;
    GeoResponse response;
    // An absent list stays distinct from an empty one: {} leaves `results` unset, {"results":[]}
    // sets it to an empty list.
    if (results) {
        QList<GeoItem> items;
        // One bad item discards the whole answer, including the good items before it.
        for (const QJsonValue& value : *results) {
            if (!value.isObject())
                return std::nullopt;
            const QJsonObject object = value.toObject();
            Reader item{object};
            const std::optional<QString> name = item.string("name", true);
            const std::optional<double> lat = item.number("latitude", true);
            const std::optional<double> lon = item.number("longitude", true);
            if (!item.ok)
                return std::nullopt;
            items.append(GeoItem{*name, *lat, *lon});
        }
        response.results = items;
    }
    return response;
}

std::optional<IpResponse> decodeIp(const QByteArray& body) {
    const std::optional<QJsonObject> top = topObject(body);
    if (!top)
        return std::nullopt;
    Reader r{*top};
    // All three fields are optional, so {} decodes successfully to an empty response. Whoever uses
    // the coordinates has to check that they are there.
    IpResponse response;
    response.latitude = r.number("latitude", false);
    response.longitude = r.number("longitude", false);
    response.city = r.string("city", false);
    if (!r.ok)
        return std::nullopt;
    return response;
}

std::optional<ForecastCurrent> decodeForecast(const QByteArray& body) {
    const std::optional<QJsonObject> top = topObject(body);
    if (!top)
        return std::nullopt;
    Reader r{*top};
    const std::optional<QJsonObject> current = r.child("current", true);
    if (!r.ok)
        return std::nullopt;
    Reader c{*current};
    ForecastCurrent out;
    // Required values wait in optionals until `ok` has been checked, since dereferencing an empty
    // one is undefined. The optional ones can go straight into the result.
    const std::optional<double> temperature = c.number("temperature_2m", true);
    const std::optional<int> code = c.integer("weather_code", true);
    const std::optional<int> isDay = c.integer("is_day", true);
    out.humidity = c.integer("relative_humidity_2m", false);
    out.apparentTemperature = c.number("apparent_temperature", false);
    out.windSpeed = c.number("wind_speed_10m", false);
    if (!c.ok)
        return std::nullopt;
    out.temperature = *temperature;
    out.weatherCode = *code;
    out.isDay = *isDay;
    return out;
}

std::optional<AirQualityResponse> decodeAirQuality(const QByteArray& body) {
    const std::optional<QJsonObject> top = topObject(body);
    if (!top)
        return std::nullopt;
    Reader r{*top};
    const std::optional<QJsonObject> current = r.child("current", true);
    if (!r.ok)
        return std::nullopt;
    Reader c{*current};
    AirQualityResponse out;
    // A null or missing index still decodes, to a response without a value; a string in its place
    // fails.
    out.usAqi = c.number("us_aqi", false);
    if (!c.ok)
        return std::nullopt;
    return out;
}

std::optional<MetResponse> decodeMet(const QByteArray& body) {
    const std::optional<QJsonObject> top = topObject(body);
    if (!top)
        return std::nullopt;
    Reader r{*top};
    const std::optional<QJsonObject> properties = r.child("properties", true);
    if (!r.ok)
        return std::nullopt;
    Reader p{*properties};
    const std::optional<QJsonArray> series = p.array("timeseries", true);
    if (!p.ok)
        return std::nullopt;
    MetResponse out;
    // Steps keep the order of the array, so the front of the result is the service's first
    // element. A malformed step anywhere in the series rejects the answer.
    for (const QJsonValue& value : *series) {
        const std::optional<MetStep> step = decodeMetStep(value);
        if (!step)
            return std::nullopt;
        out.timeseries.append(*step);
    }
    return out;
}

std::optional<int> roundToInt(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // Rounding comes before the range check, so the value tested is the one that is cast:
    // 2147483647.4 fits, 2147483647.5 rounds up to 2147483648 and gives nothing.
    const double rounded = std::round(value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(rounded);
}

QString coordinateText(double value) {
    // The C locale keeps the decimal separator a point whatever the user's language is.
    QString text = QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    // 10 prints as "10" and becomes "10.0". Text with an exponent is left alone, as "1e-05.0"
    // would not be a number; so are infinity and NaN.
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

std::pair<int, bool> wmoFromMetSymbol(const std::optional<QString>& symbolCode,
                                      bool daytimeByClock) {
    // No symbol gives the same code 3 as a symbol that matches nothing below.
    if (!symbolCode)
        return {3, daytimeByClock};
    // The suffix is cut off because the last tests compare the whole name: "fair_day" has to
    // become "fair" to give code 1 with day true.
    QString base = *symbolCode;
    bool day = daytimeByClock;
    if (base.endsWith(QLatin1String("_day"))) {
        day = true;
        base.chop(4);
    } else if (base.endsWith(QLatin1String("_night"))) {
        day = false;
        base.chop(6);
    } else if (base.endsWith(QLatin1String("_polartwilight"))) {
        base.chop(14);
    }
    const auto has = [&base](const char* part) {
        return base.contains(QLatin1String(part));
    };
    int code = 3;
    // The order matters, as one name can contain several of these words. "heavyrainandthunder"
    // must give 95, not 65, and "heavyrain" has to be tested before "rain" or it would give 61.
    // Substring tests also catch longer forms such as "lightsnowshowers".
    if (has("thunder"))
        code = 95;
    else if (has("sleet"))
        code = 67;
    else if (has("snow"))
        code = 73;
    else if (has("heavyrain"))
        code = 65;
    else if (has("rain"))
        code = 61;
    else if (has("drizzle"))
        code = 61;
    else if (has("fog"))
        code = 45;
    else if (base == QLatin1String("cloudy"))
        code = 3;
    else if (base == QLatin1String("partlycloudy"))
        code = 2;
    else if (base == QLatin1String("fair"))
        code = 1;
    else if (base == QLatin1String("clearsky"))
        code = 0;
    return {code, day};
}

} // namespace nimbrel::WeatherResponses
