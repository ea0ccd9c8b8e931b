#pragma once

#include <QString>

namespace nimbrel::battery {

// The symbol of a battery filled to `percent`: "battery.0" up to 12 %, then 25, 50, 75 and
// "battery.100" from 88 %.
QString levelSymbol(int percent);
// Whether the battery symbol of `percent` is filled in its middle, where the charging bolt is
// laid: from the 75 step (the 50 one is filled up to its middle only).
bool boltOnFill(int percent);
// The same steps for the Bluetooth battery pill ("battery.0percent" …).
QString pillSymbol(int percent);

enum class PillTint { red, yellow, green };
// Red below 20 %, yellow below 50 %, green from 50 %.
PillTint pillTint(int percent);

// "57%".
QString percentText(int percent);

} // namespace nimbrel::battery
