/*
 * Defines the logging category that the island window code's warnings go to.
 */
#include "platform/IslandWindow/IslandWindowLog.h"

namespace nimbrel {

Q_LOGGING_CATEGORY(lcIslandWindow, "nimbrel.islandwindow")

} // namespace nimbrel
