/*
 * Works out what the weather views show from a reading, without drawing anything: which reading to
 * use, the detail rows, the form a text takes in a given space, and the card's state. The
 * functions keep no state between calls. Text widths and heights come from the caller, either as
 * numbers or through a measuring callback, and the forms are tried from the fullest to the most
 * reduced.
 */
#include "app/Weather/WeatherViewLogic.h"

#include "app/Localization/L10n.h"

namespace nimbrel::WeatherViewLogic {

WeatherNow previewSample() {
    return WeatherNow{25, 0,  true, L(QStringLiteral("statusbar.weatherPreviewCity")),
                      27, 60, 8,    50};
}

// With the preview off, an empty `now` stays empty; with it on, the result always holds a value.
std::optional<WeatherNow> displayNow(const std::optional<WeatherNow>& now, const Preview& preview) {
    if (!preview.on)
        return now;
    WeatherNow shown = now.value_or(previewSample());
    shown.code = preview.code;
    shown.isDay = preview.day;
    return shown;
}

namespace {

// A reading written from its text's template: the whole line, and split where its value
// begins into the value ("88%") and the words before it ("Humidity"). A template whose
// value comes first has no words to split off.
MetricRow reading(const char* symbol, const char* key, int number, QColor color) {
    const QString key16 = QString::fromLatin1(key);
    const QString text = L(key16, {number});
    // The index is taken in the unfilled template but used to cut the filled text, which works
    // because everything before the placeholder is the same in both. For "Humidity {0}%" filled
    // with 88 it is 9, giving "Humidity" and "88%".
    const qsizetype at = L(key16).indexOf(QLatin1String("{0}"));
    MetricRow row{QString::fromLatin1(symbol), text, color, {}, {}};
    if (at > 0 && at <= text.size()) {
        row.band = text.left(at).trimmed();
        row.value = text.mid(at).trimmed();
    }
    // The two halves are kept together or dropped together, so a row never carries a value without
    // its words.
    if (row.band.isEmpty() || row.value.isEmpty()) {
        row.value.clear();
        row.band.clear();
    }
    return row;
}

} // namespace

QList<MetricRow> metrics(const WeatherNow& w, const MetricSwitches& switches) {
    const QColor soft = QColor::fromRgbF(1, 1, 1, 0.8f);
    QList<MetricRow> rows;
    if (switches.feelsLike)
        rows.append(
            reading("thermometer.medium", "statusbar.weatherFeelsLike", w.feelsLikeC, soft));
    if (switches.humidity)
        rows.append(
            reading("humidity.fill", "statusbar.weatherHumidity", w.humidity, SystemColor::cyan()));
    if (switches.wind)
        rows.append(reading("wind", "statusbar.weatherWind", w.windKmh, soft));
    // Air quality joins its two parts here instead of going through `reading`, so `value` and
    // `band` are always filled.
    if (switches.aqi && w.aqi) {
        const QString value = QStringLiteral("AQI ") + QString::number(*w.aqi);
        const QString band = AQILevel::label(*w.aqi);
        rows.append({QStringLiteral("aqi.medium"), value + QStringLiteral(" · ") + band,
                     AQILevel::color(*w.aqi), value, band});
    }
    return rows;
}

ReadingForm readingForm(ReadingRoom room, double lineWidth, double splitWidth, double wordsHeight) {
    if (lineWidth <= room.width)
        return ReadingForm::line;
    // Spare height counts only for the stacked form. In a room 60 wide with 10 spare, a line of
    // 80, a split of 50 and words 12 high give `value`, since 12 exceeds 10.
    if (splitWidth <= room.width && wordsHeight <= room.spareHeight)
        return ReadingForm::stacked;
    return ReadingForm::value;
}

// Measures each size once, 12, 11, then 10, and goes through the results twice, so one line at 10
// wins over two lines at 12.
ConditionForm conditionForm(const std::function<TextFall(int pixelSize)>& measure) {
    std::vector<std::pair<int, TextFall>> falls;
    for (int size = kConditionPixels; size >= kConditionSmallestPixels; --size)
        falls.emplace_back(size, measure(size));
    for (const auto& [size, fall] : falls) {
        if (fall.oneLineFits)
            return {size, 1, true};
    }
    for (const auto& [size, fall] : falls) {
        if (fall.linesFit && fall.lines <= 2)
            return {size, 2, false};
    }
    // Zero lines hides the condition; the city line keeps its place.
    return {kConditionPixels, 0, true};
}

QString temperatureText(int celsius) {
    return QString::number(celsius) + QStringLiteral("°");
}

// Weather at hand wins over a failure, so the card stays up when `failed` is also set.
CardState cardState(bool hasWeather, bool failed) {
    if (hasWeather)
        return CardState::card;
    return failed ? CardState::failed : CardState::loading;
}

} // namespace nimbrel::WeatherViewLogic
