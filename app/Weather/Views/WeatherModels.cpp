/*
 * Turns weather readings and settings into values that QML can bind to. The card model keeps a
 * snapshot that `recompute` makes again at signals from the controller or the settings, and its
 * symbol, temperature and condition come from that snapshot. The mini model keeps no copy and asks
 * its controller at each read. Both work without a controller and then give empty or placeholder
 * values.
 */
#include "app/Weather/Views/WeatherModels.h"

#include "app/Settings/Settings.h"
#include "app/Weather/WeatherController.h"
#include "app/Weather/WeatherViewLogic.h"

#include <QTextLayout>

namespace nimbrel {

namespace V = WeatherViewLogic;

WeatherCardModel::WeatherCardModel(QObject* parent) : QObject(parent) {}

QObject* WeatherCardModel::weatherObject() const {
    return m_weather.data();
}

Settings* WeatherCardModel::settings() const {
    return m_settings.data();
}

void WeatherCardModel::setWeather(QObject* weather) {
    // An object of another type becomes null here, which acts like clearing the controller.
    auto* controller = qobject_cast<WeatherController*>(weather);
    if (controller == m_weather)
        return;
    m_weather = controller;
    setSettings(m_settings.data()); // reconnects both
    // The call above got the settings already held, so it did not send this signal itself.
    emit inputsChanged();
}

void WeatherCardModel::setSettings(Settings* settings) {
    // Compared before the member is overwritten. Equal settings do not return early, because
    // setWeather passes them again to have the connections rebuilt; only the signal is held back.
    const bool same = settings == m_settings;
    // Without this, a replaced controller would go on triggering recomputes, and repeated calls
    // would stack up duplicate connections.
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_settings = settings;
    const auto again = [this] {
        recompute();
    };
    if (m_settings)
        m_connections << connect(m_settings, &Settings::changed, this, again);
    if (m_weather) {
        m_connections << connect(m_weather, &WeatherController::nowChanged, this, again)
                      << connect(m_weather, &WeatherController::failedChanged, this, again)
                      << connect(m_weather, &WeatherController::loadingChanged, this, again);
    }
    recompute();
    if (!same)
        emit inputsChanged();
}

void WeatherCardModel::recompute() {
    std::optional<WeatherNow> now = m_weather ? m_weather->now() : std::nullopt;
    V::Preview preview;
    V::MetricSwitches switches;
    // Without settings, the preview and the switches keep their defaults, while the background and
    // animation flags keep their last values.
    if (m_settings) {
        preview = V::Preview{m_settings->weatherTestMode(), int(m_settings->weatherTestCode()),
                             m_settings->weatherTestDay()};
        switches =
            V::MetricSwitches{m_settings->weatherShowFeelsLike(), m_settings->weatherShowHumidity(),
                              m_settings->weatherShowWind(), m_settings->weatherShowAQI()};
        m_themeBackground = m_settings->weatherThemeBackground();
        m_animated = m_settings->weatherAnimated();
    }
    // The state, the metrics and the getters all follow this result and not the raw reading, so
    // whatever the preview changes reaches them alike.
    m_shown = V::displayNow(now, preview);
    // The same three states in the same order.
    m_state = State(int(V::cardState(m_shown.has_value(), m_weather && m_weather->failed())));
    // Emptied even when there is nothing to show, so no rows of an earlier reading remain.
    m_metrics.clear();
    if (m_shown) {
        for (const V::MetricRow& row : V::metrics(*m_shown, switches))
            m_metrics.append(QVariantMap{{QStringLiteral("symbol"), row.symbol},
                                         {QStringLiteral("text"), row.text},
                                         {QStringLiteral("color"), row.color},
                                         {QStringLiteral("value"), row.value},
                                         {QStringLiteral("band"), row.band}});
    }
    // Sent last, once the fields agree with each other, and sent even if nothing differs from
    // before.
    emit changed();
}

QString WeatherCardModel::symbol() const {
    return m_shown ? WeatherCode::symbol(m_shown->code, m_shown->isDay) : QString();
}

QColor WeatherCardModel::symbolColor() const {
    return WeatherCode::symbolColor(symbol());
}

QString WeatherCardModel::temperature() const {
    return m_shown ? V::temperatureText(m_shown->tempC) : QString();
}

QString WeatherCardModel::condition() const {
    return m_shown ? WeatherCode::text(m_shown->code) : QString();
}

void WeatherCardModel::appeared() {
    if (m_weather)
        m_weather->refreshIfDue();
}

void WeatherCardModel::tryAgain() {
    if (m_weather)
        m_weather->tryAgain();
}

// Nothing is stored: the answer rests on the arguments alone, so the view has to ask again when
// its room or text sizes change.
WeatherCardModel::Reading WeatherCardModel::readingForm(qreal width, qreal spareHeight,
                                                        qreal lineWidth, qreal splitWidth,
                                                        qreal wordsHeight) const {
    // The same three forms in the same order.
    return Reading(int(
        V::readingForm(V::ReadingRoom{width, spareHeight}, lineWidth, splitWidth, wordsHeight)));
}

// Passes the choice of form a function that lays the text out at a given pixel size and reports
// how it falls, then returns the chosen form as a map for QML.
QVariantMap WeatherCardModel::conditionForm(const QString& text, const QFont& font,
                                            qreal width) const {
    // Laid out as the view's text lays it out (design metrics, as Qt Quick's own text
    // rendering does), with a pixel to spare for rounding.
    const auto measure = [&](int pixelSize) {
        QFont sized = font;
        sized.setPixelSize(pixelSize);
        QTextOption option;
        option.setUseDesignMetrics(true);
        option.setWrapMode(QTextOption::WordWrap);
        QTextLayout layout(text, sized);
        layout.setTextOption(option);
        V::TextFall fall;
        fall.lines = 0;
        fall.linesFit = true;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the next line is created, since it decides how much
            // text this line takes and where the next one starts.
            line.setLineWidth(width);
            ++fall.lines;
            // Word wrap breaks only between words, so one long word can stick out. At a width of
            // 100, a line of 99 fits (99 + 1 is not over 100), while one of 99.5 does not. One
            // such line settles it for the whole text.
            if (line.naturalTextWidth() + 1 > width)
                fall.linesFit = false;
        }
        layout.endLayout();
        // Text that wraps into two lines within the width has linesFit true but oneLineFits false.
        fall.oneLineFits = fall.lines <= 1 && fall.linesFit;
        return fall;
    };
    const V::ConditionForm form = V::conditionForm(measure);
    return {{QStringLiteral("pixelSize"), form.pixelSize},
            {QStringLiteral("lines"), form.lines},
            {QStringLiteral("showsCity"), form.showsCity}};
}

