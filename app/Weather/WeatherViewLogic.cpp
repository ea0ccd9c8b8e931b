#include "app/Weather/WeatherViewLogic.h"

#include "app/Localization/L10n.h"

namespace nimbrel::WeatherViewLogic {

WeatherNow previewSample() {
    return WeatherNow{25, 0,  true, L(QStringLiteral("statusbar.weatherPreviewCity")),
                      27, 60, 8,    50};
}

std::optional<WeatherNow> displayNow(const std::optional<WeatherNow>& now, const Preview& preview) {
    if (!preview.on)
        return now;
    WeatherNow shown = now.value_or(previewSample());
    shown.code = preview.code;
    shown.isDay = preview.day;
    return shown;
}

QList<MetricRow> metrics(const WeatherNow& w, const MetricSwitches& switches) {
    const QColor soft = QColor::fromRgbF(1, 1, 1, 0.8f);
    const auto plain = [](const char* symbol, QString text, QColor color) {
        return MetricRow{QString::fromLatin1(symbol), std::move(text), color, {}, {}};
    };
    QList<MetricRow> rows;
    if (switches.feelsLike)
        rows.append(plain("thermometer.medium",
                          L(QStringLiteral("statusbar.weatherFeelsLike"), {w.feelsLikeC}), soft));
    if (switches.humidity)
        rows.append(plain("humidity.fill",
                          L(QStringLiteral("statusbar.weatherHumidity"), {w.humidity}),
                          SystemColor::cyan()));
    if (switches.wind)
        rows.append(plain("wind", L(QStringLiteral("statusbar.weatherWind"), {w.windKmh}), soft));
    if (switches.aqi && w.aqi) {
        const QString value = QStringLiteral("AQI ") + QString::number(*w.aqi);
        const QString band = AQILevel::label(*w.aqi);
        rows.append({QStringLiteral("aqi.medium"), value + QStringLiteral(" · ") + band,
                     AQILevel::color(*w.aqi), value, band});
    }
    return rows;
}

ReadingForm readingForm(ReadingRoom room, double lineWidth, double bandWidth, double bandHeight) {
    if (lineWidth <= room.width)
        return ReadingForm::line;
    if (bandWidth <= room.width && bandHeight <= room.spareHeight)
        return ReadingForm::stacked;
    return ReadingForm::value;
}

QString temperatureText(int celsius) {
    return QString::number(celsius) + QStringLiteral("°");
}

CardState cardState(bool hasWeather, bool failed) {
    if (hasWeather)
        return CardState::card;
    return failed ? CardState::failed : CardState::loading;
}

} // namespace nimbrel::WeatherViewLogic
