/*
 * Turns a battery percentage into the symbol name, pill tint and text that show it; both symbol
 * names rest on suffix(), so their steps stay alike.
 */
#include "app/SystemControls/Battery/BatteryFormat.h"

namespace nimbrel::battery {

namespace {
// Picks the nearest quarter: 12 gives 0, 13 gives 25, 62 gives 50 and 63 gives 75.
const char* suffix(int percent) {
    if (percent <= 12)
        return "0";
    if (percent <= 37)
        return "25";
    if (percent <= 62)
        return "50";
    if (percent <= 87)
        return "75";
    return "100";
}
} // namespace

QString levelSymbol(int percent) {
    return QStringLiteral("battery.") + QLatin1String(suffix(percent));
}

bool boltOnFill(int percent) {
    // The same bound at which suffix() passes from 50 to 75; the two have to change together.
    return percent > 62;
}

QString pillSymbol(int percent) {
    return levelSymbol(percent) + QStringLiteral("percent");
}

PillTint pillTint(int percent) {
    if (percent < 20)
        return PillTint::red;
    if (percent < 50)
        return PillTint::yellow;
    return PillTint::green;
}

QString percentText(int percent) {
    return QString::number(percent) + u'%';
}

} // namespace nimbrel::battery
