#pragma once

#include "app/Localization/AppLang.h"
#include "app/Settings/Values/StatusItem.h"
#include "platform/PowerSource/PowerSource.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace nimbrel::StatusCornerFormat {

// The locale dates and times of the interface language are written in.
QLocale localeFor(AppLang lang);

// Qt date-time format of the clock: "HH:mm", "HH:mm:ss", "h:mm Ap", "h:mm:ss Ap" ("Ap" is the
// locale's own day-period text, unchanged in case).
QString timeFormat(bool clock24Hour, bool showSeconds);

// Each run of characters between white space starts with a capital and goes on in small
// letters: "th 3 10/3" → "Th 3 10/3", "mar. 10/3" → "Mar. 10/3".
QString capitalizeWords(const QString& text, const QLocale& locale);

// The short date of the language (DateTimeText::shortDateText): "Tue, Mar 10", "Di. 10.3.",
// "3. 10. (화)", "Th 3 10/3".
QString dateText(const QDateTime& moment, AppLang lang);
QString clockText(const QDateTime& moment, const QLocale& locale, bool clock24Hour,
                  bool showSeconds);

// The battery symbol: the bolt while charging, else the level below 13, 38, 63, 88 %.
QString batterySymbol(const BatteryReading& reading);
// "85%".
QString batteryText(const BatteryReading& reading);

// Which items appear, in the order of `order`: the switched-off ones are left out, the
// battery also when there is no internal battery, and an item listed twice shows once.
struct ItemSwitches {
    bool date = true;
    bool clock = true;
    bool battery = true;
    bool bluetooth = true;
    bool water = true;
};
StatusItemList visibleItems(const StatusItemList& order, const ItemSwitches& switches,
                            bool hasBattery);

// The day's water: the stored amount when it was logged on the current calendar day of
// `timeZone`, else nothing yet.
qint64 waterConsumedToday(qint64 storedML, const QDateTime& storedDate, const QDateTime& now,
                          const QTimeZone& timeZone);
// consumed ÷ goal, not capped at 1; 0 when there is no goal.
double waterFraction(qint64 consumedML, qint64 goalML);
// "250ml".
QString waterText(qint64 consumedML);

} // namespace nimbrel::StatusCornerFormat
