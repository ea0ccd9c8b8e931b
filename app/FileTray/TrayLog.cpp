/*
 * Defines the one instance of the category the header declares.
 */
#include "app/FileTray/TrayLog.h"

namespace nimbrel {
Q_LOGGING_CATEGORY(lcFileTray, "nimbrel.filetray")
} // namespace nimbrel
