/*
 * Defines the lcL10n category, which logging rules address as "nimbrel.l10n".
 */
#include "app/Localization/LocalizationLog.h"

namespace nimbrel {
Q_LOGGING_CATEGORY(lcL10n, "nimbrel.l10n")
} // namespace nimbrel
