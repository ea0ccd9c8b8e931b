/*
 * Turns a moment or a date into text by pairing a QLocale, which supplies names and day-period
 * texts, with a pattern, which supplies order and punctuation. The long, short and time texts take
 * both from the same language; the numeric date uses the locale's own short format instead. The
 * functions hold no state, and currentLocale alone reads the current interface language, so the
 * others depend on the language passed in.
 */
#include "app/Localization/DateTimeText.h"

#include "app/Localization/CurrentLanguage.h"

namespace nimbrel::DateTimeText {

// The country matters as well as the language, since it settles details such as the order of a
// numeric date. A value outside the cases gets United States English.
QLocale locale(AppLang lang) {
    switch (lang) {
    case AppLang::vi:
        return QLocale(QLocale::Vietnamese, QLocale::Vietnam);
    case AppLang::en:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case AppLang::zhHans:
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    case AppLang::ja:
        return QLocale(QLocale::Japanese, QLocale::Japan);
    case AppLang::ko:
        return QLocale(QLocale::Korean, QLocale::SouthKorea);
    case AppLang::es:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case AppLang::fr:
        return QLocale(QLocale::French, QLocale::France);
    case AppLang::de:
        return QLocale(QLocale::German, QLocale::Germany);
    case AppLang::ptBR:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    case AppLang::ru:
        return QLocale(QLocale::Russian, QLocale::Russia);
    }
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QLocale currentLocale() {
    return locale(currentAppLang());
}

QString longDatePattern(AppLang lang) {
    switch (lang) {
    case AppLang::vi:
        return QStringLiteral("dddd, d MMMM");
    case AppLang::en:
        return QStringLiteral("dddd, MMMM d");
    case AppLang::zhHans:
        return QStringLiteral("M月d日dddd");
    case AppLang::ja:
        return QStringLiteral("M月d日 dddd");
    case AppLang::ko:
        return QStringLiteral("M월 d일 dddd");
    case AppLang::es:
    case AppLang::ptBR:
        // The quotes make "de" literal text. Unquoted, its d would be replaced by the day number.
        return QStringLiteral("dddd, d 'de' MMMM");
    case AppLang::fr:
        return QStringLiteral("dddd d MMMM");
    case AppLang::de:
        return QStringLiteral("dddd, d. MMMM");
    case AppLang::ru:
        // Russian shares the pattern after the switch, which also serves a value outside the
        // cases.
        break;
    }
    return QStringLiteral("dddd, d MMMM");
}

QString longDateText(const QDateTime& moment, AppLang lang) {
    return locale(lang).toString(moment, longDatePattern(lang));
}

QString shortDatePattern(AppLang lang) {
    switch (lang) {
    case AppLang::vi:
        return QStringLiteral("ddd d/M");
    case AppLang::en:
        return QStringLiteral("ddd, MMM d");
    case AppLang::zhHans:
        return QStringLiteral("M/d ddd");
    case AppLang::ja:
        return QStringLiteral("M/d (ddd)");
    case AppLang::ko:
        return QStringLiteral("M. d. (ddd)");
    case AppLang::es:
    case AppLang::fr:
    case AppLang::ptBR:
        return QStringLiteral("ddd d/M");
    case AppLang::de:
        return QStringLiteral("ddd d.M.");
    case AppLang::ru:
        break;
    }
    // Reached by Russian. Day and month are padded to two digits here: 5 March ends in "05.03",
    // where the German pattern gives "5.3.".
    return QStringLiteral("ddd, dd.MM");
}

// Formats first and capitalises afterwards, because the locale decides the case of the weekday and
// month names, and several languages write them small.
QString shortDateText(const QDateTime& moment, AppLang lang) {
    const QLocale loc = locale(lang);
    QString text = loc.toString(moment, shortDatePattern(lang));
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Upper case follows the language's own rules, and the result is appended as a string
        // because it may be longer than one character.
        if (wordStart && c.isLetter() && !c.isSurrogate())
            out += loc.toUpper(QString(c));
        else
            out += c;
        // Only white space opens a new word. In "sam. 19/12" the s is raised, the letters after it
        // are copied, and the 1 after the space is no letter, so it stays. A letter after "(" is
        // copied unchanged too.
        wordStart = c.isSpace();
    }
    return out;
}

QString numericDateText(const QDate& date, AppLang lang) {
    return locale(lang).toString(date, QLocale::ShortFormat);
}

// In the second pair of patterns, "h" runs from 1 to 12 only because "Ap" is present; without it
// Qt would write the hour from 0 to 23. Five past midnight is "00:05" with the first pair and
// "12:05" plus the day period with the second.
QString timePattern(bool clock24Hour, bool showSeconds) {
    if (clock24Hour)
        return showSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    return showSeconds ? QStringLiteral("h:mm:ss Ap") : QStringLiteral("h:mm Ap");
}

QString timeText(const QDateTime& moment, bool clock24Hour, bool showSeconds, AppLang lang) {
    return locale(lang).toString(moment, timePattern(clock24Hour, showSeconds));
}

} // namespace nimbrel::DateTimeText
