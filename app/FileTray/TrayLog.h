#pragma once

#include <QLoggingCategory>

namespace nimbrel {
// The file tray, its uploads, the clipboard history and the screenshot watchers.
Q_DECLARE_LOGGING_CATEGORY(lcFileTray)
} // namespace nimbrel