MiniWeatherModel::MiniWeatherModel(QObject* parent) : QObject(parent) {}

QObject* MiniWeatherModel::weatherObject() const {
    return m_weather.data();
}

void MiniWeatherModel::setWeather(QObject* weather) {
    auto* controller = qobject_cast<WeatherController*>(weather);
    if (controller == m_weather)
        return;
    // Drops the old controller's connection first, or its news would still reach this model.
    // Harmless when there is no connection yet.
    disconnect(m_connection);
    m_weather = controller;
    if (m_weather)
        m_connection =
            connect(m_weather, &WeatherController::nowChanged, this, &MiniWeatherModel::changed);
    emit inputsChanged();
    emit changed();
}

// The getters below look inside now() only after this holds, since reading an empty optional is
// undefined.
bool MiniWeatherModel::hasData() const {
    return m_weather && m_weather->hasNow();
}

QString MiniWeatherModel::symbol() const {
    if (!hasData())
        return QStringLiteral("cloud.fill");
    return WeatherCode::symbol(m_weather->now()->code, m_weather->now()->isDay);
}

QColor MiniWeatherModel::symbolColor() const {
    // Without data the colour is white at 0.8 opacity, not the colour that belongs to the
    // placeholder cloud.
    return hasData() ? WeatherCode::symbolColor(symbol()) : QColor::fromRgbF(1, 1, 1, 0.8f);
}

QString MiniWeatherModel::temperature() const {
    return hasData() ? V::temperatureText(m_weather->now()->tempC) : QStringLiteral("—");
}

} // namespace nimbrel
