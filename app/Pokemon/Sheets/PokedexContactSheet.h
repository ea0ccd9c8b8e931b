#pragma once

#include "platform/Storage/ScratchFile.h"

#include <QString>

namespace nimbrel {

// The "--pokedex-sheet" developer switch: draws the Pokédex's sections (the collection, a
// filtered and a locked generation, the catch history, the Mega Stones, the statistics) over
// a sample collection, and the five rarity backgrounds, into one PNG at twice the scale, on
// the current display or offscreen. The player's own save and settings are never read or
// written: the sample game lives in a temporary folder that is removed afterwards.
namespace PokedexContactSheet {

inline constexpr const char* kOutputName = "pokedex_sheet.png";

// Renders to `outputPath` (written atomically). Answers the exit status: 0 when the file
// was written, 1 otherwise.
int render(const QString& outputPath = scratchFile(kOutputName));

} // namespace PokedexContactSheet

} // namespace nimbrel
