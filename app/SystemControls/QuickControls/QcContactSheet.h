#pragma once

#include "platform/Storage/ScratchFile.h"

#include <QString>

namespace nimbrel {

// The "--qc-sheet" developer switch: draws the corner dial (open at two levels and
// collapsed, in mock island corners) and the HUD (the stored look at three levels, then
// segments in yellow and the slim bar in cyan) into one PNG at twice the scale, on the
// current display or offscreen. The stored settings are read into memory only; nothing is
// written back, no level is read or changed.
namespace QcContactSheet {

inline constexpr const char* kOutputName = "qc_sheet.png";

// Renders to `outputPath` (written atomically). Answers the exit status: 0 when the file
// was written, 1 otherwise.
int render(const QString& outputPath = scratchFile(kOutputName));

} // namespace QcContactSheet

} // namespace nimbrel
