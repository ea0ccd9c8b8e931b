/*
 * Computes the clock's sizes as fractions of the canvas, font or dial, some with a lower limit
 * that keeps small previews legible, and takes the time and date texts from DateTimeText; nothing
 * is stored between calls.
 */
#include "app/LockScreen/LockScreenClock.h"

#include "app/Localization/DateTimeText.h"

#include <QLocale>

#include <algorithm>

namespace nimbrel::LockScreenClock {

// At 1920 x 1080 this is min(307.2, 367.2) = 307.2; height becomes the limit once the canvas is
// wider than 2.125 times its height.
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

// The floor applies below a dial of 160, where 0.075 * 160 = 12.
double analogDateSize(double dial) {
    return std::max(0.075 * dial, 12.0);
}

QString timePattern(bool clock24Hour, bool showSeconds) {
    return DateTimeText::timePattern(clock24Hour, showSeconds);
}

QString timeString(const QDateTime& moment, bool clock24Hour, bool showSeconds, AppLang lang) {
    return DateTimeText::timeText(moment, clock24Hour, showSeconds, lang);
}

QString datePattern(AppLang lang) {
    return DateTimeText::longDatePattern(lang);
}

QString dateString(const QDateTime& moment, AppLang lang) {
    return DateTimeText::locale(lang).toString(moment, datePattern(lang));
}

} // namespace nimbrel::LockScreenClock
