#pragma once

#include "app/Localization/AppLang.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates and times as the interface language writes them. Every clock of the program (the
// island's, the nook's, the focus room's, the lock clock) writes its time with these, so one
// 24-hour setting and one language hold for all of them.
namespace nimbrel::DateTimeText {

// The locale of the language (Vietnamese of Vietnam, English of the United States, simplified
// Chinese of China, …): its day and month names and its day-period texts.
QLocale locale(AppLang lang);
// locale() of the current interface language.
QLocale currentLocale();

// Weekday, day of month and full month name in the order and punctuation of the language, one
// fixed pattern per language (Qt notation): "Tuesday, March 10", "Dienstag, 10. März".
QString longDatePattern(AppLang lang);
QString longDateText(const QDateTime& moment, AppLang lang);

// Abbreviated weekday, day and month number in the order and punctuation of the language, the
// short date of the status corner and its previews (Qt notation): "Sat, Dec 19", "Sa. 19.12.",
// "12. 19. (토)", "Th 7 19/12".
QString shortDatePattern(AppLang lang);
// The short date of `moment`, each word starting with a capital ("sam. 19/12" → "Sam. 19/12";
// the rest as the language writes it).
QString shortDateText(const QDateTime& moment, AppLang lang);

// A calendar date in digits as the language writes it: "12/19/26", "19.12.26", "26. 12. 19.".
QString numericDateText(const QDate& date, AppLang lang);

// Qt's time pattern: "HH:mm", "HH:mm:ss", "h:mm Ap", "h:mm:ss Ap" ("Ap" is the locale's own
// day-period text, unchanged in case).
QString timePattern(bool clock24Hour, bool showSeconds);
// The time of `moment` in `lang` with that pattern: "14:05", "2:05 PM", "2:05 CH", "2:05 下午".
QString timeText(const QDateTime& moment, bool clock24Hour, bool showSeconds, AppLang lang);

} // namespace nimbrel::DateTimeText
