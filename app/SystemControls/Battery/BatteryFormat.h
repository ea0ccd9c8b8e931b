#pragma once

#include <QString>

namespace nimbrel::battery {

// The symbol of a battery filled to `percent`: "battery.0" up to 12 %, then 25, 50, 75 and
// "battery.100" from 88 %.
QString levelSymbol(int percent);
// The same steps for the Bluetooth battery pill ("battery.0percent" …).
QString pillSymbol(int percent);

enum class PillTint { red, yellow, green };
// Red below 20 %, yellow below 50 %, green from 50 %.
PillTint pillTint(int percent);

// "57%".
QString percentText(int percent);

} // namespace nimbrel::battery
