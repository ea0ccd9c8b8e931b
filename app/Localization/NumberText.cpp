/*
 * Writes numbers in two stages: first a plain text with "-" and ".", then the language's signs and
 * separators put in by `written`. Rounding and the dropping of zeros happen in the plain stage, so
 * they are the same for every language. Whole numbers and regroup skip rounding and enter at the
 * second stage, which handles digits as text and keeps them all.
 */
#include "app/Localization/NumberText.h"

#include "app/Localization/DateTimeText.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::NumberText {

namespace {

// The plain form of `value` with `decimals` decimals: "-1234.50". Halves go away from zero.
QString plainFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 12);
    const double scale = std::pow(10.0, decimals);
    // Scaling lets std::round settle the halves: 0.125 with 2 decimals becomes 12.5, then 13, then
    // 0.13.
    double rounded = std::round(value * scale) / scale;
    // A huge value can overflow when scaled, as 1e300 does with 12 decimals; it is then used
    // unrounded.
    if (!std::isfinite(rounded))
        rounded = value;
    rounded += 0.0; // no "-0"
    return QLocale::c().toString(rounded, 'f', decimals);
}

QString dropTrailingZeros(QString plain) {
    // Without a point the zeros belong to the whole part: "100" must not become "1".
    if (!plain.contains(u'.'))
        return plain;
    while (plain.endsWith(u'0'))
        plain.chop(1);
    // "2.00" has become "2." by now, so the point goes too.
    if (plain.endsWith(u'.'))
        plain.chop(1);
    if (plain == QLatin1String("-0"))
        plain = QStringLiteral("0");
    return plain;
}

QString written(const QString& plain, AppLang lang, bool grouping) {
    const QLocale loc = locale(lang);
    QString s = plain;
    const bool negative = s.startsWith(u'-');
    // The sign is taken off so that the grouping below counts digits alone.
    if (negative)
        s.remove(0, 1);
    const qsizetype point = s.indexOf(u'.');
    QString whole = point < 0 ? s : s.left(point);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString out;
    const QString separator = loc.groupSeparator();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A separator goes in where a multiple of three digits remains: in "1234567" before the 2
        // and the 5. The test on i keeps "123" from starting with one.
        if (grouping && i > 0 && (whole.size() - i) % 3 == 0)
            out.append(separator);
        out.append(whole.at(i));
    }
    // A point with nothing after it is kept, so "12." reads "12," in German.
    if (point >= 0)
        out += loc.decimalPoint() + s.mid(point + 1);
    return negative ? loc.negativeSign() + out : out;
}

} // namespace

QLocale locale(AppLang lang) {
    return DateTimeText::locale(lang);
}

QString decimalPoint(AppLang lang) {
    return locale(lang).decimalPoint();
}

QString fixed(double value, int decimals, AppLang lang) {
    if (!std::isfinite(value))
        return QStringLiteral("–");
    return written(plainFixed(value, decimals), lang, true);
}

QString upTo(double value, int decimals, AppLang lang) {
    if (!std::isfinite(value))
        return QStringLiteral("–");
    return written(dropTrailingZeros(plainFixed(value, decimals)), lang, true);
}

QString ungrouped(double value, int decimals, AppLang lang) {
    if (!std::isfinite(value))
        return QStringLiteral("–");
    return written(plainFixed(value, decimals), lang, false);
}

QString integer(qint64 value, AppLang lang) {
    // Starting from text avoids negating the value, which would overflow for the smallest qint64.
    return written(QString::number(value), lang, true);
}

QString percent(double percent, int decimals, AppLang lang) {
    return fixed(percent, decimals, lang) + locale(lang).percent();
}

QString regroup(const QString& plain, AppLang lang) {
    return written(plain, lang, true);
}

} // namespace nimbrel::NumberText
