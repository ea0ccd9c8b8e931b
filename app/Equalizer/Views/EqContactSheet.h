#pragma once

#include "platform/Storage/ScratchFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace nimbrel {

// The "--eq-sheet" developer switch: draws the equaliser panel (with the demonstration
// curve, per-app volumes on), the band row with demonstration meters and the settings
// preview into one PNG at twice the scale, on the current display or offscreen.
//
// The settings are the user's stored ones read into memory: nothing is ever written back,
// and a damaged settings file is left where it is.
namespace EqContactSheet {

inline constexpr const char* kOutputName = "eq_sheet.png";

const QList<double>& demoGains();
const QList<double>& demoLevels();
// max(notch width + 380, 560); 560 without a notch.
double panelWidth(std::optional<double> notchWidth);

// Renders to `outputPath` (written atomically). Answers the exit status: 0 when the file
// was written, 1 otherwise. Needs a QGuiApplication with a scale factor of 2.
int render(const QString& outputPath = scratchFile(kOutputName));

} // namespace EqContactSheet

} // namespace nimbrel
