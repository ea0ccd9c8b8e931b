/*
 * Defines the logging category under which the focus room reports.
 */
#include "app/Focus/FocusLog.h"

Q_LOGGING_CATEGORY(lcFocus, "nimbrel.focus")
