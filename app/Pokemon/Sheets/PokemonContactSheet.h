#pragma once

#include "platform/Storage/ScratchFile.h"

#include <QString>

namespace nimbrel {

// The "--pokemon-detail-sheet" developer switch: a sample collection in a temporary folder
// (never the user's save) shown as a species detail sheet, the ball bag and a share card,
// side by side in one PNG at twice the scale, on the current display or offscreen.
namespace PokemonContactSheet {

inline constexpr const char* kOutputName = "pokemon_detail_sheet.png";

// 0 when the file was written, 1 otherwise.
int render(const QString& outputPath = scratchFile(kOutputName));

} // namespace PokemonContactSheet

} // namespace nimbrel
