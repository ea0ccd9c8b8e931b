#pragma once

#include "app/Weather/WeatherData.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace nimbrel::WeatherViewLogic {

// The weather settings pane's preview: any code, by day or night, over the real numbers or
// a sample.
struct Preview {
    bool on = false;
    int code = 0;
    bool day = true;
};

// 25°, clear, day, the preview city, feels like 27°, 60 %, 8 km/h, air quality 50.
WeatherNow previewSample();
// The weather the widget draws: the controller's, or under the preview its code and day
// flag over the controller's numbers or the sample.
std::optional<WeatherNow> displayNow(const std::optional<WeatherNow>& now, const Preview& preview);

struct MetricSwitches {
    bool feelsLike = true;
    bool humidity = true;
    bool wind = false;
    bool aqi = true;
};
struct MetricRow {
    QString symbol;
    QString text;
    QColor color;
    // A reading with a band (the air quality) split in two: the index ("AQI 117") and the
    // band's words ("Unhealthy for Sensitive"), for a card too narrow for the whole line.
    // Empty for the other rows.
    QString value;
    QString band;

    friend bool operator==(const MetricRow&, const MetricRow&) = default;
};
// The detail rows, in order, of those switched on; air quality only when known.
QList<MetricRow> metrics(const WeatherNow& weather, const MetricSwitches& switches);

// How a reading with a band is written in a room so many pixels wide, given the widths its
// whole line and its band's words need, the height the card has to spare below its column
// (with the reading on one line) and the height a line of the band's words takes: the
// whole line when it fits; else the index above the band on a line of its own, when the
// band's words fit the width and their line the spare height; else the index alone beside
// the band's colour. Never a cut text.
enum class ReadingForm { line, stacked, value };
struct ReadingRoom {
    double width = 0;
    double spareHeight = 0;
};
ReadingForm readingForm(ReadingRoom room, double lineWidth, double bandWidth, double bandHeight);

// "25°", "-3°".
QString temperatureText(int celsius);

enum class CardState { loading, failed, card };
CardState cardState(bool hasWeather, bool failed);

} // namespace nimbrel::WeatherViewLogic
