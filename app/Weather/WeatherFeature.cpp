#include "app/Weather/WeatherFeature.h"

#include "app/Weather/WeatherController.h"
#include "app/Weather/WeatherServices.h"
#include "app/WidgetSettings/WidgetKind.h"

namespace nimbrel {

std::unique_ptr<WeatherController> startWeather(const FeatureServices& services) {
    // Its first request waits for the first frame: preparing the network's encryption alone
    // takes longer than drawing the island.
    auto weather = std::make_unique<WeatherController>(
        services.settings, services.scheduler,
        std::make_unique<WeatherServices>(services.http, WeatherEndpoints::fromEnvironment(),
                                          services.clock));
    services.afterFirstFrame([controller = weather.get()] { controller->start(); });
    // The clock and weather panes need the live settings alone.
    services.registerPane(WidgetKind::clock, "Weather/ClockWidgetSettings.qml");
    services.registerPane(WidgetKind::weather, "Weather/WeatherWidgetSettings.qml");
    return weather;
}

} // namespace nimbrel
