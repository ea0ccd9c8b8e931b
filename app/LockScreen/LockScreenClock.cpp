#include "app/LockScreen/LockScreenClock.h"

#include <QLocale>

#include <algorithm>

namespace nimbrel::LockScreenClock {

double digitalFontSize(QSizeF canvas) {
    return std::min(0.16 * canvas.width(), 0.34 * canvas.height());
}

double digitalSpacing(double fontSize) {
    return std::max(0.05 * fontSize, 4.0);
}

double digitalDateSize(double fontSize) {
    return std::max(0.115 * fontSize, 12.0);
}

double digitalGlowRadius(double fontSize) {
    return 0.16 * fontSize;
}

double analogDialSize(QSizeF canvas) {
    return std::min(canvas.width(), canvas.height()) * 0.52;
}

double analogSpacing(double dial) {
    return std::max(0.08 * dial, 8.0);
}

double analogDateSize(double dial) {
    return std::max(0.075 * dial, 12.0);
}

QString timePattern(bool clock24Hour, bool showSeconds) {
    if (clock24Hour)
        return showSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    return showSeconds ? QStringLiteral("h:mm:ss AP") : QStringLiteral("h:mm AP");
}

QString timeString(const QDateTime& moment, bool clock24Hour, bool showSeconds) {
    // The C locale writes "AM" and "PM" whatever the user's language.
    return QLocale::c().toString(moment, timePattern(clock24Hour, showSeconds));
}

QString datePattern(AppLang lang) {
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
        return QStringLiteral("dddd, d 'de' MMMM");
    case AppLang::fr:
        return QStringLiteral("dddd d MMMM");
    case AppLang::de:
        return QStringLiteral("dddd, d. MMMM");
    case AppLang::ru:
        break;
    }
    return QStringLiteral("dddd, d MMMM");
}

QString dateString(const QDateTime& moment, AppLang lang) {
    const QLocale locale(lang == AppLang::vi ? QStringLiteral("vi_VN") : lang.rawValue());
    return locale.toString(moment, datePattern(lang));
}

} // namespace nimbrel::LockScreenClock
