#pragma once

#include <QString>

namespace nimbrel {

// The grid's developer switches: sample boards of the nook's tile grid drawn at twice the
// scale into one PNG each, on the current display or offscreen. Each builds its sample
// settings from the stored ones in memory only (nothing is written back), sample music
// and weather that never poll, and ends with the process's exit status.
//   "--grid-sheet"    five captioned boards at the editor's cell geometry
//   "--island-match"  four mock open islands in grid mode with their measured numbers
//   "--grid-sizes"    every nook widget in every size it allows
namespace GridContactSheet {

enum class Mode { grid, islandMatch, sizes };

inline constexpr const char* kGridName = "grid_contact.png";
inline constexpr const char* kIslandMatchName = "island_match.png";
inline constexpr const char* kSizesName = "grid_sizes.png";

// The picture's name in the temporary folder (ScratchFile.h).
QString defaultPath(Mode mode);

// Renders `mode` to `outputPath` (written atomically) and logs one line with the size.
// Answers the exit status: 0 when the file was written, 1 otherwise.
int render(Mode mode, const QString& outputPath);

} // namespace GridContactSheet
} // namespace nimbrel
