#pragma once

#include "app/FeatureKit/FeatureServices.h"

#include <memory>

namespace nimbrel {

class WeatherController;

// Starts the weather in the application: makes the weather, which refreshes every 15 minutes
// while some view needs it once it has started with the first frame, and registers the clock
// and weather panes.
std::unique_ptr<WeatherController> startWeather(const FeatureServices& services);

} // namespace nimbrel
