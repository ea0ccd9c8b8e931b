/*
 * Defines the logging category lcEq, whose messages filter under the name nimbrel.equalizer.
 */
#include "app/Equalizer/EqLog.h"

namespace nimbrel {

Q_LOGGING_CATEGORY(lcEq, "nimbrel.equalizer")

} // namespace nimbrel
