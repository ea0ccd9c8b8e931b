/*
 * Declares lcL10n so that several sources can log under one category.
 */
#pragma once

#include <QLoggingCategory>

namespace nimbrel {
Q_DECLARE_LOGGING_CATEGORY(lcL10n)
} // namespace nimbrel
