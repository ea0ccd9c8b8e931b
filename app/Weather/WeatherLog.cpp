/*
 * Defines the logging category that the weather code reports through.
 */
#include "app/Weather/WeatherLog.h"

namespace nimbrel {
Q_LOGGING_CATEGORY(lcWeather, "nimbrel.weather")
} // namespace nimbrel
