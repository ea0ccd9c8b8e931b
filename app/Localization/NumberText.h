#pragma once

#include "app/Localization/AppLang.h"
#include "app/Localization/CurrentLanguage.h"

#include <QLocale>
#include <QString>

// Numbers as the interface language writes them: its decimal mark and its thousands
// separator ("1,234.5" in English, "1.234,5" in German and Vietnamese, "1 234,5" in French).
// Every number a user reads goes through these, in the language that DateTimeText writes the
// dates in.
namespace nimbrel::NumberText {

// The locale of the language's numbers (the one its dates are written in).
QLocale locale(AppLang lang);

// The decimal mark: "." or ",".
QString decimalPoint(AppLang lang = currentAppLang());

// `value` with exactly `decimals` decimals (halves away from zero), thousands grouped:
// 1234.5 with 1 → "1,234.5" (en), "1.234,5" (de). A value that is not a number gives "–".
QString fixed(double value, int decimals, AppLang lang = currentAppLang());
// The same with trailing zeros dropped, and the decimal mark with them: 578.40 with 2 →
// "578.4", 2.00 → "2".
QString upTo(double value, int decimals, AppLang lang = currentAppLang());
// `fixed` without the thousands separators (short read-outs such as "67.3K").
QString ungrouped(double value, int decimals, AppLang lang = currentAppLang());
// A whole number, thousands grouped.
QString integer(qint64 value, AppLang lang = currentAppLang());
// `percent` (already in percent: 2.34 for 2.34 %) with `decimals` decimals, then "%".
QString percent(double percent, int decimals, AppLang lang = currentAppLang());

// A number typed or computed in plain form — an optional "-", digits, optionally "." and
// more digits, the point possibly last ("12.") — written with the language's thousands
// separator and decimal mark. The digits are kept as they are (however many there are);
// an empty whole part reads "0".
QString regroup(const QString& plain, AppLang lang = currentAppLang());

} // namespace nimbrel::NumberText
