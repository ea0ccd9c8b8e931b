#pragma once

#include "app/Localization/TextTable.h"

namespace nimbrel::L10n {

// Every group of the text tables' data files with every language, read afresh at each call
// from the copy compiled into the checks over every text (nimbrel_localization_sources). The
// program itself reads its texts packed (BundledTexts.h), never these.
QList<TextGroup> bundledGroups();

} // namespace nimbrel::L10n
