#pragma once

#include "app/Localization/AppLang.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>

namespace nimbrel::LockScreenClock {

// Every size of the lock-screen clock follows the canvas (the whole screen, or the pane's
// small preview).
double digitalFontSize(QSizeF canvas);     // the smaller of 0.16 W and 0.34 H
double digitalSpacing(double fontSize);    // at least 4
double digitalDateSize(double fontSize);   // at least 12
double digitalGlowRadius(double fontSize); // 0.16 F, for the themes that glow
double analogDialSize(QSizeF canvas);      // 0.52 of the smaller side
double analogSpacing(double dial);         // at least 8
double analogDateSize(double dial);        // at least 12

// The time as every clock of the program writes it: the one 24-hour setting, and on a 12-hour
// clock the day-period text of the interface language ("9:05 PM", "9:05 CH", "9:05 오후").
QString timePattern(bool clock24Hour, bool showSeconds);
QString timeString(const QDateTime& moment, bool clock24Hour, bool showSeconds, AppLang lang);
// Weekday, day of month and full month name in the order and punctuation of the interface
// language: one fixed pattern per language (Qt notation).
QString datePattern(AppLang lang);
QString dateString(const QDateTime& moment, AppLang lang);

} // namespace nimbrel::LockScreenClock
