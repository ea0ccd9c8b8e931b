#include "app/Weather/WeatherFeature.h"

#include "app/Weather/WeatherController.h"
#include "app/Weather/WeatherServices.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"

namespace nimbrel {

WeatherFeature::WeatherFeature() = default;
WeatherFeature::~WeatherFeature() = default;

std::unique_ptr<WeatherFeature> startWeather(const FeatureServices& services) {
    auto weather = std::make_unique<WeatherFeature>();
    // Its first request waits for the first frame: preparing the network's encryption alone
    // takes longer than drawing the island.
    weather->controller = std::make_unique<WeatherController>(
        services.settings, services.scheduler,
        std::make_unique<WeatherServices>(services.http, WeatherEndpoints::fromEnvironment(),
                                          services.clock));
    services.afterFirstFrame([controller = weather->controller.get()] { controller->start(); });
    // The clock and weather panes need the live settings alone.
    services.widgetPanes.registerPane(
        WidgetKind::clock,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Weather/ClockWidgetSettings.qml")), {}});
    services.widgetPanes.registerPane(
        WidgetKind::weather,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Weather/WeatherWidgetSettings.qml")), {}});
    return weather;
}

} // namespace nimbrel
