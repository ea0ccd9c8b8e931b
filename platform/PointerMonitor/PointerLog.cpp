/*
 * Defines the logging category that the pointer monitor's messages go to.
 */
#include "platform/PointerMonitor/PointerLog.h"

namespace nimbrel {

Q_LOGGING_CATEGORY(lcPointer, "nimbrel.pointer")

} // namespace nimbrel
