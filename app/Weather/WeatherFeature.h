#pragma once

#include "app/Shell/FeatureServices.h"

#include <memory>

namespace nimbrel {

class WeatherController;

// The weather's part of the application.
struct WeatherFeature {
    WeatherFeature();
    ~WeatherFeature();

    // Refreshes every 15 minutes while some view needs it, once started.
    std::unique_ptr<WeatherController> controller;
};

// Makes the weather, which starts once the first frame is shown, and registers the clock and
// weather panes.
std::unique_ptr<WeatherFeature> startWeather(const FeatureServices& services);

} // namespace nimbrel
