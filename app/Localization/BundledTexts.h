#pragma once

#include "app/Localization/TextTable.h"

namespace nimbrel::L10n {

// The program's own texts, every language, packed from resources/l10n when the program was
// built and compiled in: read in place, so they cost no heap and no time at start-up. Empty
// (every lookup gives the key), with a critical message, should the compiled pack not open.
const TextPack& bundledTexts();

} // namespace nimbrel::L10n
