#pragma once

#include <QString>

namespace nimbrel {

// The "--journey-sheet" developer switch: draws every page of the journey screen (albums,
// research, buddy, eggs, and the trips page with a trip under way, a finished trip and a
// pending trip event) and the celebration of a new Pokémon over a sample game, into one PNG
// at twice the scale, on the current display or offscreen. The player's own save and settings
// are never read or written: the sample games live in a temporary folder removed afterwards.
namespace JourneyContactSheet {

inline constexpr const char* kOutputPath = "/tmp/journey_sheet.png";

// Renders to `outputPath` (written atomically). Answers the exit status: 0 when the file
// was written, 1 otherwise.
int render(const QString& outputPath = QString::fromLatin1(kOutputPath));

} // namespace JourneyContactSheet

} // namespace nimbrel
