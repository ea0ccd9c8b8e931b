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
    QList<MetricRow> rows;
    if (switches.feelsLike)
        rows.append({QStringLiteral("thermometer.medium"),
                     L(QStringLiteral("statusbar.weatherFeelsLike"), {w.feelsLikeC}), soft});
    if (switches.humidity)
        rows.append({QStringLiteral("humidity.fill"),
                     L(QStringLiteral("statusbar.weatherHumidity"), {w.humidity}),
                     SystemColor::cyan()});
    if (switches.wind)
        rows.append({QStringLiteral("wind"),
                     L(QStringLiteral("statusbar.weatherWind"), {w.windKmh}), soft});
    if (switches.aqi && w.aqi)
        rows.append({QStringLiteral("aqi.medium"),
                     QStringLiteral("AQI ") + QString::number(*w.aqi) + QStringLiteral(" · ") +
                         AQILevel::label(*w.aqi),
                     AQILevel::color(*w.aqi)});
    return rows;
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
