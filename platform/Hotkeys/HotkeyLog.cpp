/*
 * Defines the logging category that the hot key messages go through.
 */
#include "platform/Hotkeys/HotkeyLog.h"

namespace nimbrel {

Q_LOGGING_CATEGORY(lcHotkeys, "nimbrel.hotkeys")

} // namespace nimbrel
