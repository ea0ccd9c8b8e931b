/*
 * Defines the logging category lcIsland, which logging rules address as "nimbrel.island".
 */
#include "app/Island/IslandLog.h"

namespace nimbrel {
Q_LOGGING_CATEGORY(lcIsland, "nimbrel.island")
} // namespace nimbrel
