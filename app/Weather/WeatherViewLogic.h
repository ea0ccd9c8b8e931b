#pragma once

#include "app/Weather/WeatherData.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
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
    // The reading split in two, for a card too narrow for the whole line: its value ("AQI
    // 117", "88%") and its words (the air quality's band, "Unhealthy for Sensitive"; the
    // name of another reading, "Humidity"). Both empty where the text has no words before
    // its value.
    QString value;
    QString band;

    friend bool operator==(const MetricRow&, const MetricRow&) = default;
};
// The detail rows, in order, of those switched on; air quality only when known.
QList<MetricRow> metrics(const WeatherNow& weather, const MetricSwitches& switches);

// How a reading is written in a room so many pixels wide, given the widths its whole line
// and the wider of its value and its words need, the height the card has to spare below
// its column (with the reading on one line) and the height a line of its words takes: the
// whole line when it fits; else the value above its words on a line of their own, when
// both fit the width and the words' line the spare height; else the value alone beside the
// reading's symbol in its colour. Never a cut text, never a word broken across lines.
enum class ReadingForm { line, stacked, value };
struct ReadingRoom {
    double width = 0;
    double spareHeight = 0;
};
ReadingForm readingForm(ReadingRoom room, double lineWidth, double splitWidth, double wordsHeight);

// How the condition ("Partly Cloudy") is written in the card's column: at the card's size on
// one line when it fits; else on one line a little smaller, down to the city line's size;
// else on two lines, broken between words, in the place of the city line (which then is not
// shown), at the card's size or a little smaller; else, with a word wider than the column
// even at the smallest size, not at all: the card's symbol tells the weather alone, as a
// reading's value does beside its symbol. `measure` says how a text set at a pixel size falls
// in the column's width: on how many lines when it breaks between words, and whether each
// line fits. Never a cut text, never a word broken across lines.
struct ConditionForm {
    int pixelSize = 0;
    int lines = 1; // none: not shown
    bool showsCity = true;

    friend bool operator==(const ConditionForm&, const ConditionForm&) = default;
};
struct TextFall {
    bool oneLineFits = false; // the whole text on one line fits the width
    int lines = 1;            // broken between words
    bool linesFit = false;    // every one of those lines fits the width
};
inline constexpr int kConditionPixels = 12;
inline constexpr int kConditionSmallestPixels = 10;
ConditionForm conditionForm(const std::function<TextFall(int pixelSize)>& measure);

// "25°", "-3°".
QString temperatureText(int celsius);

enum class CardState { loading, failed, card };
CardState cardState(bool hasWeather, bool failed);

} // namespace nimbrel::WeatherViewLogic
