/*
 * Defines the logging category under which the icon code's messages appear.
 */
#include "platform/Icons/IconsLog.h"

namespace nimbrel {
Q_LOGGING_CATEGORY(lcIcons, "nimbrel.icons")
} // namespace nimbrel
