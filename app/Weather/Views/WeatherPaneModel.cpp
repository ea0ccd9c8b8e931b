/*
 * Works out the weather pane's preview tile from the live settings on every read and caches
 * nothing here. The preview code and the day flag come first; the symbol, its tint and the
 * condition text follow from them through WeatherCode, while the metric rows carry sample texts.
 * Without settings each getter still gives a usable default. The one writer, setIslandWeatherBG(),
 * keeps the background that the weather replaces in a second setting so that it can be put back.
 */
#include "app/Weather/Views/WeatherPaneModel.h"

#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "app/Weather/WeatherData.h"
#include "platform/Time/Clock.h"

namespace nimbrel {

int WeatherPaneModel::previewCode() const {
    const Settings* s = settings();
    return s && s->weatherTestMode() ? int(s->weatherTestCode()) : samplePreviewCode;
}

bool WeatherPaneModel::previewDay() const {
    const Settings* s = settings();
    if (!s)
        return true;
    if (s->weatherTestMode())
        return s->weatherTestDay();
    // The hour is read in the environment's time zone; without a clock there, the system's clock
    // stands in.
    const SettingsEnvironment& env = s->environment();
    const Clock& clock = env.clock ? *env.clock : Clock::system();
    const int hour = clock.now().toTimeZone(env.timeZone).time().hour();
    // Whole hours are compared, so 05:59 is night, 06:00 and 17:59 are day, and 18:00 is night
    // again.
    return hour >= 6 && hour <= 17;
}

QString WeatherPaneModel::symbol() const {
    return WeatherCode::symbol(previewCode(), previewDay());
}

QColor WeatherPaneModel::symbolColor() const {
    return WeatherCode::symbolColor(symbol());
}

QString WeatherPaneModel::condition() const {
    return WeatherCode::text(previewCode());
}

QString WeatherPaneModel::location() const {
    // Exactly as typed: the preview shows what the field holds.
    const QString city = settings() ? settings()->weatherCity() : QString();
    return city.isEmpty() ? L(QStringLiteral("widgets.weather.yourLocation")) : city;
}

QVariantList WeatherPaneModel::metrics() const {
    const Settings* s = settings();
    if (!s)
        return {};
    const QColor dimWhite = QColor::fromRgbF(1, 1, 1, 0.8f);
    const struct {
        bool shown;
        const char* symbol;
        QColor color;
        const char* key;
    } rows[] = {
        {s->weatherShowFeelsLike(), "thermometer.medium", dimWhite, "widgets.weather.feelsSample"},
        {s->weatherShowHumidity(), "humidity.fill", SystemColor::cyan(),
         "widgets.weather.humiditySample"},
        {s->weatherShowWind(), "wind", dimWhite, "widgets.weather.windSample"},
        {s->weatherShowAQI(), "aqi.medium", SystemColor::yellow(), "widgets.weather.aqiSample"},
    };
    QVariantList out;
    for (const auto& row : rows) {
        // A hidden row is left out, not flagged, so an index does not identify a metric: with only
        // wind and air quality on, wind is at index 0.
        if (!row.shown)
            continue;
        out.append(QVariantMap{{QStringLiteral("symbol"), QString::fromLatin1(row.symbol)},
                               {QStringLiteral("color"), row.color},
                               {QStringLiteral("text"), L(QString::fromLatin1(row.key))}});
    }
    return out;
}

bool WeatherPaneModel::tileBackground() const {
    return settings() && settings()->weatherThemeBackground();
}

bool WeatherPaneModel::tileSky() const {
    // The first operand also guards the second: tileBackground() is false without settings, so the
    // pointer is not followed then.
    return tileBackground() && settings()->weatherAnimated();
}

bool WeatherPaneModel::islandWeatherBG() const {
    return settings() && settings()->islandBackground() == IslandBackground::weather;
}

void WeatherPaneModel::setIslandWeatherBG(bool on) {
    Settings* s = settings();
    if (!s)
        return;
    const IslandBackground current = s->islandBackground();
    if (on) {
        // Switching on twice must not store weather as its own predecessor, or there would be
        // nothing to go back to.
        if (current != IslandBackground::weather)
            s->setWeatherBgPrev(current);
        s->setIslandBackground(IslandBackground::weather);
        return;
    }
    // Switching off while another background is in use leaves that choice alone.
    if (current != IslandBackground::weather)
        return;
    const IslandBackground previous = s->weatherBgPrev();
    // Restoring a stored weather value would leave the switch on, so solid takes its place.
    s->setIslandBackground(previous == IslandBackground::weather ? IslandBackground::solid
                                                                 : previous);
}

} // namespace nimbrel
