/*
 * Defines the logging category that the marquee's colour parsing warns through.
 */
#include "app/Drawing/DrawingLog.h"

Q_LOGGING_CATEGORY(lcDrawing, "nimbrel.drawing")
