/*
 * Defines the log category that the tools' messages go to.
 */
#include "app/Tools/ToolsLog.h"

namespace nimbrel {
Q_LOGGING_CATEGORY(lcTools, "nimbrel.tools")
} // namespace nimbrel
