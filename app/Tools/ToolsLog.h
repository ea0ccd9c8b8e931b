/*
 * Declares the tools' shared log category for files that log.
 */
#pragma once

#include <QLoggingCategory>

namespace nimbrel {
Q_DECLARE_LOGGING_CATEGORY(lcTools)
} // namespace nimbrel
